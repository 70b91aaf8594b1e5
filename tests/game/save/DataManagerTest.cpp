// The data manager's life: the fresh record written only at a save point, and its repairs of
// damaged saves (moved aside, kept beside earlier ones, a damaged field costing only itself, a level below
// one, a leftover temporary file, hand and pan lists shorter than the catalogue's).
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "game/save/DataManager.h"
#include "game/save/GameSaver.h"
#include "game/save/SaveCodec.h"
#include "support/SmallCatalogue.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using testing_support::SmallCatalogue;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// A data manager starting on the data directory, as at app start.
DataManager* StartDataManager(TestWorld& tw, const TempDir& dir) {
    // The path goes in before the component is created, because starting the data manager reads
    // the save there. dataSO is set between AddComponent and EndBuild, so the catalogue is in
    // place by the time the build ends.
    tw.world.device.SetPersistentDataPath(dir.path);
    tw.world.BeginBuild();
    auto* dm = tw.world.CreateObject("DataManager")->AddComponent<DataManager>();
    dm->dataSO = SmallCatalogue();
    tw.world.EndBuild();
    return dm;
}

// A data manager started on a fresh data directory.
struct Started {
    // Members initialise in the order they are declared, and data's initialiser uses both tw and
    // dir, so it must stay last. Destruction runs backwards, so the world is gone before its
    // directory.
    TempDir dir;
    TestWorld tw;
    DataManager* data = StartDataManager(tw, dir);
};

// The backend hears of every save that reached the file (the browser's then writes it to IndexedDB).
TEST(DataManagerLife, FreshRecordIsNotWrittenUntilASavePointAndAFailedSaveKeepsTheOldFile) {
    Started f;
    EXPECT_FALSE(std::filesystem::exists(f.dir.path / "userData.save"));
    // Fresh takes the pan count first and the hand count second: two pans and three hands, as in
    // the small catalogue.
    EXPECT_EQ(f.data->gameDta, GameData::Fresh(2, 3));
    EXPECT_EQ(f.tw.backend.dataWrites, 0);
    f.data->SaveData();
    EXPECT_EQ(f.tw.backend.dataWrites, 1);
    const auto before = platform::Device::ReadAllBytes(f.dir.path / "userData.save");
    ASSERT_TRUE(before);
    // A directory where the temporary file would go makes the write fail.
    std::filesystem::create_directory(f.dir.path / "userData.save.tmp");
    // The changed coins make the record differ from the file, so equal bytes below prove that the
    // failed save did not write through.
    f.data->gameDta.coins = 999;
    f.data->SaveData();
    EXPECT_TRUE(f.tw.LogContains("Saving the progress failed"));
    EXPECT_EQ(platform::Device::ReadAllBytes(f.dir.path / "userData.save"), before);
    // The count stays at 1 because a save that fails is not reported to the backend.
    EXPECT_EQ(f.tw.backend.dataWrites, 1);
}

TEST(DataManagerLife, UnreadableFileIsMovedAsideBeforeAFreshRecordIsUsed) {
    TempDir dir;
    // Five bytes are shorter than the 22-byte head of an envelope, so nothing can be decoded from
    // them.
    const std::vector<uint8_t> junk = {0x00, 0x01, 0x02, 0x03, 0x04};
    ASSERT_TRUE(platform::Device::WriteAllBytes(dir.path / "userData.save", junk));
    TestWorld tw;
    tw.world.device.SetPersistentDataPath(dir.path);
    // There is no build bracket and no catalogue here: the record must be usable as soon as
    // AddComponent returns.
    auto* dm = tw.world.CreateObject("DataManager")->AddComponent<DataManager>();
    EXPECT_EQ(dm->gameDta.level, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "userData.save"));
    EXPECT_EQ(platform::Device::ReadAllBytes(dir.path / "userData.save.unreadable"), junk);
    EXPECT_TRUE(tw.LogContains("userData.save.unreadable"));
}

TEST(DataManagerLife, EverySecondUnreadableFileIsKeptBesideTheFirst) {
    TempDir dir;
    const std::string junk[] = {"first junk", "second junk"};
    for (const std::string& bytes : junk) {
        ASSERT_TRUE(platform::Device::WriteAllBytes(dir.path / "userData.save", {bytes.begin(), bytes.end()}));
        // A new world on each pass stands for a separate app start on the same directory. The
        // second start has to shift the first copy to ".1" before it can keep its own.
        TestWorld tw;
        EXPECT_EQ(StartDataManager(tw, dir)->gameDta.level, 1);
    }
    auto text = [&](const char* name) {
        auto bytes = platform::Device::ReadAllBytes(dir.path / name);
        // A missing file becomes "(none)", so a failure shows which copy is absent.
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
    };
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
    // The search relies on compact JSON, and the 11 characters are exactly the quoted key, colon
    // and 900. The result, 900.0, is still valid JSON but is no longer a whole number, so only
    // this field is damaged.
    json.replace(json.find("\"coins\":900"), 11, "\"coins\":900.0");
    json.replace(json.find("\"music\":true"), 12, "\"music\":1");
    const std::vector<uint8_t> bytes = EncodeSaveBytes(json);
    ASSERT_TRUE(platform::Device::WriteAllBytes(dir.path / "userData.save", bytes));
    TestWorld tw;
    const GameData& d = StartDataManager(tw, dir)->gameDta;
    EXPECT_EQ(d.level, 17);
    EXPECT_FALSE(d.sound);
    EXPECT_EQ(d.coins, 1) << "coins take the new player's value";
    // A music key that is absent would read as off, so true here shows that a damaged value takes
    // the new player's setting instead.
    EXPECT_TRUE(d.music);
    EXPECT_TRUE(tw.LogContains("field \"coins\""));
    EXPECT_TRUE(tw.LogContains("field \"music\""));
    EXPECT_TRUE(tw.LogContains("userData.save.unreadable"));
    // The file is copied aside, not moved as an undecodable one is, because most of its fields are
    // still in use.
    EXPECT_EQ(platform::Device::ReadAllBytes(dir.path / "userData.save"), bytes) << "still the save in use";
    EXPECT_EQ(platform::Device::ReadAllBytes(dir.path / "userData.save.unreadable"), bytes);
}

TEST(DataManagerLife, ALevelBelowOneLoadsAsOneWithAnErrorLine) {
    for (int32_t level : {0, -3, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(level);
        TempDir dir;
        GameData stored = GameData::Fresh(2, 3);
        stored.level = level;
        // The coins differ from a fresh record's 1, so they show that only the level was
        // corrected.
        stored.coins = 55;
        ASSERT_TRUE(GameSaver::Save(dir.path, "userData", stored).ok);
        TestWorld tw;
        const GameData& d = StartDataManager(tw, dir)->gameDta;
        EXPECT_EQ(d.level, 1);
        EXPECT_EQ(d.coins, 55);
        EXPECT_TRUE(tw.LogContains("below 1"));
    }
}

TEST(DataManagerLife, ALeftoverTemporaryFileIsRemovedAtStart) {
    TempDir dir;
    GameData stored = GameData::Fresh(2, 3);
    stored.level = 4;
    ASSERT_TRUE(GameSaver::Save(dir.path, "userData", stored).ok);
    // Were these two bytes taken for a save, level 4 could not come back; it must come from the
    // finished file.
    ASSERT_TRUE(platform::Device::WriteAllBytes(dir.path / "userData.save.tmp", {0x00, 0x01}));
    TestWorld tw;
    EXPECT_EQ(StartDataManager(tw, dir)->gameDta.level, 4);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "userData.save.tmp"));
    EXPECT_TRUE(tw.LogContains("userData.save.tmp"));
}

TEST(DataManagerLife, ShortHandAndPanListsAreExtendedToTheCatalogue) {
    TempDir dir;
    // One pan and one hand, against two and three in the catalogue, as if gear had been added
    // since this save was written.
    GameData old = GameData::Fresh(1, 1);
    old.coins = 42;
    ASSERT_TRUE(GameSaver::Save(dir.path, "userData", old).ok);
    TestWorld tw;
    DataManager* dm = StartDataManager(tw, dir);
    // The stored coins show that the lists were extended in the loaded record, not replaced along
    // with a fresh one.
    EXPECT_EQ(dm->gameDta.coins, 42);
    EXPECT_EQ(dm->gameDta.handsData.size(), 3u);
    EXPECT_EQ(dm->gameDta.pansData.size(), 2u);
}

}  // namespace
