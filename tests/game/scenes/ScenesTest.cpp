// Every registered scene entered directly, as --scene enters it: it builds in a headless world with the
// shipped content, holds what the game and the bot reach for in it, and runs its first second without an
// error; entered again over itself it keeps the long-lived services (and the record) it had.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/activity/StackingActivityManager.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioSystem.h"
#include "game/flow/GameManager.h"
#include "game/runner/LevelGenerator.h"
#include "game/runner/PlayerController.h"
#include "game/runner/SwerveTest.h"
#include "game/save/DataManager.h"
#include "game/scenes/GameContext.h"
#include "game/shop/ShopManager.h"
#include "game/ui/LoadingPanel.h"
#include "game/ui/UIManager.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

struct Game {
    TempDir dir;
    TestWorld tw;
    std::unique_ptr<GameContext> context;
    Game() {
        tw.world.device.Seed(3);
        tw.world.device.SetPersistentDataPath(dir.path);
        context = MakeGameContext(SNACKLINE_CONTENT_DIR, tw.world.log);
        if (context) RegisterScenes(tw.world, *context);
    }
    int Index(const std::string& name) const {
        for (const platform::SceneInfo& s : tw.world.sceneList())
            if (s.name == name) return s.buildIndex;
        return -1;
    }
    std::string Errors() const {
        std::string errors;
        for (const auto& line : tw.world.log.lines())
            if (line.error) errors += line.text + "\n";
        return errors;
    }
};

// What each scene holds for the game, the bot and the back policy to reach.
const std::map<std::string, std::function<void(Game&)>>& Holds() {
    static const std::map<std::string, std::function<void(Game&)>> rows = {
        {"Startup",
         [](Game& g) {
             EXPECT_NE(g.tw.world.FindComponent<AdsManager>(), nullptr);
             EXPECT_TRUE(g.tw.Shown("StartupCanvas")) << "the title card";
         }},
        {"Loading", [](Game& g) { EXPECT_NE(g.tw.world.FindComponent<LoadingPanel>(), nullptr); }},
        {"Main",
         [](Game& g) {
             EXPECT_NE(g.tw.world.FindComponent<GameManager>(), nullptr);
             EXPECT_NE(g.tw.world.FindComponent<PlayerController>(), nullptr);
             EXPECT_NE(g.tw.world.FindComponent<UIManager>(), nullptr);
             EXPECT_TRUE(g.tw.Shown("StartButton"));
             ASSERT_NE(GameManager::Instance(), nullptr);
             EXPECT_GT(GameManager::Instance()->levelParent->transform().childCount(), 0) << "the level is laid";
         }},
        {"Shop",
         [](Game& g) {
             EXPECT_NE(g.tw.world.FindComponent<ShopManager>(), nullptr);
             EXPECT_TRUE(g.tw.Shown("CloseButton"));
         }},
        {"StackingActivity", [](Game& g) { EXPECT_NE(g.tw.world.FindComponent<StackingActivityManager>(), nullptr); }},
        {"Sandbox",
         [](Game& g) {
             EXPECT_NE(g.tw.world.FindComponent<LevelGenerator>(), nullptr);
             EXPECT_NE(g.tw.world.FindComponent<SwerveTest>(), nullptr);
         }},
    };
    return rows;
}

TEST(Scenes, EachBuildsWhenEnteredDirectlyHoldsWhatIsReachedForAndRunsItsFirstSecond) {
    std::vector<std::string> names;
    {
        Game listing;
        ASSERT_TRUE(listing.context);
        for (const platform::SceneInfo& s : listing.tw.world.sceneList()) names.push_back(s.name);
    }
    ASSERT_EQ(names.size(), Holds().size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Holds().count(name)) << "a scene without a row here";
        Game g;  // one world at a time: the singletons are per run
        g.tw.world.LoadSceneImmediately(g.Index(name));
        g.tw.StepSeconds(1.0);
        EXPECT_EQ(g.tw.world.activeScene().name, name) << "none moves on within its first second";
        EXPECT_EQ(g.Errors(), "");
        ASSERT_NE(DataManager::Instance(), nullptr);
        ASSERT_NE(AudioSystem::Instance(), nullptr);
        ASSERT_NE(VibrationSystem::Instance(), nullptr);
        Holds().at(name)(g);

        // Entered again over itself, as a scene's own way back does (HOME reloads Main).
        DataManager* data = DataManager::Instance();
        AudioSystem* audio = AudioSystem::Instance();
        data->gameDta.coins = 321;
        g.tw.world.LoadScene(g.Index(name));
        g.tw.StepSeconds(0.5);
        EXPECT_EQ(g.tw.world.activeScene().name, name);
        EXPECT_EQ(g.Errors(), "");
        EXPECT_EQ(DataManager::Instance(), data);
        EXPECT_EQ(AudioSystem::Instance(), audio);
        EXPECT_EQ(DataManager::Instance()->gameDta.coins, 321) << "the record in play is kept";
        Holds().at(name)(g);
    }
}

}  // namespace
