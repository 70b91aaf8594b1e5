// Two whole games in one process: the bot plays each in its own world, with its own data directory and
// seed, and stepping them side by side, frame about, gives each the very events it gives alone; neither
// ever reaches the other's services or managers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioSystem.h"
#include "game/flow/GameManager.h"
#include "game/save/DataManager.h"
#include "game/scenes/GameContext.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

constexpr int kLevels = 5;  // far enough for the shop and the stacking game on the way

// One game on a fresh data directory (the same path every time it is made, so that the events, which
// name it once, can be compared whole), ready for the bot to play.
struct Game {
    std::filesystem::path dir;
    std::FILE* sink = std::fopen("/dev/null", "w");
    std::unique_ptr<TestWorld> tw = std::make_unique<TestWorld>();
    std::unique_ptr<GameContext> context;
    std::unique_ptr<AutoplayBot> bot;

    Game(const std::filesystem::path& directory, uint64_t seed) : dir(directory) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        platform::World& world = tw->world;
        world.device.Seed(seed);
        world.device.SetPersistentDataPath(dir);
        context = MakeGameContext(SNACKLINE_CONTENT_DIR, world.log);
        RegisterScenes(world, *context);
        bot = std::make_unique<AutoplayBot>(world, kLevels, sink);
        world.LoadSceneImmediately(0);
    }
    ~Game() {
        bot.reset();
        tw.reset();
        std::fclose(sink);
    }
    bool Done() const { return bot->done() || tw->world.time.frameCount > 200000; }
    void Frame() {
        if (Done()) return;
        bot->BeforeFrame();
        tw->world.Step(tw->dt);
    }
    std::set<std::string> Scenes() const {
        std::set<std::string> names;
        for (const std::string& line : tw->world.events.lines()) {
            const auto j = nlohmann::json::parse(line);
            if (j["type"] == "scene") names.insert(j["name"].get<std::string>());
        }
        return names;
    }
};

// The services and managers each world's own code finds are that world's.
void ExpectOwnInstances(const Game& g) {
    platform::World& world = g.tw->world;
    const platform::WorldScope running(world);
    const auto own = [&](const auto* c) { return c && &c->world() == &world; };
    EXPECT_TRUE(own(DataManager::Instance()));
    EXPECT_TRUE(own(AudioSystem::Instance()));
    EXPECT_TRUE(own(VibrationSystem::Instance()));
    EXPECT_TRUE(own(AdsManager::Instance()));
    const GameManager* gm = GameManager::Instance();
    EXPECT_TRUE(!gm || own(gm));
}

TEST(TwoWorlds, TwoGamesSteppedSideBySideGiveTheEventsEachGivesAlone) {
    TempDir root;
    struct Run {
        const char* name;
        uint64_t seed;
    };
    const Run runs[] = {{"first", 11}, {"second", 42}};
    std::vector<std::string> alone[2];
    for (int i = 0; i < 2; ++i) {
        Game g(root.path / runs[i].name, runs[i].seed);
        while (!g.Done()) g.Frame();
        ASSERT_EQ(g.bot->completed(), kLevels) << runs[i].name;
        alone[i] = g.tw->world.events.lines();
        const std::set<std::string> scenes = g.Scenes();
        EXPECT_TRUE(scenes.count("Shop") && scenes.count("StackingActivity"))
            << runs[i].name << " goes through the scene loads that would rebuild a service";
    }
    ASSERT_NE(alone[0], alone[1]) << "two different games";

    Game a(root.path / runs[0].name, runs[0].seed);
    Game b(root.path / runs[1].name, runs[1].seed);
    for (uint64_t frame = 0; !a.Done() || !b.Done(); ++frame) {
        a.Frame();
        b.Frame();
        if (frame % 120 != 0) continue;
        ExpectOwnInstances(a);
        ExpectOwnInstances(b);
        EXPECT_EQ(DataManager::Instance(), nullptr) << "outside both worlds' code neither answers";
        if (HasFailure()) break;
    }
    EXPECT_EQ(a.bot->completed(), kLevels);
    EXPECT_EQ(b.bot->completed(), kLevels);
    EXPECT_TRUE(a.tw->world.events.lines() == alone[0]) << "the first game's events changed beside the second";
    EXPECT_TRUE(b.tw->world.events.lines() == alone[1]) << "the second game's events changed beside the first";
}

}  // namespace
