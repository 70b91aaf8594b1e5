// Every file the game keeps in its data directory, with something else planted under its name: a link to
// a file outside the folder, a link to a folder outside, a FIFO, a device (a link to /dev/zero, or a node
// of its own where the machine allows one), a file past any cap. Read or written, nothing outside the
// folder changes, nothing waits on the FIFO, and the game goes on as it documents: the save starts a
// fresh record, prefs.txt its defaults, the promotion fetches its copy or picture again; a write replaces
// what was planted with the game's own file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "game/promo/PromoRig.h"
#include "game/save/AccessSettings.h"
#include "game/save/DataManager.h"
#include "game/save/GameSaver.h"
#include "game/save/PrefsManager.h"
#include "game/save/SaveCodec.h"
#include "platform/DataFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace snackline;
using testing_support::PromoDataFile;
using testing_support::PromoPixels;
using testing_support::PromoRig;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

enum class Kept { Save, SaveTemp, Prefs, PromoCopy, PromoPicture };
enum class Plant { LinkToOutsideFile, LinkToOutsideFolder, Fifo, LinkToDevZero, DeviceNode, Oversized };
enum class Use { Read, Write };

const char* Name(Kept k) {
    switch (k) {
        case Kept::Save:
            return "Save";
        case Kept::SaveTemp:
            return "SaveTemp";
        case Kept::Prefs:
            return "Prefs";
        case Kept::PromoCopy:
            return "PromoCopy";
        case Kept::PromoPicture:
            return "PromoPicture";
    }
    return "?";
}
const char* Name(Plant p) {
    switch (p) {
        case Plant::LinkToOutsideFile:
            return "LinkToOutsideFile";
        case Plant::LinkToOutsideFolder:
            return "LinkToOutsideFolder";
        case Plant::Fifo:
            return "Fifo";
        case Plant::LinkToDevZero:
            return "LinkToDevZero";
        case Plant::DeviceNode:
            return "DeviceNode";
        case Plant::Oversized:
            return "Oversized";
    }
    return "?";
}
const char* Name(Use u) {
    return u == Use::Read ? "Read" : "Write";
}
void PrintTo(Kept k, std::ostream* os) {
    *os << Name(k);
}
void PrintTo(Plant p, std::ostream* os) {
    *os << Name(p);
}
void PrintTo(Use u, std::ostream* os) {
    *os << Name(u);
}

const std::vector<std::string> kGames = {"com.pub.alpha", "com.pub.beta"};
const std::string kData = PromoDataFile(kGames, {});
// Larger than any of the game's caps (the save's 16 MiB the largest), and sparse: it costs no writing.
constexpr std::uintmax_t kOversized = (64u << 20) + 1;

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void Put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}
std::string Text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}
bool IsRegular(const fs::path& p) {
    return fs::symlink_status(p).type() == fs::file_type::regular;
}
std::string SaveOfLevel(int level) {
    GameData record = GameData::Fresh(0, 0);
    record.level = level;
    return Text(EncodeSaveBytes(ToJsonText(record)));
}

// A FIFO opened for blocking would hold the test for good. After a generous grace the watchdog opens
// both of its ends, which lets such an open return: its writing end is closed at once, so that a read
// sees the end of the data, and its reading end is held, so that a write goes into the pipe instead of
// waiting. The test then fails instead of hanging.
class FifoWatchdog {
public:
    explicit FifoWatchdog(fs::path fifo) : fifo_(std::move(fifo)), thread_([this] { Watch(); }) {}
    ~FifoWatchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
        if (reader_ >= 0) ::close(reader_);
    }
    bool fired() {
        std::lock_guard lock(mutex_);
        return fired_;
    }

private:
    void Watch() {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) return;
        fired_ = true;
        reader_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
        const int writer = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    fs::path fifo_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false, fired_ = false;
    int reader_ = -1;
    std::thread thread_;
};

// Everything under a folder, so that a change anywhere in it shows.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).string();
        all[rel] = e.is_regular_file() ? Bytes(e.path()) : std::string("(folder)");
    }
    return all;
}

class DataDirectory : public testing::TestWithParam<std::tuple<Kept, Plant, Use>> {
protected:
    TempDir data, outside;
    Kept kept = std::get<0>(GetParam());
    Plant plant = std::get<1>(GetParam());
    Use use = std::get<2>(GetParam());
    std::unique_ptr<FifoWatchdog> watchdog;

    void SetUp() override {
        Put(outside.path / "victim", Victim());
        Put(outside.path / "folder" / "kept.txt", "kept");
    }

    fs::path PromoFolder() const { return data.path / "CrossPromotionData" / "Pub"; }
    fs::path Target() const {
        switch (kept) {
            case Kept::Save:
                return data.path / "userData.save";
            case Kept::SaveTemp:
                return data.path / "userData.save.tmp";
            case Kept::Prefs:
                return data.path / "prefs.txt";
            case Kept::PromoCopy:
                return PromoFolder() / "CommonLink.save";
            case Kept::PromoPicture:
                return PromoFolder() / "Interstitial0.png";
        }
        return {};
    }
    // What the game would take for real from the file outside, had it followed the link.
    std::string Victim() const {
        switch (kept) {
            case Kept::Save:
            case Kept::SaveTemp:
                return SaveOfLevel(9);
            case Kept::Prefs:
                return PrefsManager::LARGETEXTKEY + "\t1\n";
            case Kept::PromoCopy:
                return Text(WrapEnvelope(PromoDataFile({"com.pub.other"}, {})));
            case Kept::PromoPicture:
                return Text(platform::EncodePng(6, 4, PromoPixels("com.pub.other")));
        }
        return {};
    }

    // Puts the planted thing where the game's file goes (replacing the file when there is one).
    void PlantIt() {
        const fs::path at = Target();
        fs::create_directories(at.parent_path());
        fs::remove(at);
        switch (plant) {
            case Plant::LinkToOutsideFile:
                fs::create_symlink(outside.path / "victim", at);
                break;
            case Plant::LinkToOutsideFolder:
                fs::create_symlink(outside.path / "folder", at);
                break;
            case Plant::Fifo:
                ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
                watchdog = std::make_unique<FifoWatchdog>(at);
                break;
            case Plant::LinkToDevZero:
                fs::create_symlink("/dev/zero", at);
                break;
            case Plant::DeviceNode:
                // The same device as /dev/zero.
                if (::mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0) GTEST_SKIP() << "no device nodes here";
                break;
            case Plant::Oversized:
                Put(at, Victim());
                fs::resize_file(at, kOversized);
                break;
        }
    }

    // The game's files, as a run of the app meets them: a data manager, the preference store, the promotion.
    static DataManager* StartDataManager(TestWorld& tw) {
        tw.world.BeginBuild();
        DataManager* dm = tw.world.CreateObject("DataManager")->AddComponent<DataManager>();
        tw.world.EndBuild();
        return dm;
    }
    void FillPromoCopy() {
        PromoRig first(data.path);
        first.ServeAll(kData, kGames);
        first.Load();
        first.tw.StepSeconds(1.0);
        ASSERT_TRUE(first.promo->IsCrossPromotionInterstitialIsLoaded());
    }
    static void ExpectFetchedAgain(PromoRig& rig) {
        EXPECT_EQ(rig.Requests(testing_support::kPromoData), 1u);
        EXPECT_TRUE(rig.promo->IsCrossPromotionInterstitialIsLoaded());
        EXPECT_EQ(rig.promo->interstitialStoreID, kGames);
    }

    void Run() {
        switch (kept) {
            case Kept::Save: {
                TestWorld w;
                w.world.device.SetPersistentDataPath(data.path);
                if (use == Use::Read) {
                    PlantIt();
                    if (IsSkipped()) return;
                    DataManager* dm = StartDataManager(w);
                    EXPECT_EQ(dm->gameDta, GameData::Fresh(0, 0)) << "a fresh record, not the one outside";
                    EXPECT_TRUE(w.LogContains("The save file could not be read"));
                    dm->SaveData();
                } else {
                    DataManager* dm = StartDataManager(w);
                    PlantIt();
                    if (IsSkipped()) return;
                    dm->gameDta.level = 4;
                    dm->SaveData();
                    const auto loaded = GameSaver::Load<GameData>(data.path, DataManager::kSaveName);
                    ASSERT_EQ(loaded.status, LoadStatus::Ok) << loaded.error;
                    EXPECT_EQ(loaded.record->level, 4);
                }
                EXPECT_FALSE(w.LogContains("Saving the progress failed"));
                EXPECT_TRUE(IsRegular(Target()));
                break;
            }
            case Kept::SaveTemp: {
                TestWorld w;
                w.world.device.SetPersistentDataPath(data.path);
                if (use == Use::Read) {
                    ASSERT_TRUE(platform::WriteDataFile(data.path / "userData.save", SaveOfLevel(6)).ok);
                    PlantIt();
                    if (IsSkipped()) return;
                    DataManager* dm = StartDataManager(w);
                    EXPECT_EQ(dm->gameDta.level, 6) << "the save before the cut-short one";
                    EXPECT_TRUE(w.LogContains("Removed userData.save.tmp"));
                } else {
                    DataManager* dm = StartDataManager(w);
                    PlantIt();
                    if (IsSkipped()) return;
                    dm->gameDta.level = 4;
                    dm->SaveData();
                    EXPECT_FALSE(w.LogContains("Saving the progress failed"));
                    EXPECT_EQ(Bytes(data.path / "userData.save"), SaveOfLevel(4));
                }
                EXPECT_FALSE(fs::exists(fs::symlink_status(Target()))) << "the leftover is gone";
                break;
            }
            case Kept::Prefs: {
                TestWorld w;
                w.world.device.SetPersistentDataPath(data.path);
                if (use == Use::Read) {
                    PlantIt();
                    if (IsSkipped()) return;
                    EXPECT_FALSE(IsOn(w.world.device, AccessSetting::LargeText))
                        << "the defaults, not the file outside";
                    EXPECT_TRUE(w.LogContains("The preferences file prefs.txt"));
                } else {
                    EXPECT_FALSE(IsOn(w.world.device, AccessSetting::LargeText));
                    PlantIt();
                    if (IsSkipped()) return;
                }
                SetOn(w.world.device, AccessSetting::ReducedMotion, true);
                EXPECT_FALSE(w.LogContains("Cannot write the preferences file"));
                ASSERT_TRUE(IsRegular(Target()));
                EXPECT_EQ(Bytes(Target()), PrefsManager::REDUCEDMOTIONKEY + "\t1\n");
                break;
            }
            case Kept::PromoCopy:
            case Kept::PromoPicture: {
                if (use == Use::Read) {
                    FillPromoCopy();
                    PlantIt();
                    if (IsSkipped()) return;
                    PromoRig later(data.path);
                    later.ServeAll(kData, kGames);
                    later.Load();
                    later.tw.StepSeconds(1.0);
                    ExpectFetchedAgain(later);
                    EXPECT_TRUE(later.tw.LogContains(
                        "CrossPromotion: <color=Red>Error while opening CommonLink.plist file locally!</color>"));
                    CheckWritten();
                    break;
                }
                PromoRig rig(data.path);
                rig.ServeAll(kData, kGames);
                rig.Load();
                PlantIt();  // after the look for a copy: the download then writes over it
                if (IsSkipped()) return;
                rig.tw.StepSeconds(1.0);
                EXPECT_TRUE(rig.promo->IsCrossPromotionInterstitialIsLoaded());
                EXPECT_FALSE(rig.tw.LogContains("cannot be written"));
                CheckWritten();
                break;
            }
        }
    }

    // The promotion's file is its own again.
    void CheckWritten() {
        ASSERT_TRUE(IsRegular(Target()));
        const std::string bytes = Bytes(Target());
        const auto* raw = reinterpret_cast<const uint8_t*>(bytes.data());
        if (kept == Kept::PromoCopy) {
            EXPECT_EQ(UnwrapEnvelope({raw, bytes.size()}), kData);
        } else {
            const auto picture = platform::DecodePng({raw, bytes.size()}, {});
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->rgba, PromoPixels(kGames[0]));
        }
    }
};

TEST_P(DataDirectory, NothingOutsideChangesNothingWaitsAndTheGameGoesOn) {
    const auto before = Snapshot(outside.path);
    Run();
    if (IsSkipped()) return;
    EXPECT_EQ(Snapshot(outside.path), before) << "nothing outside the data directory changes";
    if (watchdog) {
        EXPECT_FALSE(watchdog->fired()) << "the game waited on the FIFO";
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(platform::TempPathFor(Target())))) << "no temporary is left";
}

INSTANTIATE_TEST_SUITE_P(
    Planted, DataDirectory,
    testing::Combine(testing::Values(Kept::Save, Kept::SaveTemp, Kept::Prefs, Kept::PromoCopy, Kept::PromoPicture),
                     testing::Values(Plant::LinkToOutsideFile, Plant::LinkToOutsideFolder, Plant::Fifo,
                                     Plant::LinkToDevZero, Plant::DeviceNode, Plant::Oversized),
                     testing::Values(Use::Read, Use::Write)),
    [](const testing::TestParamInfo<DataDirectory::ParamType>& info) {
        return std::string(Name(std::get<0>(info.param))) + "_" + Name(std::get<1>(info.param)) + "_" +
               Name(std::get<2>(info.param));
    });

}  // namespace
