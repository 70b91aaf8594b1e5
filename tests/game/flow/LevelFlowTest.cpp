// The level flow (GameManager): the advance with its food-type rotation, level counter (saturating), next
// layout, save and scene load; the layout chosen from the record.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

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

// Sets up a game manager and a data manager over a small catalogue and a fresh data folder, so
// that a test can set the record, call the flow and read the record back. The two scenes build
// nothing and only add their name to loads, which shows what was loaded. Their callbacks hold this
// object's address, so a Flow must stay where it was built.
struct Flow {
    TempDir dir;
    TestWorld tw;
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    std::vector<std::string> loads;

    explicit Flow(int layoutsPerFood = 3, int period = 10) {
        // Set before the data manager exists, so that its record belongs to the temporary folder
        // and not to a real one.
        tw.world.device.SetPersistentDataPath(dir.path);
        auto cat = SmallCatalogue(layoutsPerFood);
        for (const char* name : {"Main", "StackingActivity"})
            tw.world.RegisterScene(name, [this, name](platform::World&) { loads.push_back(name); });
        // The data manager is built as persistent because it has to outlive the scene loads; the
        // game manager below is an ordinary object of the world.
        tw.world.BuildPersistent([&](platform::World& w) {
            data = w.CreateObject("DataManager")->AddComponent<DataManager>();
            data->dataSO = cat;
        });
        game = tw.world.CreateObject("GameManager")->AddComponent<GameManager>();
        game->newItemAfterEveryNLevels = period;
        game->levelParent = tw.world.CreateObject("LevelParent");
    }
};

TEST(LevelFlow, FreshRunRotatesFoodEveryTenLevelsAndWrapsBurgerToPizza) {
    Flow f;
    GameData& d = f.data->gameDta;
    ASSERT_EQ(d.level, 1);
    std::vector<ItemType> played;
    // 45 levels cover one full round of four foods and half of pizza's second turn.
    for (int level = 1; level <= 45; ++level) {
        ASSERT_EQ(d.level, level);
        // Noted before the advance, so played[level - 1] is the food of that level.
        played.push_back(d.currentOngoingItem);
        f.game->LoadNextLevel();
        ASSERT_GE(d.levelindexToSpawn, 0);
        ASSERT_LT(d.levelindexToSpawn, 3);
    }
    for (int level = 1; level <= 45; ++level) {
        // Level 10 gives 9 / 10 = 0, PIZZA; level 11 gives 1, DONUT; level 41 gives 4 % 4 = 0,
        // PIZZA again. COFFEE, the fifth type, never comes up in this rotation.
        const ItemType expected = static_cast<ItemType>(((level - 1) / 10) % 4);
        EXPECT_EQ(played[level - 1], expected) << "level " << level;
    }
    EXPECT_EQ(d.currentOngoingItem, ItemType::PIZZA) << "after BURGER (levels 31-40) comes PIZZA";
    EXPECT_EQ(d.nextItemToGo, ItemType::DONUT);
}

// The first round of the rotation plays each food's layouts in the catalogue's order (level k of the food's
// ten gets layout k-1); after it, and past the layouts a food has, the layout is drawn as before.
TEST(LevelFlow, TheFirstRoundPlaysEachFoodsLayoutsInOrderThenTheDrawTakesOver) {
    struct Case {
        int layouts;
        std::vector<int> expected;  // the index spawned at levels 2, 3, ... of the first run; -1: drawn
    };
    // With ten layouts a food's whole turn is in order; with three the order ends after index 2
    // and the other seven levels are drawn.
    for (const Case& c : {Case{10, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, Case{3, {1, 2, -1, -1, -1, -1, -1, -1, -1}}}) {
        SCOPED_TRACE(c.layouts);
        Flow f(c.layouts);
        GameData& d = f.data->gameDta;
        // Indexed by level, with slot 0 unused. The filler -2 is neither a layout index nor the -1
        // that marks a drawn level.
        std::vector<int> seen(41, -2);
        // Level 1 comes from the fresh record, before any advance.
        seen[1] = d.levelindexToSpawn;
        // Runs on into the second round, where only the range of the index is checked.
        for (int level = 2; level <= 60; ++level) {
            f.game->LoadNextLevel();
            ASSERT_EQ(d.level, level);
            ASSERT_GE(d.levelindexToSpawn, 0);
            ASSERT_LT(d.levelindexToSpawn, c.layouts);
            if (level <= 40) seen[level] = d.levelindexToSpawn;
        }
        EXPECT_EQ(seen[1], 0) << "a fresh record starts on the first layout";
        for (int food = 0; food < 4; ++food)
            for (int k = 1; k < 10; ++k)
                if (c.expected[k - 1] >= 0) {
                    // For food 2 and k = 3 this is level 24, the fourth of that food's ten, which
                    // must get index 3.
                    EXPECT_EQ(seen[food * 10 + k + 1], c.expected[k - 1]) << "level " << food * 10 + k + 1;
                }
        EXPECT_EQ(seen[11], 0) << "each food's run starts on its first layout";
    }
    // From the second round on the draw picks: the ten levels of pizza that follow are not in order.
    Flow f(10);
    GameData& d = f.data->gameDta;
    // Puts the record on the last level of the first round, so the ten advances below play levels
    // 41 to 50, all pizza.
    d.level = 40;
    d.currentOngoingItem = ItemType::BURGER;
    d.nextItemToGo = ItemType::PIZZA;
    std::vector<int> drawn;
    for (int i = 0; i < 10; ++i) {
        f.game->LoadNextLevel();
        drawn.push_back(d.levelindexToSpawn);
    }
    EXPECT_NE(drawn, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(LevelFlow, StoredCoffeeIsEnteredAtTheNextSwitchAndLeadsBackToPizza) {
    Flow f;
    GameData& d = f.data->gameDta;
    // The advance to level 21 is one at which the food turns. COFFEE has to be put in the record
    // by hand, as the rotation itself does not lead to it.
    d.level = 20;
    d.currentOngoingItem = ItemType::BURGER;
    d.nextItemToGo = ItemType::COFFEE;
    f.game->LoadNextLevel();
    EXPECT_EQ(d.currentOngoingItem, ItemType::COFFEE);
    EXPECT_EQ(d.nextItemToGo, ItemType::PIZZA);
    EXPECT_EQ(d.level, 21);
}

TEST(LevelFlow, PeriodZeroNeverSwitchesAndASingleLayoutAlwaysSpawnsIndexZero) {
    Flow f(/*layoutsPerFood=*/1, /*period=*/0);
    GameData& d = f.data->gameDta;
    // The 25 advances pass levels 11 and 21, where a period of ten would have turned the food, and
    // lead from level 1 to 26.
    for (int i = 0; i < 25; ++i) {
        f.game->LoadNextLevel();
        EXPECT_EQ(d.levelindexToSpawn, 0);
    }
    EXPECT_EQ(d.currentOngoingItem, ItemType::PIZZA);
    EXPECT_EQ(d.level, 26);
}

TEST(LevelFlow, BothLoadersAdvanceOnceSaveAndLoadTheirScene) {
    Flow f;
    f.game->LoadActivity();
    EXPECT_EQ(f.data->gameDta.level, 2);
    // Checked before the frame is stepped: the save is already on disk when the call returns and
    // does not wait for the scene.
    EXPECT_TRUE(std::filesystem::exists(f.dir.path / "userData.save"));
    f.tw.Step();
    EXPECT_EQ(f.loads, (std::vector<std::string>{"StackingActivity"}));
    EXPECT_EQ(f.data->gameDta.level, 2) << "the data manager survives; nothing advances the level again";
    // Reads the file back and compares whole records, so a field lost in saving would show. The
    // status is asserted first because the record is dereferenced after it.
    auto saved = GameSaver::Load<GameData>(f.dir.path, "userData");
    ASSERT_EQ(saved.status, LoadStatus::Ok);
    EXPECT_EQ(*saved.record, f.data->gameDta);
    EXPECT_EQ(f.tw.CountEvents("save"), 1);
}

TEST(LevelFlow, CountsSaturateAtTheLargestLevel) {
    Flow f;
    GameData& d = f.data->gameDta;
    // One more increment would overflow a signed integer, which is undefined in C++, so the
    // counter has to stay put.
    d.level = std::numeric_limits<int32_t>::max();
    f.game->LoadNextLevel();
    EXPECT_EQ(d.level, std::numeric_limits<int32_t>::max());
}

TEST(LevelFlow, GameOverTwiceStaysOver) {
    Flow f;
    f.game->GameOver();
    f.game->GameOver();
    EXPECT_EQ(f.game->currentGameState, GameState::OVER);
}

TEST(LevelSpawn, TheRecordsFoodTypeAndLayoutIndexPickTheLayout) {
    Flow f;
    f.data->gameDta.currentOngoingItem = ItemType::BURGER;
    f.data->gameDta.levelindexToSpawn = 2;
    f.game->SetLevel();
    EXPECT_EQ(f.game->currentFood(), ItemType::BURGER);
    EXPECT_EQ(f.game->currentLayoutName(), "layout2");
    ASSERT_EQ(f.game->levelParent->transform().childCount(), 1);
    // BURGER has the value 3, hence food3 in the name of the object laid out.
    EXPECT_EQ(f.game->levelParent->transform().children()[0]->gameObject().name, "food3-layout2");
    // The fallback to entry 0 writes an error line, so a log without errors shows that the
    // record's own values were used.
    for (const auto& line : f.tw.world.log.lines()) EXPECT_FALSE(line.error) << line.text;
}

TEST(LevelSpawn, OutOfRangeFoodTypeAndLayoutFallBackToEntryZeroWithAnErrorLine) {
    Flow f;
    f.data->gameDta.currentOngoingItem = static_cast<ItemType>(4);
    // The data manager holds the catalogue as const, so the cast is needed to shorten it in place.
    auto cat = std::const_pointer_cast<InGameData>(f.data->dataSO);
    // Two foods remain, entries 0 and 1, so food 4 has no entry; index 7 is also past the three
    // layouts of the entry fallen back to. Both fallbacks are thus taken in one call, each with
    // its own log line.
    cat->levelsData.resize(2);  // a catalogue that shrank
    f.data->gameDta.levelindexToSpawn = 7;
    f.game->SetLevel();
    EXPECT_EQ(f.game->currentFood(), ItemType::PIZZA);
    EXPECT_EQ(f.game->currentLayoutName(), "layout0");
    EXPECT_TRUE(f.tw.LogContains("has no layouts"));
    EXPECT_TRUE(f.tw.LogContains("outside the"));
    EXPECT_EQ(f.data->gameDta.levelindexToSpawn, 7) << "the record is not changed";
}

}  // namespace
