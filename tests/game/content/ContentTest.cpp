// The content folder: the shipped one is sound, the check reports each kind of problem with its file and
// place, and the game plays on past a broken file with the fallback its reader documents.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "game/content/InGameData.h"
#include "game/core/CourseGeometry.h"
#include "game/flow/GameManager.h"
#include "game/scenes/GameContext.h"
#include "game/templates/TemplateLibrary.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

std::vector<ContentProblem> CheckFolder(const std::string& dir) {
    return CheckContentFolder(dir);
}

// Joins the problems one to a line for a failure message. With no problems it returns a fixed
// phrase, so a failed expectation says plainly that nothing was reported instead of printing
// blank.
std::string AllOf(const std::vector<ContentProblem>& problems) {
    std::string all;
    for (const auto& p : problems) all += p.ToString() + "\n";
    return all.empty() ? "(no problem reported)" : all;
}

// Two passes over the real content: the check, with each problem turned into its own failure so
// that one run names them all, then a load as the game does it. The load has to give a catalogue
// before its lists can be measured. The minimums here go beyond the check for hands and pans:
// three of each, while the minimal folder below passes the check with one.
TEST(Content, TheShippedFolderIsSound) {
    const auto problems = CheckFolder(SNACKLINE_CONTENT_DIR);
    for (const auto& p : problems) ADD_FAILURE() << p.ToString();
    ContentLoad load = LoadContent(SNACKLINE_CONTENT_DIR, TemplateLibrary::Lookup());
    ASSERT_TRUE(load.catalogue);
    for (const InGameItem& item : load.catalogue->InGameItems) EXPECT_GE(item.variations.size(), 4u);
    EXPECT_GE(load.catalogue->inGameHands.size(), 3u);
    EXPECT_GE(load.catalogue->inGamePans.size(), 3u);
}

// A minimal sound folder, with one layout text to vary.
struct Folder {
    TempDir dir;
    // Writes a file at a path relative to the folder, making its parent directories first because
    // an ofstream creates none. An existing file is replaced whole. The stream is a temporary, so
    // the text is flushed and the file closed before Write returns.
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir.path / rel).parent_path());
        std::ofstream(dir.path / rel) << text;
    }
    // Builds the catalogue, five layouts and three settings files. Food i gets the single layout
    // "l<i>", so PIZZA lists l0, and only l0 takes the caller's text; l1 to l4 are fixed and
    // sound, which leaves l0 as the one layout a case varies.
    explicit Folder(const std::string& pizzaLayout) {
        std::string levels, items;
        const char* foods[] = {"PIZZA", "DONUT", "HOTDOG", "BURGER", "COFFEE"};
        // Five passes, since the catalogue must hold exactly five InGameItems. The separator is
        // wrapped in std::string so that + joins text; between two plain literals it would not
        // compile.
        for (int i = 0; i < 5; ++i) {
            levels += std::string(i ? "," : "") + "{\"levelType\":\"" + foods[i] + "\",\"allLevels\":[\"l" +
                      std::to_string(i) + "\"]}";
            std::string vars;
            // Prices run 0, 100, 200, 300, so "unlockPrice":200 occurs once in each item and its
            // first occurrence in the file is InGameItems[0].variations[2]. The cases that edit a
            // price count on this.
            for (int v = 0; v < 4; ++v)
                vars += std::string(v ? "," : "") + "{\"unlockPrice\":" + std::to_string(v * 100) +
                        ",\"shopRender\":\"r\",\"benefit\":0,\"variationTemplate\":\"PizzaMargherita\","
                        "\"shopModel\":"
                        "\"PizzaMargherita\"}";
            items += std::string(i ? "," : "") + "{\"itemType\":" + std::to_string(i) +
                     ",\"generalRender\":\"g\",\"variations\":[" + vars + "]}";
            // l0 is left out here and written from pizzaLayout further down. The track is 300 long
            // for a finish at 100 because it must run on well past the LevelEnd: a length of 120
            // is reported as ending too soon.
            if (i > 0)
                Write("levels/l" + std::to_string(i) + ".json",
                      std::string("{\"food\":\"") + foods[i] +
                          "\",\"length\":100,\"objects\":[{\"template\":\"Track\",\"pos\":[0,0,0],\"length\":"
                          "300},"
                          "{\"template\":\"LevelEnd\",\"pos\":[0,0,100],\"plates\":4}]}");
        }
        // One entry serves as both the only hand and the only pan. Hands are written before pans,
        // so an edit of its first occurrence lands in inGameHands[0].
        const std::string tool =
            "{\"unlockingVideos\":1,\"shopRender\":\"t\",\"shopModel\":\"HandClassic\",\"gameTemplate\":"
            "\"HandClassic\"}";
        Write("catalogue.json", "{\"levelsData\":[" + levels + "],\"InGameItems\":[" + items + "],\"inGameHands\":[" +
                                    tool + "],\"inGamePans\":[" + tool + "]}");
        // Written exactly as given, so a case can pass text that is not JSON at all.
        Write("levels/l0.json", pizzaLayout);
        // Both ads keys are needed for a sound folder: an account other than "None" and the splash
        // switch set to "Enable".
        Write("ads.json", "{\"accountName\":\"GooglePlay\",\"splashSceneSwitch\":\"Enable\"}");
        Write("ads_simulation.json", "{\"interstitial\":{\"fillRate\":0.5}}");
        Write("links.json", "{\"privacyPolicyUrl\":\"https://p.example/\",\"packageId\":\"com.example.game\"}");
    }
    // Replaces a text in a file the fixture wrote; the text must be there.
    void Edit(const std::string& rel, const std::string& from, const std::string& to) {
        // Changes only the first occurrence of the text, so the order in which the constructor
        // writes the catalogue decides which entry is hit. If the text is missing, the assertion
        // records a failure and leaves Edit alone, not the calling test, which goes on with the
        // file unchanged.
        std::ifstream in(dir.path / rel);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        Write(rel, text.replace(at, from.size(), to));
    }
};

// Wraps comma-separated entries in a layout whose length of 100 matches the z of kEnd. The default
// food fits the l0 slot, which the catalogue lists under PIZZA; passing "DONUT" is how a case
// makes the two disagree.
std::string Layout(const std::string& objects, const std::string& food = "PIZZA") {
    return "{\"food\":\"" + food + "\",\"length\":100,\"objects\":[" + objects + "]}";
}
// Put first in a layout, it takes objects[0]. That is why a piece added straight after it is
// expected at objects[1].
const std::string kTrack = "{\"template\":\"Track\",\"pos\":[0,0,0],\"length\":300}";
// The burnt spots are there for layouts with a Bake gate; the case that sets them to 0 along with
// such a gate expects a problem.
const std::string kEnd = "{\"template\":\"LevelEnd\",\"pos\":[0,0,100],\"plates\":4,\"burntSpots\":2}";

// The baseline for the cases below. They look for one expected problem and ignore others, so a
// fault in the fixture itself would go unnoticed there; here any problem fails.
TEST(Content, AMinimalFolderIsSound) {
    Folder f(Layout(kTrack + "," + kEnd));
    const auto problems = CheckFolder(f.dir.path.string());
    for (const auto& p : problems) ADD_FAILURE() << p.ToString();
}

TEST(Content, EachProblemIsReportedWithItsFileAndPlace) {
    struct Case {
        // The whole text of levels/l0.json.
        std::string layout;
        // Compared in full with the problem's place; empty means the problem concerns the file as
        // a whole.
        std::string expectWhere;
        // Only a part of the message, so the rest of its wording can change freely.
        std::string expectWhat;
    };
    // Some cases rest on sums. In the piece limit, the track is 1 and four entries of 1000 bring
    // it to 4001; the fifth makes 5001, over 5000, so objects[5] is named. With a start at x -2, a
    // step of -1.5 and a count of 3, the pieces stand at -2, -3.5 and -5: the later ones leave the
    // track, but the place is still the entry's pos. In the free stretch case the hurdle at z 70
    // leaves 30 before the finish for ten items, and the later obstacle, objects[3], is the one
    // named.
    const Case cases[] = {
        {"{not json", "", "is not valid JSON"},
        {Layout(kTrack + ",{\"template\":\"Nope\",\"pos\":[0,0,5]}," + kEnd), "objects[1].template", "no template"},
        {Layout(kTrack + ",{\"template\":\"Gate\",\"tag\":\"Saus\",\"pos\":[0,0,5]}," + kEnd), "objects[1].tag",
         "not a tag"},
        {Layout(kTrack + ",{\"template\":\"Gate\",\"tag\":\"Item\",\"pos\":[0,0,5]}," + kEnd), "objects[1].tag",
         "does not fit"},
        {Layout(kTrack + ",{\"template\":\"Gate\",\"pos\":[0,0,5]}," + kEnd), "objects[1].tag", "needs a tag"},
        {Layout(kTrack + ",{\"template\":\"PizzaItem\",\"pos\":[6,0,5]}," + kEnd), "objects[1].pos", "off the track"},
        {Layout(kTrack), "objects", "exactly one LevelEnd"},
        {Layout(kTrack + "," + kEnd + ",{\"template\":\"PizzaItem\",\"pos\":[0,0,150]}"), "objects", "after every"},
        {Layout(kTrack + ",{\"template\":\"Gate\",\"tag\":\"Bake\",\"pos\":[0,0,5]},"
                         "{\"template\":\"LevelEnd\",\"pos\":[0,0,100],\"burntSpots\":0}"),
         "LevelEnd.burntSpots", "burnt spot"},
        {Layout("{\"template\":\"Track\",\"pos\":[0,0,0],\"length\":120}," + kEnd), "Track.length", "track ends"},
        {Layout(kTrack + "," + kEnd, "DONUT"), "food", "listed under PIZZA"},
        {Layout(kTrack + ",{\"template\":\"PizzaItem\",\"pos\":[0,0,5],\"count\":0}," + kEnd), "objects[1].count",
         "1 to 1000"},
        // The place is the entry in the file, however many pieces an earlier entry's count placed.
        {Layout(kTrack + ",{\"template\":\"PizzaItem\",\"pos\":[0,0,5],\"count\":3},{\"template\":\"Nope\"}," + kEnd),
         "objects[2].template", "no template"},
        {Layout(kTrack + ",{\"template\":\"PizzaItem\",\"pos\":[-2,0,5],\"count\":3,\"step\":[-1.5,0,1]}," + kEnd),
         "objects[1].pos", "off the track"},
        {"{\"food\":\"PIZZA\",\"length\":1e9,\"objects\":[" + kTrack + "," + kEnd + "]}", "length", "at most 5000"},
        {"{\"food\":\"PIZZA\",\"length\":-3,\"objects\":[" + kTrack + "," + kEnd + "]}", "length", "greater than 0"},
        {Layout("{\"template\":\"Track\",\"pos\":[0,0,0],\"length\":1e9}," + kEnd), "objects[0].length", "1 to 5000"},
        {Layout(kTrack + ",{\"template\":\"LevelEnd\",\"pos\":[0,0,100],\"plates\":1e6}"), "objects[1].plates",
         "1 to 200"},
        {Layout(kTrack + ",{\"template\":\"Gate\",\"tag\":\"Sauce\",\"pos\":[0,0,5],\"width\":-1}," + kEnd),
         "objects[1].width", "0.5 to 8"},
        {Layout(kTrack + ",{\"template\":\"PizzaItem\",\"pos\":[0,0,5],\"rotY\":\"left\"}," + kEnd), "objects[1].rotY",
         "must be a number"},
        {Layout(kTrack + ",{\"template\":\"LevelEnd\",\"pos\":[0,0,100],\"plats\":4}"), "objects[1].plats",
         "unknown field"},
        {Layout(kTrack + ",{\"template\":\"PizzaItem\",\"pos\":[0,0,1e30]}," + kEnd), "objects[1].pos",
         "-10000 to 10000"},
        {Layout(kTrack + ",{\"template\":\"PizzaItem\",\"pos\":[0,0,5],\"count\":1000,\"step\":[0,0,0.01]}," +
                "{\"template\":\"PizzaItem\",\"pos\":[0,0,5],\"count\":1000,\"step\":[0,0,0.01]}," +
                "{\"template\":\"PizzaItem\",\"pos\":[0,0,5],\"count\":1000,\"step\":[0,0,0.01]}," +
                "{\"template\":\"PizzaItem\",\"pos\":[0,0,5],\"count\":1000,\"step\":[0,0,0.01]}," +
                "{\"template\":\"PizzaItem\",\"pos\":[0,0,5],\"count\":1000,\"step\":[0,0,0.01]}," + kEnd),
         "objects[5]", "more than 5000 pieces"},
        {Layout(kTrack +
                ",{\"template\":\"PizzaItem\",\"pos\":[0,0,5],\"count\":10,\"step\":[0,0,3]},"
                "{\"template\":\"Gate\",\"tag\":\"Sauce\",\"pos\":[-2,0,40]},{\"template\":\"SellHurdle\",\"pos\":[2,0,"
                "70]}," +
                kEnd),
         "objects[3]", "free stretch"},
    };
    for (const Case& c : cases) {
        Folder f(c.layout);
        const auto problems = CheckFolder(f.dir.path.string());
        bool found = false;
        // File, place and message must all match in the same problem; three separate matches
        // spread over several problems would prove nothing.
        for (const auto& p : problems)
            if (p.file.find("l0.json") != std::string::npos && p.where == c.expectWhere &&
                p.what.find(c.expectWhat) != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << c.layout << "\nexpected " << c.expectWhere << ": " << c.expectWhat
                           << (problems.empty() ? std::string("\n(no problem reported)")
                                                : "\nfirst: " + problems[0].ToString());
    }
}

// Every file the game reads, and each way it can be wrong, named by file and place.
TEST(Content, EveryFileTheGameReadsIsChecked) {
    // Each case starts from a sound folder and damages one thing in it, so the expected problem
    // has a single cause.
    struct Case {
        const char* label;
        // Runs after the folder is built and before it is checked.
        std::function<void(Folder&)> spoil;
        std::string file;  // the end of the file's path
        std::string where;
        std::string what;
    };
    // These helpers return closures that run later, in the loop, when the helper's own parameters
    // are gone. They must therefore capture by value; the copied pointers stay good because they
    // point to string literals.
    const auto write = [](const char* rel, const char* text) { return [=](Folder& f) { f.Write(rel, text); }; };
    // Like Edit, it hits the first match: "unlockPrice":200 is InGameItems[0].variations[2], and
    // the "unlockingVideos" and "gameTemplate" texts are inGameHands[0]. The expected places below
    // depend on that.
    const auto edit = [](const char* rel, const char* from, const char* to) {
        return [=](Folder& f) { f.Edit(rel, from, to); };
    };
    const auto remove = [](const char* rel) { return [=](Folder& f) { std::filesystem::remove(f.dir.path / rel); }; };
    // The oversized layout is a sound one followed by 1048576 spaces: the padding alone reaches
    // the limit and the layout takes it over, while the JSON stays valid, so size is the only
    // thing wrong. The delay of 121 sits just past its limit of 120.
    const Case cases[] = {
        {"no ads settings", remove("ads.json"), "/ads.json", "", "is missing"},
        {"ads settings that are not JSON", write("ads.json", "{\"accountName\": "), "/ads.json", "",
         "not a readable JSON object"},
        {"an unknown ads key",
         write("ads.json", R"({"accountName":"GooglePlay","splashSceneSwitch":"Enable","acountName":1})"), "/ads.json",
         "acountName", "unknown key"},
        {"a bad ads value",
         write("ads.json", R"({"accountName":"GooglePlay","splashSceneSwitch":"Enable","gameBanner":"On"})"),
         "/ads.json", "gameBanner", "bad value"},
        {"no store account", write("ads.json", R"({"accountName":"None","splashSceneSwitch":"Enable"})"), "/ads.json",
         "accountName", "store account"},
        {"no splash switch", write("ads.json", R"({"accountName":"GooglePlay"})"), "/ads.json", "splashSceneSwitch",
         "Enable"},
        {"no simulated ads settings", remove("ads_simulation.json"), "/ads_simulation.json", "", "is missing"},
        {"simulated ads settings that are not JSON", write("ads_simulation.json", "{"), "/ads_simulation.json", "",
         "not JSON"},
        {"a chance above 1", write("ads_simulation.json", R"({"rewardedVideo":{"fillRate":2}})"),
         "/ads_simulation.json", "rewardedVideo.fillRate", "from 0 to 1"},
        {"an unknown simulated ads key", write("ads_simulation.json", R"({"interstitial":{"length":5}})"),
         "/ads_simulation.json", "interstitial.length", "unknown key"},
        {"an ad that never ends", write("ads_simulation.json", R"({"interstitial":{"adLength":1e9}})"),
         "/ads_simulation.json", "interstitial.adLength", "from 0 to 120"},
        {"a close button that never shows",
         write("ads_simulation.json", R"({"rewardedVideo":{"closeButtonDelay":121}})"), "/ads_simulation.json",
         "rewardedVideo.closeButtonDelay", "from 0 to 120"},
        {"no links", remove("links.json"), "/links.json", "", "is missing"},
        {"links that are not an object", write("links.json", "[1]"), "/links.json", "", "not a readable JSON object"},
        {"a link that is not a text", write("links.json", R"({"packageId": 5})"), "/links.json", "packageId", "text"},
        {"an empty link", write("links.json", R"({"privacyPolicyUrl": ""})"), "/links.json", "privacyPolicyUrl",
         "empty"},
        {"an unknown link", write("links.json", R"({"privacyUrl": "https://p.example/"})"), "/links.json", "privacyUrl",
         "unknown key"},
        {"a negative price", edit("catalogue.json", "\"unlockPrice\":200", "\"unlockPrice\":-200"), "/catalogue.json",
         "InGameItems[0].variations[2].unlockPrice", "must not be negative"},
        {"a negative video count", edit("catalogue.json", "\"unlockingVideos\":1", "\"unlockingVideos\":-4"),
         "/catalogue.json", "inGameHands[0].unlockingVideos", "at least 1"},
        {"no videos at all", edit("catalogue.json", "\"unlockingVideos\":1", "\"unlockingVideos\":0"),
         "/catalogue.json", "inGameHands[0].unlockingVideos", "at least 1"},
        {"a price beyond 32 bits", edit("catalogue.json", "\"unlockPrice\":200", "\"unlockPrice\":9999999999"),
         "/catalogue.json", "InGameItems[0].variations[2].unlockPrice", "out of range"},
        {"an unknown catalogue template",
         edit("catalogue.json", "\"gameTemplate\":\"HandClassic\"", "\"gameTemplate\":\"Hand\""), "/catalogue.json",
         "inGameHands[0].gameTemplate", "no template"},
        {"a layout outside levels/", edit("catalogue.json", "\"l0\"", "\"../catalogue\""), "/catalogue.json",
         "levelsData[0].allLevels[0]", "not a layout name"},
        {"a layout that is missing", remove("levels/l3.json"), "/levels/l3.json", "", "is missing"},
        {"a layout too large to be one",
         [](Folder& f) { f.Write("levels/l0.json", Layout(kTrack + "," + kEnd) + std::string(1024 * 1024, ' ')); },
         "/levels/l0.json", "", "larger than 1048576 bytes"},
        {"a layout that is a link to a device",
         [](Folder& f) {
             // The old file has to go first, as a link cannot be created over an existing path.
             // /dev/zero never reaches an end, so the check has to refuse it by its type and not
             // by reading it through.
             std::filesystem::remove(f.dir.path / "levels/l0.json");
             std::filesystem::create_symlink("/dev/zero", f.dir.path / "levels/l0.json");
         },
         "/levels/l0.json", "", "not a regular file"},
        {"a catalogue that is a FIFO",
         [](Folder& f) {
             std::filesystem::remove(f.dir.path / "catalogue.json");
             // Opening a FIFO for reading normally blocks until something opens it for writing,
             // and nothing here does. A check that simply opened the path would hang this test
             // instead of failing it.
             ASSERT_EQ(::mkfifo((f.dir.path / "catalogue.json").c_str(), 0600), 0);
         },
         "/catalogue.json", "", "not a regular file"},
        {"ads settings that are a directory",
         [](Folder& f) {
             std::filesystem::remove(f.dir.path / "ads.json");
             std::filesystem::create_directory(f.dir.path / "ads.json");
         },
         "/ads.json", "", "not a regular file"},
        {"links that are a FIFO",
         [](Folder& f) {
             std::filesystem::remove(f.dir.path / "links.json");
             ASSERT_EQ(::mkfifo((f.dir.path / "links.json").c_str(), 0600), 0);
         },
         "/links.json", "", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new folder for every case, because spoil changes files on disk and the damage would
        // otherwise carry over to the next case.
        Folder f(Layout(kTrack + "," + kEnd));
        c.spoil(f);
        const auto problems = CheckFolder(f.dir.path.string());
        // The file is matched by its end, since the folder's own path differs from run to run. The
        // leading slash in the expected name keeps a longer file name with the same ending from
        // matching.
        const bool found = std::ranges::any_of(problems, [&](const ContentProblem& p) {
            return p.file.ends_with(c.file) && p.where == c.where && p.what.find(c.what) != std::string::npos;
        });
        EXPECT_TRUE(found) << "expected " << c.file << ": " << c.where << ": " << c.what << "\n" << AllOf(problems);
    }
}

// A link is followed when it leads to a regular file.
TEST(Content, ALinkToARegularFileReads) {
    // The layout is moved out of levels/ and a link left in its place. The target is built from
    // the folder's path because a bare "real.json" would be looked up beside the link, in levels/.
    // No problem at all may come back, so the extra file at the top of the folder must not be
    // reported either.
    Folder f(Layout(kTrack + "," + kEnd));
    std::filesystem::rename(f.dir.path / "levels/l0.json", f.dir.path / "real.json");
    std::filesystem::create_symlink(f.dir.path / "real.json", f.dir.path / "levels/l0.json");
    const auto problems = CheckFolder(f.dir.path.string());
    EXPECT_TRUE(problems.empty()) << AllOf(problems);
}

// Each printed problem is one line, whatever names the content holds.
TEST(Content, AProblemIsOneLine) {
    // The doubled backslash puts the escape \n into the JSON, and parsing turns it into a real
    // line break inside the template name. The edit below does the same with \r\n in a layout
    // name, which gives a second problem from another file.
    Folder f(Layout(kTrack + ",{\"template\":\"Pizza\\nItem\",\"pos\":[0,0,5]}," + kEnd));
    f.Edit("catalogue.json", "\"l1\"", "\"l\\r\\n1\"");
    const auto problems = CheckFolder(f.dir.path.string());
    // Both broken names must have been reported; with an empty list the loop would pass without
    // testing anything.
    ASSERT_GE(problems.size(), 2u);
    for (const auto& p : problems) EXPECT_EQ(p.ToString().find_first_of("\r\n"), std::string::npos) << p.ToString();
}

// What play does with the problems the check names: each is logged, and the documented fallback is used.
TEST(Content, AtPlayEachProblemIsLoggedAndTheFallbackUsed) {
    // By index in the file: 0 a good track, 1 an unknown template, 2 a gate with a bad tag, 3 a
    // track far too long, 4 the finish. Entries 1 and 2 are to be dropped and entry 3 kept with
    // its length corrected.
    Folder f(Layout(kTrack + ",{\"template\":\"Nope\",\"pos\":[0,0,5]}," +
                    "{\"template\":\"Gate\",\"tag\":\"Saus\",\"pos\":[0,0,8]}," +
                    "{\"template\":\"Track\",\"pos\":[0,0,0],\"length\":1e9}," + kEnd));
    f.Edit("catalogue.json", "\"unlockPrice\":200", "\"unlockPrice\":-200");
    f.Edit("catalogue.json", "\"unlockingVideos\":1", "\"unlockingVideos\":-4");
    f.Write("ads_simulation.json", R"({"interstitial":{"adLength":1e9}})");
    TestWorld tw;
    const std::unique_ptr<GameContext> context = MakeGameContext(f.dir.path.string(), tw.world.log);
    ASSERT_TRUE(context);
    // Compared with a default-built SimulationConfig and not a number, so a change of the built-in
    // length does not break the test.
    EXPECT_EQ(context->adsSimulation.interstitial.adLength, platform::ads::SimulationConfig{}.interstitial.adLength)
        << "an ad that would never end keeps its built-in length";
    const InGameData& cat = *context->catalogue;
    // The negative price of -200 becomes 0 at play.
    EXPECT_EQ(cat.InGameItems[0].variations[2].unlockPrice, 0);
    // The count of -4 becomes 0 at play, although the check asks for at least 1.
    EXPECT_EQ(cat.inGameHands[0].unlockingVideos, 0);
    const LevelLayout& layout = *cat.levelsData[0].layouts[0];
    std::vector<std::string> templates;
    // Collects the names in order, so the comparison shows both which entries were kept and that
    // their order held.
    for (const LayoutEntry& e : layout.entries) templates.push_back(e.templateName);
    EXPECT_EQ(templates, (std::vector<std::string>{"Track", "Track", "LevelEnd"})) << "the unknown pieces are left out";
    // With entries 1 and 2 gone, the long track has moved from objects[3] to entries[1]. Its
    // length must be its only number, since the next line reads that first pair by index.
    ASSERT_EQ(layout.entries[1].numbers.size(), 1u);
    EXPECT_EQ(layout.entries[1].numbers[0].second, 5000.0f) << "the track length is clamped";
    // Places count entries as the file has them, dropped ones included, so the long track is
    // logged as objects[3] though it was loaded as entries[1].
    for (const char* place :
         {"objects[1].template", "objects[2].tag", "objects[3].length", "InGameItems[0].variations[2].unlockPrice",
          "inGameHands[0].unlockingVideos", "interstitial.adLength"}) {
        // The line must be flagged as an error as well as name the place; a plain log line does
        // not count.
        const bool logged = std::ranges::any_of(tw.world.log.lines(), [&](const auto& line) {
            return line.error && line.text.find(place) != std::string::npos;
        });
        EXPECT_TRUE(logged) << place;
    }
}

// Without readable ads settings the game still leaves the start-up scene for the level, ads off.
TEST(Content, WithoutAdsSettingsTheGameStillStarts) {
    // Three ways to lack usable settings: the empty text stands for no file at all, the second is
    // cut off in the middle of the JSON, and the third is readable but has no splashSceneSwitch.
    for (const char* ads : {"", "{\"accountName\": ", "{\"accountName\":\"GooglePlay\"}"}) {
        SCOPED_TRACE(ads);
        Folder f(Layout(kTrack + "," + kEnd));
        if (*ads)
            f.Write("ads.json", ads);
        else
            std::filesystem::remove(f.dir.path / "ads.json");
        TestWorld tw;
        // A second directory for the game's persistent data, apart from the content folder and new
        // for each case, so nothing stored in one run is found by the next.
        TempDir data;
        tw.world.device.SetPersistentDataPath(data.path);
        const std::unique_ptr<GameContext> context = MakeGameContext(f.dir.path.string(), tw.world.log);
        ASSERT_TRUE(context);
        // The scenes have to be registered before one can be loaded by its number.
        RegisterScenes(tw.world, *context);
        // Begins at the start-up scene. The two waits add up to 5 s, and the 5.5 s stepped leave
        // half a second for the main scene to come up.
        tw.world.LoadSceneImmediately(0);
        // 2 s of start-up, then the 3 s loading scene.
        tw.StepSeconds(5.5);
        // A GameManager instance serves as the sign that the main scene was reached.
        EXPECT_NE(GameManager::Instance(), nullptr) << "the main scene is running";
        EXPECT_TRUE(tw.LogContains("the next scene loads in 2 s"));
    }
}

// The last gate or hurdle may stand exactly as far before the finish as the longest chain needs, no closer.
TEST(Content, TheFreeStretchBeforeTheFinishHoldsTheLongestChain) {
    // The 12 is the same as the count of PizzaItem pieces in the layout below, which makes the
    // longest chain; the two must be changed together.
    const float needed = course::FreeStretch(12);
    // Tests both sides of the limit: exactly the needed stretch, which must pass, and one unit
    // less, which must not.
    for (const float before : {needed, needed - 1.0f}) {
        // The finish is at z 100, so the hurdle goes at 100 minus the stretch: a stretch of 30
        // would put it at z 70. The twelve items run from z 5 in steps of 3 to z 38. The hurdle is
        // the third entry, hence objects[2].
        Folder f(Layout(kTrack + ",{\"template\":\"PizzaItem\",\"pos\":[0,0,5],\"count\":12,\"step\":[0,0,3]}," +
                        "{\"template\":\"BreakSeriesHurdle\",\"pos\":[2,0," + std::to_string(100.0f - before) + "]}," +
                        kEnd));
        // Gathers only the free stretch problems, so any other remark about this layout cannot
        // affect the result.
        std::string stretch;
        for (const auto& p : CheckFolder(f.dir.path.string()))
            if (p.what.find("free stretch") != std::string::npos) stretch += p.ToString() + "\n";
        if (before >= needed)
            EXPECT_EQ(stretch, "") << "a stretch of " << before;
        else
            EXPECT_NE(stretch.find("l0.json: objects[2]: "), std::string::npos) << stretch;
    }
}

// The four lists are present but empty, so the catalogue is well formed and only the number of
// entries is wrong.
TEST(Content, CatalogueListsThatAreTooShortAreReported) {
    Folder f(Layout(kTrack + "," + kEnd));
    f.Write("catalogue.json", "{\"levelsData\":[],\"InGameItems\":[],\"inGameHands\":[],\"inGamePans\":[]}");
    const auto problems = CheckFolder(f.dir.path.string());
    std::string all;
    for (const auto& p : problems) all += p.ToString() + "\n";
    // Each text spans the end of a problem's place and the start of its message, so it is searched
    // for in the printed form, where a colon joins the two. All four must appear from one check:
    // the first short list must not stop the rest from being reported.
    for (const char* what : {"InGameItems: must hold exactly 5", "levelsData: must hold an entry", "inGameHands: needs",
                             "inGamePans: needs"})
        EXPECT_NE(all.find(what), std::string::npos) << what << "\n" << all;
}

}  // namespace
