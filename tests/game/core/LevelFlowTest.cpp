// The level advance: food-type rotation, level counter (saturating), next layout, save and scene
// load; the layout chosen from the record; the data manager's life and its repairs of damaged saves;
// the registrations behind Instance() and helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "game/core/Helpers.h"
#include "game/flow/GameManager.h"
#include "game/save/DataManager.h"
#include "game/save/GameSaver.h"
#include "game/save/SaveCodec.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Builds a catalogue with one level entry per food, in the order of the enum, plus 3 hands and 2
// pans. Tests rely on these sizes when they compare records or index layouts.
std::shared_ptr<InGameData> SmallCatalogue(int layoutsPerFood = 3) {
    auto cat = std::make_shared<InGameData>();
    for (int t = 0; t < kItemTypeCount; ++t) {
        Level level;
        level.levelType = static_cast<ItemType>(t);
        for (int k = 0; k < layoutsPerFood; ++k)
            level.allLevels.push_back(
                {"layout" + std::to_string(k), [t, k](platform::World& w, platform::Transform* p) {
                     // The object's name carries both indexes, such as "food3-layout2", so a test
                     // can tell which layout was built. The indexes are captured by value because
                     // the loops are long over when the function is called.
                     return w.CreateObject("food" + std::to_string(t) + "-layout" + std::to_string(k), p);
                 }});
        cat->levelsData.push_back(level);
        cat->InGameItems.push_back(InGameItem{static_cast<ItemType>(t), {}, {}});
    }
    cat->inGameHands.resize(3);
    cat->inGamePans.resize(2);
    return cat;
}

// A world with a data manager, a game manager and recorded scene loads, on a save directory of its
// own. The directory is declared before the world, so it is destroyed after it. The two manager
// pointers don't own anything; the objects belong to the world.
struct Flow {
    TempDir dir;
    TestWorld tw;
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    std::vector<std::string> loads;

    explicit Flow(int layoutsPerFood = 3, int period = 10) {
        // The path is set before the data manager exists, so that the manager looks for its record
        // in this test's directory and not elsewhere.
        tw.world.device.SetPersistentDataPath(dir.path);
        auto cat = SmallCatalogue(layoutsPerFood);
        // The scenes build nothing; they only note their name, which lets a test see which scene
        // was loaded and how often.
        for (const char* name : {"Main", "StackingActivity"})
            tw.world.RegisterScene(name, [this, name](platform::World&) { loads.push_back(name); });
        // Built as persistent, the data manager outlives a scene load. The catalogue is assigned
        // inside the same build that creates the component.
        tw.world.BuildPersistent([&](platform::World& w) {
            data = w.CreateObject("DataManager")->AddComponent<DataManager>();
            data->dataSO = cat;
        });
        // The game manager is created outside the persistent build, unlike the data manager.
        game = tw.world.CreateObject("GameManager")->AddComponent<GameManager>();
        game->newItemAfterEveryNLevels = period;
        game->levelParent = tw.world.CreateObject("LevelParent");
    }
};

// Four foods of ten levels make a round of 40, so 45 levels cover a whole round and the start of
// the next one.
TEST(LevelFlow, FreshRunRotatesFoodEveryTenLevelsAndWrapsBurgerToPizza) {
    Flow f;
    // Held by reference, so each read below sees the record as the last advance left it.
    GameData& d = f.data->gameDta;
    ASSERT_EQ(d.level, 1);
    std::vector<ItemType> played;
    for (int level = 1; level <= 45; ++level) {
        ASSERT_EQ(d.level, level);
        // The food is noted before the advance, since the advance may already switch the record to
        // the next one.
        played.push_back(d.currentOngoingItem);
        f.game->LoadNextLevel();
        ASSERT_GE(d.levelindexToSpawn, 0);
        ASSERT_LT(d.levelindexToSpawn, 3);
    }
    for (int level = 1; level <= 45; ++level) {
        // Level 10 gives 9 / 10 = 0, still PIZZA; level 11 gives 1, the next food; level 31 gives
        // 3, BURGER; level 41 gives 4 % 4 = 0, PIZZA again.
        const ItemType expected = static_cast<ItemType>(((level - 1) / 10) % 4);
        EXPECT_EQ(played[level - 1], expected) << "level " << level;
    }
    EXPECT_EQ(d.currentOngoingItem, ItemType::PIZZA) << "after BURGER (levels 31-40) comes PIZZA";
    EXPECT_EQ(d.nextItemToGo, ItemType::DONUT);
}

TEST(LevelFlow, StoredCoffeeIsEnteredAtTheNextSwitchAndLeadsBackToPizza) {
    Flow f;
    GameData& d = f.data->gameDta;
    // Level 20 is a multiple of the period, so leaving it triggers the switch: the stored next
    // food becomes the current one, and a new next food is chosen. COFFEE lies outside the usual
    // round of four.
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
    // A period of 0 must not be used as a divisor. The 25 advances take the level from 1 to 26
    // without a change of food.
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
    // Checked before the Step: the save is written during the call itself, whereas the scene load
    // shows only after the frame.
    EXPECT_TRUE(std::filesystem::exists(f.dir.path / "userData.save"));
    f.tw.Step();
    EXPECT_EQ(f.loads, (std::vector<std::string>{"StackingActivity"}));
    EXPECT_EQ(f.data->gameDta.level, 2) << "the data manager survives; nothing advances the level again";
    // Reads the record back from disk and compares it whole, so the file must hold the state after
    // the advance, not the one before it.
    auto saved = GameSaver::Load<GameData>(f.dir.path, "userData");
    // The record is dereferenced next, so a failed load must stop the test here.
    ASSERT_EQ(saved.status, LoadStatus::Ok);
    EXPECT_EQ(*saved.record, f.data->gameDta);
    EXPECT_EQ(f.tw.CountEvents("save"), 1);
}

TEST(LevelFlow, CountsSaturateAtTheLargestLevel) {
    Flow f;
    GameData& d = f.data->gameDta;
    // One more would overflow the int32, which is undefined for signed integers; the level stays
    // at its largest value instead.
    d.level = std::numeric_limits<int32_t>::max();
    f.game->LoadNextLevel();
    EXPECT_EQ(d.level, std::numeric_limits<int32_t>::max());
}

TEST(LevelFlow, GameOverTwiceStaysOver) {
    Flow f;
    f.game->GameOver();
    // A repeated call must neither toggle nor reset the state.
    f.game->GameOver();
    EXPECT_EQ(f.game->currentGameState, GameState::OVER);
}

// The backend hears of every save that reached the file (the browser's then writes it to IndexedDB).
TEST(DataManagerLife, FreshRecordIsNotWrittenUntilASavePointAndAFailedSaveKeepsTheOldFile) {
    Flow f;
    EXPECT_FALSE(std::filesystem::exists(f.dir.path / "userData.save"));
    // The new record exists in memory only and is sized to the catalogue's 2 pans and 3 hands.
    EXPECT_EQ(f.data->gameDta, GameData::Fresh(2, 3));
    EXPECT_EQ(f.tw.backend.dataWrites, 0);
    f.data->SaveData();
    EXPECT_EQ(f.tw.backend.dataWrites, 1);
    const auto before = platform::Device::ReadAllBytes(f.dir.path / "userData.save");
    ASSERT_TRUE(before);
    // A directory where the temporary file would go makes the write fail.
    std::filesystem::create_directory(f.dir.path / "userData.save.tmp");
    // The record is changed first, so that a save which did reach the file would alter its bytes
    // and fail the comparison below.
    f.data->gameDta.coins = 999;
    f.data->SaveData();
    EXPECT_TRUE(f.tw.LogContains("Saving the progress failed"));
    EXPECT_EQ(platform::Device::ReadAllBytes(f.dir.path / "userData.save"), before);
    // The count stays at 1: a failed save is not reported to the backend.
    EXPECT_EQ(f.tw.backend.dataWrites, 1);
}

TEST(DataManagerLife, UnreadableFileIsMovedAsideBeforeAFreshRecordIsUsed) {
    TempDir dir;
    const std::vector<uint8_t> junk = {0x00, 0x01, 0x02, 0x03, 0x04};
    ASSERT_TRUE(platform::Device::WriteAllBytes(dir.path / "userData.save", junk));
    TestWorld tw;
    tw.world.device.SetPersistentDataPath(dir.path);
    // No catalogue is assigned here, and the record is read right after the component is added, so
    // the repair of an unreadable file cannot depend on a catalogue.
    auto* dm = tw.world.CreateObject("DataManager")->AddComponent<DataManager>();
    EXPECT_EQ(dm->gameDta.level, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "userData.save"));
    // The old bytes survive unchanged under the new name, and the original name is free for the
    // next save.
    EXPECT_EQ(platform::Device::ReadAllBytes(dir.path / "userData.save.unreadable"), junk);
    EXPECT_TRUE(tw.LogContains("userData.save.unreadable"));
}

// A data manager starting on the data directory, as at app start.
DataManager* StartDataManager(TestWorld& tw, const TempDir& dir) {
    tw.world.device.SetPersistentDataPath(dir.path);
    // Between BeginBuild and EndBuild the catalogue can be assigned before the component starts,
    // so the record can be fitted to it as it loads. The returned pointer is valid only as long as
    // the test's world.
    tw.world.BeginBuild();
    auto* dm = tw.world.CreateObject("DataManager")->AddComponent<DataManager>();
    dm->dataSO = SmallCatalogue();
    tw.world.EndBuild();
    return dm;
}

// Each pass is a separate app start on the same directory, with a new unreadable file in place.
TEST(DataManagerLife, EverySecondUnreadableFileIsKeptBesideTheFirst) {
    TempDir dir;
    const std::string junk[] = {"first junk", "second junk"};
    for (const std::string& bytes : junk) {
        ASSERT_TRUE(platform::Device::WriteAllBytes(dir.path / "userData.save", {bytes.begin(), bytes.end()}));
        TestWorld tw;
        EXPECT_EQ(StartDataManager(tw, dir)->gameDta.level, 1);
    }
    auto text = [&](const char* name) {
        auto bytes = platform::Device::ReadAllBytes(dir.path / name);
        // A missing file gives a visible text instead of dereferencing an empty optional.
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
    };
    // The newest file takes the plain name and the earlier one has moved on to the numbered name,
    // so neither is overwritten.
    EXPECT_EQ(text("userData.save.unreadable"), "second junk");
    EXPECT_EQ(text("userData.save.unreadable.1"), "first junk");
}

TEST(DataManagerLife, ADamagedFieldCostsOnlyItselfAndTheFileIsKeptAside) {
    TempDir dir;
    GameData stored = GameData::Fresh(2, 3);
    stored.level = 17;
    stored.coins = 900;
    stored.sound = false;
    std::string json = ToJsonText(stored);
    // Both replacements depend on the writer's compact form: the lengths 11 and 12 are those of
    // the searched texts. If a text weren't found, replace would throw. The results are valid JSON
    // of the wrong kind: 900.0 where an integer belongs, and 1 where a boolean belongs.
    json.replace(json.find("\"coins\":900"), 11, "\"coins\":900.0");
    json.replace(json.find("\"music\":true"), 12, "\"music\":1");
    // Encoding the edited text again keeps the file itself decodable, so only the two fields can
    // be at fault.
    const std::vector<uint8_t> bytes = EncodeSaveBytes(json);
    ASSERT_TRUE(platform::Device::WriteAllBytes(dir.path / "userData.save", bytes));
    TestWorld tw;
    const GameData& d = StartDataManager(tw, dir)->gameDta;
    // Level 17 and the sound switched off both differ from a new player's values, which shows that
    // the sound fields were kept and the record wasn't replaced whole.
    EXPECT_EQ(d.level, 17);
    EXPECT_FALSE(d.sound);
    EXPECT_EQ(d.coins, 1) << "coins take the new player's value";
    EXPECT_TRUE(d.music);
    EXPECT_TRUE(tw.LogContains("field \"coins\""));
    EXPECT_TRUE(tw.LogContains("field \"music\""));
    EXPECT_TRUE(tw.LogContains("userData.save.unreadable"));
    // Here the save is copied aside, not moved: unlike a file that can't be read at all, it stays
    // in place with its bytes unchanged.
    EXPECT_EQ(platform::Device::ReadAllBytes(dir.path / "userData.save"), bytes) << "still the save in use";
    EXPECT_EQ(platform::Device::ReadAllBytes(dir.path / "userData.save.unreadable"), bytes);
}

TEST(DataManagerLife, ALevelBelowOneLoadsAsOneWithAnErrorLine) {
    // Covers the value just below the limit, an ordinary negative and the smallest int32.
    for (int32_t level : {0, -3, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(level);
        TempDir dir;
        GameData stored = GameData::Fresh(2, 3);
        stored.level = level;
        stored.coins = 55;
        // Saved the normal way, so the file decodes without trouble and only the level's value is
        // out of range.
        ASSERT_TRUE(GameSaver::Save(dir.path, "userData", stored).ok);
        TestWorld tw;
        const GameData& d = StartDataManager(tw, dir)->gameDta;
        EXPECT_EQ(d.level, 1);
        // The other fields are left alone when the level is repaired.
        EXPECT_EQ(d.coins, 55);
        EXPECT_TRUE(tw.LogContains("below 1"));
    }
}

TEST(DataManagerLife, ALeftoverTemporaryFileIsRemovedAtStart) {
    TempDir dir;
    GameData stored = GameData::Fresh(2, 3);
    stored.level = 4;
    ASSERT_TRUE(GameSaver::Save(dir.path, "userData", stored).ok);
    // The leftover lies beside a good save. Level 4 must come from that save, and the two stray
    // bytes must not be taken for a record.
    ASSERT_TRUE(platform::Device::WriteAllBytes(dir.path / "userData.save.tmp", {0x00, 0x01}));
    TestWorld tw;
    EXPECT_EQ(StartDataManager(tw, dir)->gameDta.level, 4);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "userData.save.tmp"));
    EXPECT_TRUE(tw.LogContains("userData.save.tmp"));
}

TEST(DataManagerLife, ShortHandAndPanListsAreExtendedToTheCatalogue) {
    TempDir dir;
    // A record from a smaller catalogue, with one pan and one hand; the current one has 2 and 3.
    GameData old = GameData::Fresh(1, 1);
    old.coins = 42;
    ASSERT_TRUE(GameSaver::Save(dir.path, "userData", old).ok);
    TestWorld tw;
    tw.world.device.SetPersistentDataPath(dir.path);
    tw.world.BeginBuild();
    auto* dm = tw.world.CreateObject("DataManager")->AddComponent<DataManager>();
    dm->dataSO = SmallCatalogue();
    tw.world.EndBuild();
    // The lists grow without a reset of the record: the coins keep their stored 42.
    EXPECT_EQ(dm->gameDta.coins, 42);
    EXPECT_EQ(dm->gameDta.handsData.size(), 3u);
    EXPECT_EQ(dm->gameDta.pansData.size(), 2u);
}

TEST(LevelSpawn, TheRecordsFoodTypeAndLayoutIndexPickTheLayout) {
    Flow f;
    f.data->gameDta.currentOngoingItem = ItemType::BURGER;
    // Index 2 is the last of the three layouts, and BURGER is food 3, so the object built must be
    // "food3-layout2".
    f.data->gameDta.levelindexToSpawn = 2;
    f.game->SetLevel();
    EXPECT_EQ(f.game->currentFood(), ItemType::BURGER);
    EXPECT_EQ(f.game->currentLayoutName(), "layout2");
    ASSERT_EQ(f.game->levelParent->transform().childCount(), 1);
    EXPECT_EQ(f.game->levelParent->transform().children()[0]->gameObject().name, "food3-layout2");
    // An error line would mean that a fallback was used, even if it ended at the right layout.
    for (const auto& line : f.tw.world.log.lines()) EXPECT_FALSE(line.error) << line.text;
}

TEST(LevelSpawn, OutOfRangeFoodTypeAndLayoutFallBackToEntryZeroWithAnErrorLine) {
    Flow f;
    f.data->gameDta.currentOngoingItem = static_cast<ItemType>(4);
    // The data manager holds the catalogue as const. The cast shares the same object rather than
    // copying it, so the manager sees the shrunken list.
    auto cat = std::const_pointer_cast<InGameData>(f.data->dataSO);
    cat->levelsData.resize(2);  // a catalogue that shrank
    // Both indexes are now too large: food 4 against 2 entries, and layout 7 against the 3 layouts
    // of entry 0. Each falls back to 0 by itself and logs its own line.
    f.data->gameDta.levelindexToSpawn = 7;
    f.game->SetLevel();
    EXPECT_EQ(f.game->currentFood(), ItemType::PIZZA);
    EXPECT_EQ(f.game->currentLayoutName(), "layout0");
    EXPECT_TRUE(f.tw.LogContains("has no layouts"));
    EXPECT_TRUE(f.tw.LogContains("outside the"));
    EXPECT_EQ(f.data->gameDta.levelindexToSpawn, 7) << "the record is not changed";
}

// A bare component type whose only purpose here is to register and unregister itself.
struct Probe : StaticInstance<Probe> {};

TEST(Registrations, TheLatestRegisteredAnswersAndItsRegistrationClearsWhenItGoesOrTheAppQuits) {
    TestWorld tw;
    auto* p1 = tw.world.CreateObject("p1")->AddComponent<Probe>();
    auto* p2 = tw.world.CreateObject("p2")->AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), p2);
    // Removing p1 must leave the answer at p2, so the component that goes has to compare itself
    // with the registered one before clearing.
    tw.world.Destroy(&p1->gameObject());
    tw.Step();
    EXPECT_EQ(Probe::Instance(), p2) << "one that goes clears only its own registration";
    tw.world.Destroy(&p2->gameObject());
    tw.Step();
    EXPECT_EQ(Probe::Instance(), nullptr);
    auto* p3 = tw.world.CreateObject("p3")->AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), p3);
    // With p3 still in the world, only the quit can have cleared the registration.
    tw.world.Quit();
    EXPECT_EQ(Probe::Instance(), nullptr);
}

TEST(Registrations, WorldsOneAfterAnotherEachRegisterTheirOwn) {
    for (int round = 0; round < 3; ++round) {
        // A new world per round; its end must clear the registration, or a pointer to a destroyed
        // component would remain.
        TestWorld tw;
        auto* p = tw.world.CreateObject("p")->AddComponent<Probe>();
        tw.Step();
        EXPECT_EQ(Probe::Instance(), p) << round;
    }
    EXPECT_EQ(Probe::Instance(), nullptr) << "a world that goes takes its registrations with it";
}

// Two live worlds: each one's code finds its own, and code that runs for neither finds none, rather than
// the other world's.
TEST(Registrations, TwoLiveWorldsEachFindTheirOwnAndNeverTheOthers) {
    // Its update stores the answer for checking later, because the test body itself runs outside
    // both worlds' code.
    struct Asker : platform::Component {
        Probe* seen = nullptr;
        void Update() override { seen = Probe::Instance(); }
    };
    TestWorld first;
    auto* p1 = first.world.CreateObject("p")->AddComponent<Probe>();
    auto* a1 = first.world.CreateObject("a")->AddComponent<Asker>();
    EXPECT_EQ(Probe::Instance(), p1) << "the only live world answers";
    {
        TestWorld second;
        auto* p2 = second.world.CreateObject("p")->AddComponent<Probe>();
        auto* a2 = second.world.CreateObject("a")->AddComponent<Asker>();
        EXPECT_EQ(Probe::Instance(), nullptr) << "outside both worlds' code";
        // The world created last steps first, so the first world's answer can't simply be that of
        // the latest registration.
        second.Step();
        first.Step();
        EXPECT_EQ(a1->seen, p1);
        EXPECT_EQ(a2->seen, p2);
        {
            const platform::WorldScope inSecond(second.world);
            EXPECT_EQ(Probe::Instance(), p2);
            // Opened inside the scope above, this one takes precedence until the block ends.
            const platform::WorldScope inFirst(first.world);
            EXPECT_EQ(Probe::Instance(), p1) << "the innermost scope";
        }
        second.world.Quit();
        // Entering the world that has quit separates a cleared registration from the null that
        // code outside both worlds gets anyway.
        const platform::WorldScope inSecond(second.world);
        EXPECT_EQ(Probe::Instance(), nullptr) << "a world's quit clears only its own";
    }
    EXPECT_EQ(Probe::Instance(), p1) << "the only live world again";
}

TEST(HelpersTest, IsPrime) {
    // Covers 1, the only even prime, and squares of primes, whose sole proper divisor above 1 is
    // their root.
    const std::pair<int, bool> cases[] = {{1, false}, {2, true},   {3, true},  {4, false},
                                          {9, false}, {25, false}, {29, true}, {49, false}};
    for (auto [n, prime] : cases) EXPECT_EQ(Helpers::IsPrime(n), prime) << n;
}

TEST(HelpersTest, CountsSaturateWithinInt32) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The cases stand on both sides of each limit: -1 and 0, then the largest int32 and one more,
    // computed in 64 bits.
    const std::pair<int64_t, int32_t> cases[] = {
        {-1, 0}, {0, 0}, {41, 41}, {kMax, kMax}, {int64_t{kMax} + 1, kMax}, {int64_t{kMax} * 5, kMax}};
    for (auto [value, saturated] : cases) EXPECT_EQ(Helpers::Saturate(value), saturated) << value;
    EXPECT_EQ(Helpers::AddSaturated(kMax, 40), kMax);
    // Only the sum is saturated, not the operands: a negative start still counts against what is
    // added.
    EXPECT_EQ(Helpers::AddSaturated(-5, 40), 35);
}

TEST(HelpersTest, DestroyChildrenIsDeferred) {
    TestWorld tw;
    platform::GameObject* parent = tw.world.CreateObject("parent");
    for (int i = 0; i < 3; ++i) tw.world.CreateObject("c", &parent->transform());
    Helpers::DestroyChildren(parent->transform());
    // Destruction waits for the Step, so the count stays at 3 until then.
    EXPECT_EQ(parent->transform().childCount(), 3);
    tw.Step();
    EXPECT_EQ(parent->transform().childCount(), 0);
}

}  // namespace
