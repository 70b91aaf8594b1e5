// Levels as the flow lives them, each in its own "Main" scene: laid out from the record, started, completed,
// advanced and saved, the next scene laying out what was saved, and the food type turning every ten levels
// in what is laid out and reported; a level left or quit before its end moves the record on only when it
// was completed, and never twice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/flow/GameManager.h"
#include "game/save/DataManager.h"
#include "game/save/GameSaver.h"
#include "support/SmallCatalogue.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using testing_support::SmallCatalogue;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// The long-lived data manager on a fresh data directory, and a "Main" scene holding only the game manager
// and its level parent.
struct Levels {
    TempDir dir;
    TestWorld tw;
    DataManager* data = nullptr;

    Levels() {
        tw.world.device.Seed(7);
        tw.world.device.SetPersistentDataPath(dir.path);
        tw.world.RegisterScene("Main", [](platform::World& w) {
            auto* gm = w.CreateObject("GameManager")->AddComponent<GameManager>();
            gm->levelParent = w.CreateObject("LevelParent");
        });
        tw.world.RegisterScene("StackingActivity", [](platform::World&) {});
        tw.world.BuildPersistent([&](platform::World& w) {
            data = w.CreateObject("DataManager")->AddComponent<DataManager>();
            data->dataSO = SmallCatalogue();
        });
        tw.world.LoadSceneImmediately(0);
        tw.Step();  // the game manager's start lays the level out
    }
    GameManager& game() const { return *GameManager::Instance(); }
    const GameData& record() const { return data->gameDta; }
    // The name of the one layout under the level parent.
    std::string LaidOut() const {
        const platform::Transform& parent = game().levelParent->transform();
        std::string names;
        for (const platform::Transform* c : parent.children())
            if (!c->gameObject().destroyPending()) names += (names.empty() ? "" : ",") + c->gameObject().name;
        return names;
    }
    // The layout object the record asks for (SmallCatalogue names them after food type and index).
    std::string Recorded() const {
        return "food" + std::to_string(static_cast<int>(record().currentOngoingItem)) + "-layout" +
               std::to_string(record().levelindexToSpawn);
    }
    nlohmann::json LastEvent(const std::string& type) const {
        nlohmann::json last;
        for (const std::string& line : tw.world.events.lines())
            if (auto j = nlohmann::json::parse(line); j["type"] == type) last = j;
        return last;
    }
    // The level the next launch starts on: the saved one, or a fresh record's.
    int SavedLevel() const {
        auto saved = GameSaver::Load<GameData>(dir.path, DataManager::kSaveName);
        return saved.status == LoadStatus::Ok ? saved.record->level : 1;
    }
};

TEST(LevelLife, EachLevelIsLaidOutStartedCompletedAndSavedAndTheFoodTurnsEveryTenLevels) {
    Levels l;
    uint64_t previous = 0;
    for (int level = 1; level <= 21; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const char* food = level <= 10 ? "PIZZA" : level <= 20 ? "DONUT" : "HOTDOG";
        ASSERT_NE(l.game().gameObject().serial(), previous) << "every level is a scene of its own";
        previous = l.game().gameObject().serial();
        EXPECT_EQ(l.LaidOut(), l.Recorded()) << "the layout the record names, and only it";
        EXPECT_EQ(ItemTypeName(l.game().currentFood()), std::string(food));
        EXPECT_EQ(l.LastEvent("state")["state"], "IDLE");

        l.game().OnGameStarted();
        const nlohmann::json start = l.LastEvent("level_start");
        EXPECT_EQ(start["level"], level);
        EXPECT_EQ(start["food"], food);
        EXPECT_EQ(start["layout"], l.game().currentLayoutName());
        EXPECT_EQ(l.LastEvent("state")["state"], "PLAY");

        l.data->gameDta.currentLevelCoins = 10 * level;
        l.game().LevelComplete();
        const nlohmann::json complete = l.LastEvent("level_complete");
        EXPECT_EQ(complete["level"], level);
        EXPECT_EQ(complete["coins"], 10 * level);

        l.game().LoadNextLevel();
        EXPECT_EQ(l.record().level, level + 1);
        EXPECT_EQ(l.SavedLevel(), level + 1) << "saved before the next scene";
        EXPECT_EQ(l.LastEvent("save")["ok"], true);
        l.tw.Step(2);  // the load at the frame's end, then the new scene's start
        EXPECT_EQ(l.LastEvent("scene")["name"], "Main");
    }
    EXPECT_EQ(l.tw.CountEvents("level_start"), 21);
    EXPECT_EQ(l.tw.CountEvents("save"), 21);
}

// How a level ends before its next scene, and where the record stands afterwards.
struct Ending {
    const char* name;
    std::function<void(Levels&)> end;
    int level;        // the record's level once the app has gone
    bool layoutKept;  // a "Main" scene that followed lays the same layout out again
};

void Leave(Levels& l) {
    l.tw.world.LoadScene("Main");  // as HOME does
    l.tw.Step(2);
}

void Complete(Levels& l) {
    l.data->gameDta.currentLevelCoins = 30;
    l.game().LevelComplete();
}

TEST(LevelLife, ALevelLeftOrQuitBeforeItsEndMovesTheRecordOnOnlyWhenCompletedAndOnlyOnce) {
    const Ending endings[] = {
        {"left during the run", Leave, 1, true},
        {"stopped on the money meter, then left",
         [](Levels& l) {
             l.game().GameOver();
             Leave(l);
         },
         1, true},
        {"quit during the run", [](Levels&) {}, 1, true},
        {"completed, then quit before the payout", Complete, 2, false},
        {"completed and advanced, then quit before the next scene",
         [](Levels& l) {
             Complete(l);
             l.game().LoadNextLevel();
         },
         2, false},
        {"completed, advanced and on into the next scene",
         [](Levels& l) {
             Complete(l);
             l.game().LoadNextLevel();
             l.tw.Step(2);
         },
         2, false},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        Levels l;
        const std::string layout = l.LaidOut();
        l.game().OnGameStarted();
        e.end(l);
        if (l.tw.CountEvents("scene") > 1) {
            EXPECT_EQ(l.LaidOut(), l.Recorded()) << "a scene that followed lays out what the record names";
            if (e.layoutKept) {
                EXPECT_EQ(l.LaidOut(), layout) << "and a level left is played again as it was";
            }
        }
        l.tw.world.Quit();
        EXPECT_EQ(l.SavedLevel(), e.level);
    }
}

}  // namespace
