// A recording taken while its session goes on (the browser page's copy of the session so far) ends with
// "quit":false. Its replay stops at that frame without quitting the game: a quit would settle what the
// session had not (the win panel's payout, a save), and the replay's stream would no longer be the
// session's.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "app/Recording.h"
#include "support/TempDir.h"

using namespace snackline;
using testing_support::TempDir;

namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The events up to and including frame `last`, log lines left out (one names the data directory).
std::vector<std::string> EventsUpTo(const std::vector<std::string>& lines, uint64_t last) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        const nlohmann::json j = nlohmann::json::parse(line);
        if (j["type"] != "log" && j["frame"].get<uint64_t>() <= last) out.push_back(line);
    }
    return out;
}

uint64_t FrameOf(const std::string& recordingLine) {
    const nlohmann::json j = nlohmann::json::parse(recordingLine);
    return j.contains("f") ? j["f"].get<uint64_t>() : 0;
}

struct EndCase {
    const char* name;
    std::string endLine;
    bool quitAtEnd;
    bool damaged;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordingEnd : public testing::TestWithParam<EndCase> {};

TEST_P(RecordingEnd, SaysWhetherTheSessionQuitThere) {
    const EndCase& c = GetParam();
    const std::string text = std::string(R"({"recording":"snackline","format":1,"seed":3})") + "\n" +
                             R"({"f":1,"dt":0.0166666675})" + "\n" + c.endLine;
    std::string error;
    const std::optional<Recording> r = ParseRecording(text, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->quitAtEnd, c.quitAtEnd);
    EXPECT_EQ(!r->damage.empty(), c.damaged) << r->damage;
    if (!c.damaged) {
        EXPECT_TRUE(r->ended);
        EXPECT_EQ(r->lastFrame, 600u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingEnd,
    testing::Values(EndCase{"WrittenAtAQuit", SessionRecorder::EndLine(600, 10.0, true), true, false},
                    EndCase{"TakenWhileItWentOn", SessionRecorder::EndLine(600, 10.0, false), false, false},
                    EndCase{"WithoutTheKey", R"({"end":600,"seconds":10.0})", true, false},
                    EndCase{"QuitNotAFlag", R"({"end":600,"seconds":10.0,"quit":"no"})", true, true}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(LiveRecording, ACopyTakenBeforeThePayoutReplaysWithoutTheQuitsPayout) {
    TempDir dir;
    AppOptions session;
    session.headless = true;
    session.seeded = true;
    session.seed = 7;
    session.autoplay = 1;
    session.dataDir = (dir.path / "data").string();
    session.record = (dir.path / "session.rec").string();
    session.events = (dir.path / "session.jsonl").string();
    ASSERT_EQ(RunGame(session), 0);
    const std::vector<std::string> events = ReadLines(session.events);

    // The copy ends on the frame before the level's coins are paid: the level is complete, unpaid.
    uint64_t completeAt = 0, paidAt = 0;
    for (const std::string& line : events) {
        const nlohmann::json j = nlohmann::json::parse(line);
        if (j["type"] == "level_complete") completeAt = j["frame"].get<uint64_t>();
        if (completeAt && !paidAt && j["type"] == "coins") paidAt = j["frame"].get<uint64_t>();
    }
    ASSERT_GT(paidAt, completeAt + 1);
    const uint64_t last = paidAt - 1;
    auto copy = [&](bool quit) {
        const std::filesystem::path path = dir.path / (quit ? "quit.rec" : "live.rec");
        std::ofstream out(path);
        const std::vector<std::string> lines = ReadLines(session.record);
        for (size_t i = 0; i < lines.size(); ++i)
            if (i == 0 || (lines[i].find("\"end\"") == std::string::npos && FrameOf(lines[i]) <= last))
                out << lines[i] << '\n';
        out << SessionRecorder::EndLine(last, 0.0, quit);
        return path.string();
    };
    auto replay = [&](const std::string& recording) {
        AppOptions o;
        o.headless = true;
        o.replay = recording;
        o.events = recording + ".jsonl";
        EXPECT_EQ(RunGame(o), 0);
        return EventsUpTo(ReadLines(o.events), UINT64_MAX);
    };

    const std::vector<std::string> played = EventsUpTo(events, last);
    EXPECT_EQ(replay(copy(false)), played);
    // The same copy replayed as if the session had quit there pays the level on the way out.
    const std::vector<std::string> quit = replay(copy(true));
    ASSERT_GT(quit.size(), played.size());
    EXPECT_NE(quit.back().find("\"type\":\"save\""), std::string::npos) << quit.back();
}

}  // namespace
