// The content folder: the shipped one is sound, and the check reports each kind of problem with its file.
#include <gtest/gtest.h>

#include <fstream>

#include "game/core/CourseGeometry.h"
#include "game/data/InGameData.h"
#include "support/TempDir.h"

using namespace snackline;
using testing_support::TempDir;

namespace {

// Gathers what is wrong with a content folder in two stages: the problems met while loading, then,
// only if loading gave a catalogue, those CheckContent finds in it. A folder whose catalogue did
// not load still returns its load problems, and the missing catalogue is never dereferenced. The
// tests write a folder to disk, pass its path here and take an empty list as sound; otherwise they
// search the list for the expected file, place and text.
std::vector<ContentProblem> CheckFolder(const std::string& dir) {
    ContentLoad load = LoadContent(dir);
    std::vector<ContentProblem> all = load.problems;
    if (load.catalogue) {
        auto more = CheckContent(*load.catalogue, dir);
        all.insert(all.end(), more.begin(), more.end());
    }
    return all;
}

TEST(Content, TheShippedFolderIsSound) {
    const auto problems = CheckFolder(SNACKLINE_CONTENT_DIR);
    // One failure per problem, so a single run lists every fault in the shipped folder.
    for (const auto& p : problems) ADD_FAILURE() << p.ToString();
    ContentLoad load = LoadContent(SNACKLINE_CONTENT_DIR);
    // Stops the test here without a catalogue, since the checks below dereference it.
    ASSERT_TRUE(load.catalogue);
    for (const InGameItem& item : load.catalogue->InGameItems) EXPECT_GE(item.variations.size(), 4u);
    EXPECT_GE(load.catalogue->inGameHands.size(), 3u);
    EXPECT_GE(load.catalogue->inGamePans.size(), 3u);
}

// A minimal sound folder, with one layout text to vary.
struct Folder {
    TempDir dir;
    // An output stream does not create folders, so the parent is made first. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk when Write
    // returns. Writing the same path again replaces the file, which lets a test swap the catalogue
    // after construction.
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir.path / rel).parent_path());
        std::ofstream(dir.path / rel) << text;
    }
    // Writes five foods with one layout each, l0 to l4, four variations per item, and one hand and
    // one pan. Only the pizza layout, l0, comes from the caller, so a problem in l0.json stems
    // from that text.
    explicit Folder(const std::string& pizzaLayout) {
        std::string levels, items;
        // The position in this list is also the itemType and the number of the layout file: DONUT
        // is item 1 and plays l1.
        const char* foods[] = {"PIZZA", "DONUT", "HOTDOG", "BURGER", "COFFEE"};
        for (int i = 0; i < 5; ++i) {
            // The comma goes before each entry but the first, because JSON allows none after the
            // last.
            levels += std::string(i ? "," : "") + "{\"levelType\":\"" + foods[i] + "\",\"allLevels\":[\"l" +
                      std::to_string(i) + "\"]}";
            std::string vars;
            // The prices come out as 0, 100, 200 and 300.
            for (int v = 0; v < 4; ++v)
                vars += std::string(v ? "," : "") + "{\"unlockPrice\":" + std::to_string(v * 100) +
                        ",\"shopRender\":\"r\",\"benefit\":0,\"variationTemplate\":\"PizzaMargherita\",\"shopModel\":"
                        "\"PizzaMargherita\"}";
            items += std::string(i ? "," : "") + "{\"itemType\":" + std::to_string(i) +
                     ",\"generalRender\":\"g\",\"variations\":[" + vars + "]}";
            // l0 is left out here and written at the end from the caller's text.
            if (i > 0)
                Write("levels/l" + std::to_string(i) + ".json",
                      std::string("{\"food\":\"") + foods[i] +
                          "\",\"length\":100,\"objects\":[{\"template\":\"Track\",\"pos\":[0,0,0],\"length\":300},"
                          "{\"template\":\"LevelEnd\",\"pos\":[0,0,100],\"plates\":4}]}");
        }
        const std::string tool = "{\"unlockingVideos\":1,\"shopRender\":\"t\",\"shopModel\":\"HandClassic\",\"gameTemplate\":\"HandClassic\"}";
        Write("catalogue.json", "{\"levelsData\":[" + levels + "],\"InGameItems\":[" + items + "],\"inGameHands\":[" +
                                    tool + "],\"inGamePans\":[" + tool + "]}");
        Write("levels/l0.json", pizzaLayout);
    }
};

// The objects are pasted in as they are, so the caller supplies the commas between them. Their
// order decides the reported place: with kTrack first as objects[0], the next one is objects[1].
// The default food matches the list l0 stands under; another food there is itself a problem.
std::string Layout(const std::string& objects, const std::string& food = "PIZZA") {
    return "{\"food\":\"" + food + "\",\"length\":100,\"objects\":[" + objects + "]}";
}
// The track runs well past the layout's length of 100; a case below shows that a track of 120 is
// reported as too short.
const std::string kTrack = "{\"template\":\"Track\",\"pos\":[0,0,0],\"length\":300}";
const std::string kEnd = "{\"template\":\"LevelEnd\",\"pos\":[0,0,100],\"plates\":4,\"burntSpots\":2}";

TEST(Content, AMinimalFolderIsSound) {
    Folder f(Layout(kTrack + "," + kEnd));
    const auto problems = CheckFolder(f.dir.path.string());
    for (const auto& p : problems) ADD_FAILURE() << p.ToString();
}

TEST(Content, EachProblemIsReportedWithItsFileAndPlace) {
    struct Case {
        std::string layout;
        std::string expectWhere;
        std::string expectWhat;
    };
    // Each row holds a layout, the exact place expected and a part of the message. The place is
    // empty for text that does not parse, as there is no object to point to.
    const Case cases[] = {
        {"{not json", "", "is not valid JSON"},
        {Layout(kTrack + ",{\"template\":\"Nope\",\"pos\":[0,0,5]}," + kEnd), "objects[1].template", "no template"},
        {Layout(kTrack + ",{\"template\":\"Gate\",\"tag\":\"Saus\",\"pos\":[0,0,5]}," + kEnd), "objects[1].tag", "not a tag"},
        {Layout(kTrack + ",{\"template\":\"Gate\",\"tag\":\"Item\",\"pos\":[0,0,5]}," + kEnd), "objects[1].tag", "does not fit"},
        {Layout(kTrack + ",{\"template\":\"Gate\",\"pos\":[0,0,5]}," + kEnd), "objects[1].tag", "needs a tag"},
        {Layout(kTrack + ",{\"template\":\"PizzaItem\",\"pos\":[6,0,5]}," + kEnd), "objects[1].pos", "off the track"},
        {Layout(kTrack), "objects", "exactly one LevelEnd"},
        {Layout(kTrack + "," + kEnd + ",{\"template\":\"PizzaItem\",\"pos\":[0,0,150]}"), "objects", "after every"},
        {Layout(kTrack + ",{\"template\":\"Gate\",\"tag\":\"Bake\",\"pos\":[0,0,5]},"
                         "{\"template\":\"LevelEnd\",\"pos\":[0,0,100],\"burntSpots\":0}"),
         "LevelEnd.burntSpots", "burnt spot"},
        {Layout("{\"template\":\"Track\",\"pos\":[0,0,0],\"length\":120}," + kEnd), "Track.length", "track ends"},
        {Layout(kTrack + "," + kEnd, "DONUT"), "food", "listed under PIZZA"},
        {Layout(kTrack + ",{\"template\":\"PizzaItem\",\"pos\":[0,0,5],\"count\":0}," + kEnd), "objects[1].count", "1 to 1000"},
        {Layout(kTrack + ",{\"template\":\"PizzaItem\",\"pos\":[0,0,5],\"count\":10,\"step\":[0,0,3]},"
                         "{\"template\":\"Gate\",\"tag\":\"Sauce\",\"pos\":[-2,0,40]},{\"template\":\"SellHurdle\",\"pos\":[2,0,70]}," +
                         kEnd),
         "objects[3]", "free stretch"},
    };
    // Each case gets a folder of its own. The whole list is searched, so further problems caused
    // by the same layout do not fail the case.
    for (const Case& c : cases) {
        Folder f(c.layout);
        const auto problems = CheckFolder(f.dir.path.string());
        bool found = false;
        for (const auto& p : problems)
            if (p.file.find("l0.json") != std::string::npos && p.where == c.expectWhere &&
                p.what.find(c.expectWhat) != std::string::npos)
                found = true;
        // On failure the first reported problem is printed, or a note that there was none.
        EXPECT_TRUE(found) << c.layout << "\nexpected " << c.expectWhere << ": " << c.expectWhat
                           << (problems.empty() ? std::string("\n(no problem reported)") : "\nfirst: " + problems[0].ToString());
    }
}

// The last gate or hurdle may stand exactly as far before the finish as the longest chain needs, no closer.
TEST(Content, TheFreeStretchBeforeTheFinishHoldsTheLongestChain) {
    // The 12 matches the count of the pizza row laid out below, the longest chain this layout can
    // give.
    const float needed = course::FreeStretch(12);
    // Tries the exact limit and one unit less. The finish is at 100, so if 40 were needed the
    // hurdle would stand at 60, which passes, and then at 61, which must be reported.
    for (const float before : {needed, needed - 1.0f}) {
        Folder f(Layout(kTrack +
                        ",{\"template\":\"PizzaItem\",\"pos\":[0,0,5],\"count\":12,\"step\":[0,0,3]}," +
                        "{\"template\":\"BreakSeriesHurdle\",\"pos\":[2,0," +
                        std::to_string(100.0f - before) + "]}," + kEnd));
        // Keeps only the messages about the free stretch, so another problem cannot decide the
        // result.
        std::string stretch;
        for (const auto& p : CheckFolder(f.dir.path.string()))
            if (p.what.find("free stretch") != std::string::npos) stretch += p.ToString() + "\n";
        // The first value is needed itself, so the comparison holds exactly. In the shorter case
        // the hurdle is objects[2], after the track and the pizza row.
        if (before >= needed)
            EXPECT_EQ(stretch, "") << "a stretch of " << before;
        else
            EXPECT_NE(stretch.find("l0.json: objects[2]: "), std::string::npos) << stretch;
    }
}

TEST(Content, CatalogueListsThatAreTooShortAreReported) {
    Folder f(Layout(kTrack + "," + kEnd));
    // Replaces the sound catalogue with one that parses but has empty lists, so the list checks
    // are reached and not a JSON error.
    f.Write("catalogue.json", "{\"levelsData\":[],\"InGameItems\":[],\"inGameHands\":[],\"inGamePans\":[]}");
    const auto problems = CheckFolder(f.dir.path.string());
    std::string all;
    // Joined into one text so that the four messages may come in any order.
    for (const auto& p : problems) all += p.ToString() + "\n";
    for (const char* what : {"InGameItems: must hold exactly 5", "levelsData: must hold an entry", "inGameHands: needs",
                             "inGamePans: needs"})
        EXPECT_NE(all.find(what), std::string::npos) << what << "\n" << all;
}

}  // namespace
