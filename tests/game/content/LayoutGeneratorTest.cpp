// The layout generator: what it writes reads as a layout and passes the content check for every food and
// difficulty; a seed repeats its bytes; the level gets harder as the difficulty rises; bad requests are
// refused with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "game/content/ContentRules.h"
#include "game/content/LayoutGenerator.h"
#include "game/content/LayoutReader.h"
#include "game/core/TagsManager.h"
#include "game/templates/TemplateLibrary.h"
#include "support/TempDir.h"

using namespace snackline;
using testing_support::TempDir;

namespace {

// One round trip's result: the layout, null when the reader gave none, and the problems of the
// reader and the content check in a single list.
struct Read {
    std::shared_ptr<LevelLayout> layout;
    std::vector<ContentProblem> problems;
};

// The reader takes a path, so the text goes through a file in a temporary directory. Tests can
// then treat one list of problems as the whole verdict on the generated text.
Read ReadBack(const std::string& json) {
    TempDir dir;
    const auto file = dir.path / "draft.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file. A named stream could still hold the text in its buffer when the reader opens the file.
    std::ofstream(file) << json;
    Read r;
    r.layout = ReadLayout(file, "draft", TemplateLibrary::Lookup(), r.problems);
    // The content check dereferences the layout, so it runs only when there is one; otherwise the
    // list holds just the reader's problems.
    if (r.layout)
        for (ContentProblem& p : CheckLayoutAlone(*r.layout, file.string(), TemplateLibrary::Lookup()))
            r.problems.push_back(std::move(p));
    return r;
}

// Length 0 requests no particular length and is accepted although it lies below the minimum of
// 200. The error is checked with EXPECT because gtest's ASSERT macros need a function that returns
// void.
std::string Generated(ItemType food, uint64_t seed, int difficulty, int length = 0) {
    const GeneratedLayout g = GenerateLayout({food, seed, difficulty, length});
    EXPECT_EQ(g.error, "");
    return g.json;
}

TEST(LayoutGenerator, EveryFoodAndDifficultyReadsCleanAndPassesTheContentCheck) {
    // Each food gets 4 difficulties x 3 seeds x 3 lengths = 36 requests.
    for (int food = 0; food < kItemTypeCount; ++food)
        for (int difficulty : {1, 4, 7, 10})
            for (uint64_t seed : {1u, 2u, 99u})
                for (int length : {0, 200, 900}) {
                    SCOPED_TRACE(std::string(ItemTypeName(static_cast<ItemType>(food))) + " difficulty " +
                                 std::to_string(difficulty) + " seed " + std::to_string(seed) + " length " +
                                 std::to_string(length));
                    const Read r = ReadBack(Generated(static_cast<ItemType>(food), seed, difficulty, length));
                    // The lines below dereference the layout, so a failed read ends the whole test
                    // here, and the trace tells which combination it was.
                    ASSERT_TRUE(r.layout);
                    for (const ContentProblem& p : r.problems) ADD_FAILURE() << p.ToString();
                    EXPECT_EQ(r.layout->food, static_cast<ItemType>(food));
                    // Only a requested length can be compared. 200 and 900 are exact as floats, so
                    // plain equality holds.
                    if (length) {
                        EXPECT_EQ(r.layout->length, static_cast<float>(length));
                    }
                }
}

TEST(LayoutGenerator, TheSameRequestGivesTheSameBytesAndAnotherSeedAnotherLevel) {
    EXPECT_EQ(Generated(ItemType::HOTDOG, 7, 6), Generated(ItemType::HOTDOG, 7, 6));
    // One field changes at a time: here the seed, from 7 to 8, and on the next line the
    // difficulty, from 6 to 7.
    EXPECT_NE(Generated(ItemType::HOTDOG, 7, 6), Generated(ItemType::HOTDOG, 8, 6));
    EXPECT_NE(Generated(ItemType::HOTDOG, 7, 6), Generated(ItemType::HOTDOG, 7, 7));
}

// Over a handful of seeds, a hard level packs its gates closer, puts more hurdles on the track and more
// rows with a choice than a gentle one; the opening row, which the whole starting line meets, never has a
// harsh hurdle beside it; the first row presses the dough where the food needs pressing.
TEST(LayoutGenerator, DensityHurdlesAndChoicesRiseWithTheDifficulty) {
    // Sums over the six seeds, not averages. Both difficulties use the same seeds, so the sums
    // compare directly.
    struct Counts {
        double gatesPer100 = 0, hurdles = 0, pairedRows = 0;
    };
    auto count = [](ItemType food, int difficulty) {
        Counts c;
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            const Read r = ReadBack(Generated(food, seed, difficulty));
            // Entries share a row only if their z values are exactly equal as floats.
            std::map<float, int> rows;  // gates and hurdles standing at one z
            int gates = 0;
            for (const LayoutEntry& e : r.layout->entries) {
                const TemplateInfo* info = TemplateLibrary::Find(e.templateName);
                if (info->kind == TemplateKind::Gate) ++gates;
                if (info->kind == TemplateKind::Hurdle) ++c.hurdles;
                if (info->kind == TemplateKind::Gate || info->kind == TemplateKind::Hurdle) ++rows[e.position.z];
            }
            // Adds 1 for a row of exactly two pieces and 0 for any other count.
            for (auto& [z, n] : rows) c.pairedRows += n == 2;
            // Dividing by the length lets layouts of different lengths compare: 12 gates over a
            // length of 300 add 4.
            c.gatesPer100 += 100.0 * gates / r.layout->length;
        }
        return c;
    };
    for (int food = 0; food < kItemTypeCount; ++food) {
        SCOPED_TRACE(ItemTypeName(static_cast<ItemType>(food)));
        const Counts easy = count(static_cast<ItemType>(food), 1), hard = count(static_cast<ItemType>(food), 10);
        // The three bounds differ in strictness. Gate density may fall a little short of the easy
        // level's (20 needs more than 18), hurdles must more than double (5 needs at least 11),
        // and paired rows need only be more.
        EXPECT_GT(hard.gatesPer100, easy.gatesPer100 * 0.9);
        EXPECT_GT(hard.hurdles, easy.hurdles * 2);
        EXPECT_GT(hard.pairedRows, easy.pairedRows);
    }
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        const Read r = ReadBack(Generated(ItemType::BURGER, seed, 10));
        // The opening row stands at z 44. A seed that puts no hurdle there passes without a check.
        for (const LayoutEntry& e : r.layout->entries)
            if (e.position.z == 44.0f && TemplateLibrary::Find(e.templateName)->kind == TemplateKind::Hurdle) {
                EXPECT_EQ(e.templateName, "SellHurdle") << "seed " << seed << ": the opening row takes the mildest";
            }
    }
    for (ItemType food : {ItemType::PIZZA, ItemType::BURGER, ItemType::HOTDOG, ItemType::DONUT}) {
        const Read r = ReadBack(Generated(food, 3, 5));
        // Takes the first entry named "Gate" in the order of the list, without comparing z.
        auto first = std::find_if(r.layout->entries.begin(), r.layout->entries.end(),
                                  [](const LayoutEntry& e) { return e.templateName == "Gate"; });
        ASSERT_NE(first, r.layout->entries.end());
        EXPECT_EQ(first->tag, TagsManager::pierce) << ItemTypeName(food);
    }
}

TEST(LayoutGenerator, ARequestOutOfRangeIsRefusedWithItsReason) {
    struct Case {
        int difficulty, length;
        const char* reason;
    };
    // Each value lies just outside its range. The difficulty cases pass length 0 and the length
    // cases difficulty 5, both accepted elsewhere, so only one field can be the reason.
    for (const Case& c :
         {Case{0, 0, "difficulty must be from 1 to 10"}, Case{11, 0, "difficulty must be from 1 to 10"},
          Case{5, 199, "length must be from 200 to 3000"}, Case{5, 3001, "length must be from 200 to 3000"}}) {
        const GeneratedLayout g = GenerateLayout({ItemType::PIZZA, 1, c.difficulty, c.length});
        EXPECT_EQ(g.json, "");
        EXPECT_NE(g.error.find(c.reason), std::string::npos) << g.error;
    }
    EXPECT_EQ(FoodNamed("Hotdog"), ItemType::HOTDOG);
    // An unknown name gives no value rather than some default food.
    EXPECT_EQ(FoodNamed("tofu"), std::nullopt);
}

}  // namespace
