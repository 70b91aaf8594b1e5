// The way into the game: the start-up scene (title card, ads manager, splash switch) and the loading
// scene (screen kept awake, the animation restarted every 0.4 s, the bar over three seconds, then "Main";
// the replay path and its interstitial, with the bound on waiting for it).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "game/ads/YodoRig.h"
#include "game/scenes/GameContext.h"
#include "game/scenes/LoadingScene.h"
#include "game/ui/LoadingPanel.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using testing_support::TempDir;
using testing_support::TestWorld;
using testing_support::YodoRig;

namespace {

// Seconds of game time at which each scene of `names` was first entered, from the events stream.
std::map<std::string, double> SceneTimes(const TestWorld& tw) {
    std::map<std::string, double> at;
    for (const std::string& line : tw.world.events.lines()) {
        const auto j = nlohmann::json::parse(line);
        // try_emplace leaves an existing entry alone, so a scene entered twice keeps its first
        // time.
        if (j["type"] == "scene") at.try_emplace(j["name"].get<std::string>(), j["t"].get<double>());
    }
    return at;
}

// Build index 0 the loading scene, then "Main" (empty); the loading scene is entered at once.
struct LoadingRig {
    GameContext context;
    LoadingPanel* panel = nullptr;

    void Register(platform::World& world) {
        // The builder holds this rig's address, so the rig must stay where it is until the scene
        // is built. The panel is set at that moment and belongs to the scene, so it must not be
        // used once Main is in.
        world.RegisterScene("Loading", [this](platform::World& w) { panel = AddLoadingScene(w, context); });
        world.RegisterScene("Main", [](platform::World&) {});
    }
};

TEST(LoadingScene, KeepsTheScreenAwakeRestartsTheAnimationEveryFourTenthsOfASecondAndLoadsMainAfterTheBar) {
    TestWorld tw;
    LoadingRig rig;
    rig.Register(tw.world);
    tw.world.LoadSceneImmediately(0);
    const platform::Ref<platform::Animator> animation(rig.panel->loadingAnimation);  // gone with the scene
    std::vector<double> restarts;
    // Larger than any state time, so the first frame seen counts as restart 0.
    double start = -1.0, mainAt = -1.0, previous = 1e9;
    // The 5 s limit ends the loop if Main never comes; mainAt then stays at -1 and the check below
    // fails.
    while (mainAt < 0 && tw.world.time.time < 5.0) {
        tw.Step();
        if (start < 0) start = tw.world.time.time - tw.dt;  // the scene's first frame
        // A state time lower than the frame before means the animation began again. Subtracting it
        // from the present time gives the moment it began, even when that fell between two frames.
        if (animation && animation->currentState() == "Loading Animation" && animation->stateTime() < previous)
            restarts.push_back(tw.world.time.time - animation->stateTime() - start);
        if (animation) previous = animation->stateTime();
        if (tw.world.activeScene().name == "Main") mainAt = tw.world.time.time - start;
    }
    EXPECT_NEAR(mainAt, kLoadingSeconds, 2.5 * tw.dt) << "Main about three seconds after the scene starts";
    EXPECT_EQ(tw.backend.sleepTimeout, platform::kSleepNever);
    EXPECT_EQ(tw.world.device.sleepTimeout(), platform::kSleepNever) << "and it stays so in Main";
    // Over three seconds the restarts fall at 0, 0.4, 0.8 and so on up to 2.8, which makes eight.
    // Seven are demanded, so the last one may be lost to the change of scene.
    ASSERT_GE(restarts.size(), 7u);
    for (size_t i = 0; i < restarts.size(); ++i)
        EXPECT_NEAR(restarts[i], 0.4 * static_cast<double>(i), 1.5 * tw.dt) << "restart " << i;
}

TEST(LoadingScene, TheBarFillsOverTheDuration) {
    TestWorld tw;
    LoadingRig rig;
    rig.Register(tw.world);
    tw.world.LoadSceneImmediately(0);
    tw.Step();
    EXPECT_LT(rig.panel->loadingFill->value(), 0.1f);
    // A linear bar would stand near 0.5 here, so a value clearly above that shows the ease.
    tw.StepSeconds(kLoadingSeconds / 2);
    EXPECT_GT(rig.panel->loadingFill->value(), 0.5f) << "the default ease starts fast";
    EXPECT_LT(rig.panel->loadingFill->value(), 1.0f);
    const auto* fill = tw.world.FindObject("LoadingBarFill")->GetComponent<platform::Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount, rig.panel->loadingFill->value()) << "the bar shows the slider's value";
}

// A replayed level with an interstitial loaded: the bar stops half way for the ad, and "Main" follows
// once it has closed, or after the bound when its completion never comes.
TEST(LoadingScene, OnTheReplayPathMainFollowsTheInterstitialOrTheBoundOnWaitingForIt) {
    struct Case {
        const char* label;
        platform::ads::ShowScript script;
        double mainAfter;  // seconds after the loading scene starts
        bool logged;
    };
    // With a three-second bar, half is 1.5 s. The watched ad adds its own length and then the
    // second half. The ad that never completes gives 1.5 + 10 = 11.5 s, with no second half, and
    // stays under the 15 s limit of the loop below.
    const double half = kLoadingSeconds / 2;
    const Case cases[] = {
        {"watched", platform::ads::ShowScript::AsConfigured, half + YodoRig::kAdLength + half, false},
        {"never completes", platform::ads::ShowScript::FailToOpen, half + 10.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        YodoRig ads;
        // Set before the first frame, as the tolerance on Main's arrival is counted in frames: 3.5
        // of them are about 0.06 s.
        ads.tw.dt = 1.0f / 60.0f;
        ads.Running();
        // Gives the interstitial up to 30 frames, half a second, to load; the case means nothing
        // without it.
        for (int i = 0; i < 30 && !ads.manager->CheckInterstitialIsLoaded(); ++i) ads.tw.Step();
        ASSERT_TRUE(ads.manager->CheckInterstitialIsLoaded());
        LoadingRig rig;
        rig.Register(ads.tw.world);
        // The replay flag and the scripted outcome must both be in place before the load, because
        // the loading scene reads the flag and asks for the ad by itself.
        rig.context.levelReplaying = true;
        ads.sdk->ScriptNextShow(c.script);
        ads.tw.world.LoadScene(0);
        ads.tw.Step();
        const double start = ads.tw.world.time.time;
        std::optional<double> fillAtAd;
        while (ads.tw.world.activeScene().name != "Main" && ads.tw.world.time.time - start < 15.0) {
            ads.tw.Step();
            // Read once, in the first frame that reports the show, before the bar can move on.
            if (!fillAtAd && ads.Reported("interstitial/show")) fillAtAd = rig.panel->loadingFill->value();
        }
        ASSERT_EQ(ads.tw.world.activeScene().name, "Main");
        EXPECT_NEAR(ads.tw.world.time.time - start, c.mainAfter, 3.5 * ads.tw.dt);
        ASSERT_TRUE(fillAtAd.has_value()) << "the interstitial was asked for";
        EXPECT_NEAR(*fillAtAd, 0.5f, 1e-4f) << "half the bar before the ad";
        EXPECT_EQ(ads.tw.LogContains("Loading: the interstitial did not finish within 10 s; loading Main without it"),
                  c.logged);
        EXPECT_FALSE(rig.context.levelReplaying) << "the loading scene took the replay: the next one is plain";
    }
}

// The shipped scenes from a fresh run, with the shipped ads settings or a copy that names no account.
struct StartupRun {
    // Destruction runs in reverse: the world goes first, while the context that owns the ads SDK
    // the manager points to still exists, and the directory goes last.
    TempDir data;
    std::unique_ptr<GameContext> context;
    TestWorld tw;

    explicit StartupRun(const std::string& contentDir) {
        tw.world.device.SetPersistentDataPath(data.path);
        context = MakeGameContext(contentDir, tw.world.log);
        RegisterScenes(tw.world, *context);
        tw.world.LoadSceneImmediately(0);
    }
};

TEST(StartupScene, ShowsTheTitleThenTheSplashSwitchLoadsTheLoadingSceneWhichLeadsIntoMain) {
    StartupRun run(SNACKLINE_CONTENT_DIR);
    ASSERT_TRUE(run.context);
    ASSERT_NE(run.tw.world.FindObject("StartupCanvas"), nullptr) << "the title card";
    // One second is short of the switch at about 2 s, so the start-up scene is still the one
    // looked at.
    run.tw.StepSeconds(1.0);
    ASSERT_NE(AdsManager::Instance(), nullptr);
    EXPECT_EQ(AdsManager::Instance()->mediationSdk, run.context->adsSdk.get());
    EXPECT_NE(AdsManager::Instance()->gameObject().GetComponent<YodoAdsProvider>(), nullptr)
        << "the mediation provider is registered in the shipped game";
    EXPECT_EQ(run.tw.world.FindObject("StartupSceneSwitch"), nullptr) << "the manager moves on by itself";
    // Brings the total to 6 s, past the 2 s of the title and the three of the bar.
    run.tw.StepSeconds(5.0);
    const auto at = SceneTimes(run.tw);
    ASSERT_EQ(at.count("Loading"), 1u);
    ASSERT_EQ(at.count("Main"), 1u);
    EXPECT_NEAR(at.at("Loading"), 2.0, 2 * run.tw.dt);
    EXPECT_NEAR(at.at("Main") - at.at("Loading"), kLoadingSeconds, 2.5 * run.tw.dt);
    EXPECT_NE(AdsManager::Instance(), nullptr) << "the manager lives on";
}

TEST(StartupScene, WithoutAStoreAccountItSaysWhyAndStillGoesOnToMain) {
    TempDir content;
    // The settings are changed in a copy, so the shipped content stays as it is for the other
    // tests.
    std::filesystem::copy(SNACKLINE_CONTENT_DIR, content.path, std::filesystem::copy_options::recursive);
    // The temporary stream replaces the whole file and closes at the end of this statement, so the
    // settings are on disk before the run below reads them.
    std::ofstream(content.path / "ads.json") << R"({"accountName":"None","splashSceneSwitch":"Enable"})";
    StartupRun run(content.path.string());
    ASSERT_TRUE(run.context);
    run.tw.StepSeconds(5.5);
    EXPECT_TRUE(run.tw.LogContains("No Account Selected!"));
    // Looks at the error flag together with the text, which a search by text alone would not do.
    const bool why = std::ranges::any_of(run.tw.world.log.lines(), [](const auto& line) {
        return line.error && line.text.find("Start-up: the ads settings name no store account (accountName None)") !=
                                 std::string::npos;
    });
    EXPECT_TRUE(why) << "an error line says why the start-up scene moves on by itself";
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    // If Loading was never entered, operator[] yields 0, which fails the comparison with 2 s
    // instead of throwing.
    EXPECT_NEAR(SceneTimes(run.tw)["Loading"], 2.0, 2 * run.tw.dt);
    EXPECT_EQ(run.tw.world.activeScene().name, "Main");
}

}  // namespace
