// The sandbox's pieces file: each problem names the file and the place, and a folder without the file is
// sound.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/content/SandboxLayout.h"
#include "game/templates/TemplateLibrary.h"
#include "support/TempDir.h"

using namespace snackline;
using testing_support::TempDir;

namespace {

// A pieces file spoilt in every way the reader knows: each problem names the file and the place.
TEST(SandboxLayout, EachProblemNamesTheFileAndThePlace) {
    // The loop runs to kMaxSandboxPieces inclusive, so the list has one piece too many: indexes 0
    // to 500, with chunks[500] the one refused.
    std::string many = "{\"chunks\":[";
    for (size_t i = 0; i <= kMaxSandboxPieces; ++i) many += std::string(i ? "," : "") + "\"TrackStraight\"";
    many += "]}";
    // The place must match exactly, while the message need only contain the given text. The last
    // field is how many pieces are still laid: a bad entry is skipped and the good ones stay, so
    // ["Gate","TrackRamp"] lays one.
    struct Case {
        const char* name;
        std::string text;
        std::string where;
        std::string what;
        size_t laid;
    } cases[] = {
        {"unknown template", R"({"chunks":["TrackStraight","Nope"]})", "chunks[1]", "no template named \"Nope\"", 1},
        {"not a piece", R"({"chunks":["Gate","TrackRamp"]})", "chunks[0]", "not a track piece", 1},
        {"not a name", R"({"chunks":[3]})", "chunks[0]", "not a template name", 0},
        {"not a list", R"({"chunks":"TrackStraight"})", "chunks", "must be a list", 0},
        {"no list", R"({})", "chunks", "missing", 0},
        {"unknown key", R"({"chunks":["TrackStraight"],"speed":3})", "speed", "unknown key", 1},
        {"not JSON", "{", "", "is not a readable JSON object", 0},
        {"too many", many, "chunks[500]", "more than 500 pieces", kMaxSandboxPieces},
    };
    // Each case has its own directory and problem list, so nothing carries over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::ofstream(dir.path / "sandbox.json") << c.text;
        std::vector<ContentProblem> problems;
        const SandboxLayout layout = ReadSandboxLayout(dir.path.string(), TemplateLibrary::Lookup(), problems);
        // One fault must give exactly one problem. ASSERT stops the test before problems[0] is
        // read from an empty list.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].file, (dir.path / "sandbox.json").string());
        EXPECT_EQ(problems[0].where, c.where);
        EXPECT_NE(problems[0].what.find(c.what), std::string::npos) << problems[0].what;
        EXPECT_EQ(layout.chunks.size(), c.laid);
    }
    // A missing file is told apart from an unreadable one: found stays false and no problem is
    // added.
    TempDir none;
    std::vector<ContentProblem> problems;
    EXPECT_FALSE(ReadSandboxLayout(none.path.string(), TemplateLibrary::Lookup(), problems).found);
    EXPECT_TRUE(problems.empty()) << "a folder without a sandbox file is sound";
}

}  // namespace
