// The long-lived services of the real game: built once on the way in and kept, not rebuilt, by every
// scene load after it, with what they hold (the record, an ad loaded, the music playing).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/ads/AdOverlay.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioSystem.h"
#include "game/save/DataManager.h"
#include "game/scenes/GameContext.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Walks the shipped game from its start-up scene into Main, on to Shop and back, and checks that
// the service objects and their state come through both loads. Game registers the real scenes over
// a temporary data directory and enters build index 0; StepUntil then advances the world until a
// condition holds. The test takes references once Main is ready and later compares the instances,
// the persistent scene's roots, the music position and the interstitial load count with them. The
// names listed here are matched against root object names, so they must agree exactly.
const char* const kServiceObjects[] = {"DataManager",     "AudioSystem", "AudioListener",
                                       "VibrationSystem", "AdsManager",  "AdOverlay"};

// Members are destroyed in reverse order, so the temporary directory outlives the world that saves
// into it.
struct Game {
    TempDir data;
    TestWorld tw;
    std::unique_ptr<GameContext> context;

    Game() {
        // The seed and the data path are set before scene 0 is built, so what that scene draws or
        // loads already depends on them.
        tw.world.device.Seed(11);
        tw.world.device.SetPersistentDataPath(data.path);
        context = MakeGameContext(SNACKLINE_CONTENT_DIR, tw.world.log);
        RegisterScenes(tw.world, *context);
        tw.world.LoadSceneImmediately(0);
    }
    bool InScene(const std::string& name) { return tw.world.activeScene().name == name; }
    // Steps until `done` holds, at most 10 s of game time; false if it never did.
    bool StepUntil(const std::function<bool()>& done) {
        // The limit is in game time, so a slow machine does not shorten the wait.
        const double end = tw.world.time.time + 10.0;
        while (!done() && tw.world.time.time < end) tw.Step();
        // The loop may have ended on either condition, so the predicate is asked once more to tell
        // which. It must not change what it looks at.
        return done();
    }
    // Names of the roots of a scene.
    static std::vector<std::string> Roots(const platform::Scene& scene) {
        std::vector<std::string> names;
        for (const platform::GameObject* root : scene.roots()) names.push_back(root->name);
        return names;
    }
    int SdkEvents(const std::string& format, const std::string& event) const {
        int n = 0;
        for (const std::string& line : tw.world.events.lines()) {
            const auto j = nlohmann::json::parse(line);
            // Each match adds 1. The type is tested first, since operator[] on a const json needs
            // the key to exist and other event types may lack the later ones.
            n += j["type"] == "ad" && j["source"] == "sdk" && j["format"] == format && j["event"] == event;
        }
        return n;
    }
};

TEST(Services, MainToShopToMainKeepsEveryServiceObjectAndWhatItHolds) {
    Game game;
    TestWorld& tw = game.tw;
    // The ad and the music must both be there before the first load, or there would be nothing to
    // keep.
    ASSERT_TRUE(game.StepUntil([&] {
        return game.InScene("Main") && tw.Shown("ShopButton") && AdsInterstitialLoaded() &&
               AudioSystem::Instance()->musicSource->isPlaying();
    }));
    const platform::Ref<DataManager> data(DataManager::Instance());
    const platform::Ref<AdsManager> ads(AdsManager::Instance());
    const platform::Ref<AudioSystem> audio(AudioSystem::Instance());
    const platform::Ref<VibrationSystem> vibration(VibrationSystem::Instance());
    const platform::Ref<AdOverlay> overlay(tw.world.FindComponent<AdOverlay>());
    ASSERT_TRUE(data && ads && audio && vibration && overlay);
    const platform::ClipRef music = audio->musicSource->clip;
    // A baseline, not a fixed number: what counts is that the later total equals it.
    const int interstitialLoads = game.SdkEvents("interstitial", "load");
    for (const char* name : kServiceObjects) {
        const auto roots = Game::Roots(tw.world.persistentScene());
        EXPECT_EQ(std::count(roots.begin(), roots.end(), name), 1) << name << " is one root of the services";
    }

    const float musicTime = audio->musicSource->time();
    tw.TapObject("ShopButton");
    ASSERT_TRUE(game.StepUntil([&] { return game.InScene("Shop") && tw.Shown("CloseButton"); }));
    EXPECT_TRUE(audio->musicSource->isPlaying()) << "the music plays on through the load";
    EXPECT_EQ(audio->musicSource->clip, music);
    EXPECT_GT(audio->musicSource->time(), musicTime) << "from where it was, not again from its start";
    for (const std::string& root : Game::Roots(tw.world.activeScene()))
        for (const char* name : kServiceObjects) EXPECT_NE(root, name) << "the shop built no service";

    tw.TapObject("CloseButton");
    ASSERT_TRUE(game.StepUntil([&] { return game.InScene("Main") && tw.Shown("ShopButton"); }));
    EXPECT_EQ(DataManager::Instance(), data.Get()) << "the same data manager, still there";
    EXPECT_EQ(AdsManager::Instance(), ads.Get());
    EXPECT_EQ(AudioSystem::Instance(), audio.Get());
    EXPECT_EQ(VibrationSystem::Instance(), vibration.Get());
    EXPECT_EQ(tw.world.FindComponent<AdOverlay>(), overlay.Get());
    EXPECT_TRUE(AdsInterstitialLoaded()) << "the interstitial loaded before the shop is still there";
    EXPECT_EQ(game.SdkEvents("interstitial", "load"), interstitialLoads) << "and was not asked for again";
    EXPECT_TRUE(audio->musicSource->isPlaying());
    for (const char* name : kServiceObjects) {
        // Main has now been built a second time; a service built again beside the kept one would
        // make this count 2.
        const auto roots = Game::Roots(tw.world.persistentScene());
        EXPECT_EQ(std::count(roots.begin(), roots.end(), name), 1) << name;
    }
}

}  // namespace
