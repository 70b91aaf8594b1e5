// A recorded session replayed in-process: the real game and content, the bot playing two levels at a
// window's uneven frame times while Escape is pressed where back is taken and where it is not and the
// focus goes and comes back; the recording replays through ReplayBackend over a headless backend to the
// same events, line for line. A recording edited so that back was answered otherwise is caught at the
// frame where the replay leaves the session.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"
#include "app/Recording.h"
#include "app/Replay.h"
#include "game/flow/GameManager.h"
#include "game/save/AccessSettings.h"
#include "game/scenes/GameContext.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/TempDir.h"

namespace snackline {
namespace {

namespace fs = std::filesystem;
using platform::Key;
using testing_support::TempDir;

constexpr uint64_t kSeed = 23;

// The game as the program sets it up, on a backend of the test's choosing.
struct Game {
    platform::World world;
    std::unique_ptr<GameContext> context;

    Game(platform::Backend& backend, uint64_t seed, const fs::path& dataDir, bool autoClose) : world(backend) {
        world.log.echoToStderr = false;
        world.events.Capture(true);
        world.device.Seed(seed);
        world.device.SetPersistentDataPath(dataDir);
        ApplyAccessSettings(world);
        context = MakeGameContext(SNACKLINE_CONTENT_DIR, world.log);
        context->adsSimulation.autoClose = autoClose;
        RegisterScenes(world, *context);
    }
};

struct Session {
    std::string recording;  // the file's text
    std::vector<std::string> events;
    uint64_t hash = 0;
    int backsLeftAlone = 0, focusLosses = 0;
};

// One data directory for the session and its replays, since a log line names it; each starts it anew
// from the recorded files. (Every case records its own session: CTest runs each case alone.)
class ReplayTest : public testing::Test {
protected:
    fs::path DataDir() const { return root_.path / "data"; }

    // The bot plays two levels; the test presses Escape on the start panel (where a headless game leaves
    // back to the platform) and a second after each run sets off (where it pauses), and takes the focus
    // away in the middle of each run for a second.
    Session RecordSession() {
        Session s;
        fs::remove_all(DataDir());
        const fs::path file = root_.path / "session.rec";
        platform::HeadlessBackend backend;
        Game game(backend, kSeed, DataDir(), true);
        platform::World& world = game.world;
        SessionRecorder recorder;
        RecordingHeader header;
        header.version = ProgramVersion();
        header.content = ContentFingerprint(SNACKLINE_CONTENT_DIR);
        header.seed = kSeed;
        header.backend = "headless";
        header.files = SnapshotDataDir(DataDir());
        std::string error;
        EXPECT_TRUE(recorder.Open(file, header, error)) << error;
        world.SetInputTap(&recorder);
        std::FILE* sink = std::fopen("/dev/null", "w");
        AutoplayBot bot(world, 2, sink);
        world.LoadSceneImmediately(0);
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> step(1.0f / 75.0f, 1.0f / 45.0f);
        bool onStartPanel = false;
        double playingSince = -1.0;
        int escapesThisRun = 0;
        for (int64_t f = 0; f < 200000 && !bot.done(); ++f) {
            const platform::GameObject* start = world.FindObject("StartButton");
            const bool startShown = start && start->activeInHierarchy();
            if (startShown && !onStartPanel) {  // once the scene after the load listens, before the bot taps
                backend.KeyAt(world.time.frameCount + 6, Key::Escape, true);
                backend.KeyAt(world.time.frameCount + 8, Key::Escape, false);
            }
            onStartPanel = startShown;
            const GameManager* gm = GameManager::Instance();
            const bool playing = gm && gm->IsPlaying() && !world.paused();
            if (playing && playingSince < 0) {
                playingSince = world.time.time;
                escapesThisRun = 0;
            }
            if (!gm || !gm->IsPlaying()) playingSince = -1.0;
            if (playing && escapesThisRun == 0 && world.time.time > playingSince + 1.0) {
                ++escapesThisRun;
                backend.KeyAt(0, Key::Escape, true);
                backend.KeyAt(world.time.frameCount + 2, Key::Escape, false);
            } else if (playing && escapesThisRun == 1 && world.time.time > playingSince + 8.0) {
                ++escapesThisRun;
                ++s.focusLosses;
                backend.FocusAt(0, false);
                backend.FocusAt(world.time.frameCount + 60, true);
            }
            bot.BeforeFrame();
            world.Step(step(rng));
        }
        std::fclose(sink);
        EXPECT_TRUE(bot.done()) << "the bot finished its levels (it resumes the pauses itself)";
        recorder.Finish(world.time.frameCount, world.time.time);
        world.Quit();
        s.events = world.events.lines();
        s.hash = world.events.hash();
        s.backsLeftAlone = backend.backsNotTaken;
        std::ifstream in(file, std::ios::binary);
        s.recording.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return s;
    }

    struct Replayed {
        std::vector<std::string> events;
        uint64_t hash = 0;
        uint64_t divergedAt = 0;
        std::string divergence;
    };

    // Replays a recording's text headless, as `snackline --replay` does.
    Replayed Replay(const std::string& text) {
        Replayed out;
        std::string error;
        const std::optional<Recording> r = ParseRecording(text, error);
        EXPECT_TRUE(r) << error;
        if (!r) return out;
        EXPECT_EQ(r->damage, "");
        EXPECT_EQ(ReplayRefusal(*r, ContentFingerprint(SNACKLINE_CONTENT_DIR)), "");
        fs::remove_all(DataDir());
        fs::create_directories(DataDir());
        for (const auto& [name, bytes] : r->header.files) {
            std::ofstream f(DataDir() / name, std::ios::binary);
            f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        platform::HeadlessBackend inner;
        ReplayBackend replay(inner, *r);
        Game game(replay, r->header.seed, DataDir(), r->header.autoClose);
        platform::World& world = game.world;
        world.LoadSceneImmediately(0);
        while (world.time.frameCount < r->lastFrame) replay.StepNext(world);
        world.Quit();
        out.events = world.events.lines();
        out.hash = world.events.hash();
        out.divergedAt = replay.divergedAt();
        out.divergence = replay.divergence();
        return out;
    }

    TempDir root_;
};

TEST_F(ReplayTest, ABotSessionWithBackAndFocusReplaysToTheSameEvents) {
    const Session s = RecordSession();
    // The session did what it is here to test.
    EXPECT_GE(s.backsLeftAlone, 1) << "Escape on the start panel";
    EXPECT_NE(s.recording.find("[\"back\",1]"), std::string::npos) << "Escape during the runs paused them";
    EXPECT_NE(s.recording.find("[\"focus\",0]"), std::string::npos);
    EXPECT_GE(s.focusLosses, 2);
    size_t steps = 0;
    for (size_t at = 0; (at = s.recording.find("\"dt\":", at)) != std::string::npos; ++at) ++steps;
    EXPECT_GT(steps, 1000u) << "the steps vary from frame to frame";
    size_t levels = 0;
    for (const std::string& line : s.events) levels += line.find("\"type\":\"level_complete\"") != std::string::npos;
    EXPECT_EQ(levels, 2u);

    const Replayed r = Replay(s.recording);
    EXPECT_EQ(r.divergedAt, 0u) << r.divergence;
    ASSERT_EQ(r.events.size(), s.events.size());
    for (size_t i = 0; i < r.events.size(); ++i)
        ASSERT_EQ(r.events[i], s.events[i]) << "first difference at line " << i;
    EXPECT_EQ(r.hash, s.hash);
}

struct EditCase {
    const char* name;
    const char* from;  // the life event as the session recorded it
    const char* to;
    const char* divergence;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class EditedRecording : public ReplayTest, public testing::WithParamInterface<EditCase> {};

// The first recorded answer to back is turned round; the replay says at which frame the game answered
// otherwise.
TEST_P(EditedRecording, ABackAnsweredOtherwiseIsReportedAtItsFrame) {
    const EditCase& c = GetParam();
    std::string text = RecordSession().recording;
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(c.from).size(), c.to);
    const size_t lineStart = text.rfind('\n', at) + 1;
    const auto line = nlohmann::json::parse(text.substr(lineStart, text.find('\n', at) - lineStart));
    const uint64_t frame = line["f"].get<uint64_t>();

    const Replayed r = Replay(text);
    EXPECT_EQ(r.divergedAt, frame);
    EXPECT_EQ(r.divergence, c.divergence);
}

INSTANTIATE_TEST_SUITE_P(All, EditedRecording,
                         testing::Values(EditCase{"TakenAsLeftAlone", "[\"back\",1]", "[\"back\",0]",
                                                  "back was left alone in the session and is taken now"},
                                         EditCase{"LeftAloneAsTaken", "[\"back\",0]", "[\"back\",1]",
                                                  "back was taken in the session and is left alone now"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The page may be packed without the sample promotion (it is fetched over the web, not read from the
// content): the fingerprint must not see it, and must still see every other file, a nested one too.
TEST(ContentFingerprint, LeavesOutOnlyTheSamplePromotion) {
    TempDir dir;
    const auto write = [&](const fs::path& rel, const std::string& bytes) {
        fs::create_directories((dir.path / rel).parent_path());
        std::ofstream(dir.path / rel, std::ios::binary) << bytes;
    };
    write("catalogue.json", "{}");
    write("levels/pizza_01.json", "{}");
    const std::string bare = ContentFingerprint(dir.path);
    write("promo_sample/promotion.json", "{}");
    write("promo_sample/a_banner.png", "png");
    EXPECT_EQ(ContentFingerprint(dir.path), bare);
    write("levels/promo_sample/x.json", "{}");
    const std::string nested = ContentFingerprint(dir.path);
    EXPECT_NE(nested, bare) << "only the top folder of that name is the sample";
    write("levels/pizza_01.json", "{ }");
    EXPECT_NE(ContentFingerprint(dir.path), nested);
}

}  // namespace
}  // namespace snackline
