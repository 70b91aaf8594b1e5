// Generated layouts played through the real scenes, as `--layout FILE` plays them: the bot finishes each
// one, on the layout it was given, with food carried to the finish.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/AutoplayBot.h"
#include "game/content/LayoutGenerator.h"
#include "game/scenes/GameContext.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Six combinations of food, seed and difficulty go through one chain: GenerateLayout's JSON is
// written to a temporary file, LayoutToPlay reads it back, PlayOnlyLayout applies it to a new game
// context, and the bot plays from scene 0. The verdict comes from the bot's completed count and
// from the world's event lines. Each case builds its own directory, world and context, so no save
// or event carries over to the next.
TEST(GeneratedLayout, TheBotFinishesEachOneOnTheLayoutItWasGiven) {
    struct Case {
        ItemType food;
        uint64_t seed;
        int difficulty;
    };
    for (const Case& c : {Case{ItemType::PIZZA, 1, 1}, Case{ItemType::PIZZA, 5, 10}, Case{ItemType::DONUT, 2, 6},
                          Case{ItemType::HOTDOG, 3, 9}, Case{ItemType::BURGER, 4, 3}, Case{ItemType::COFFEE, 6, 10}}) {
        const std::string what = std::string(ItemTypeName(c.food)) + " seed " + std::to_string(c.seed) +
                                 " difficulty " + std::to_string(c.difficulty);
        SCOPED_TRACE(what);
        TempDir dir;
        const std::string file = (dir.path / "draft.json").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before LayoutToPlay opens it.
        std::ofstream(file) << GenerateLayout({c.food, c.seed, c.difficulty, 0}).json;
        std::vector<ContentProblem> problems;
        const auto layout = LayoutToPlay(file, problems);
        ASSERT_TRUE(layout) << (problems.empty() ? "" : problems[0].ToString());
        TestWorld tw;
        tw.world.device.Seed(c.seed);
        tw.world.device.SetPersistentDataPath(dir.path / "data");
        std::unique_ptr<GameContext> context = MakeGameContext(SNACKLINE_CONTENT_DIR, tw.world.log);
        ASSERT_TRUE(context);
        ASSERT_TRUE(PlayOnlyLayout(*context, layout, (dir.path / "data").string(), tw.world.log));
        RegisterScenes(tw.world, *context);
        std::FILE* sink = std::fopen("/dev/null", "w");
        AutoplayBot bot(tw.world, 1, sink);
        bot.SetSkill(BotSkill::Casual);
        tw.world.LoadSceneImmediately(0);
        // The frame cap turns a stuck bot into a failed completed() check instead of a test that
        // hangs.
        for (int64_t f = 0; f < 200000 && !bot.done(); ++f) {
            bot.BeforeFrame();
            tw.world.Step(tw.dt);
        }
        std::fclose(sink);
        EXPECT_EQ(bot.completed(), 1);
        // Starting coins at -1 makes a run without a level_complete event fail the check below,
        // just as one that ends with zero coins does.
        int starts = 0, coins = -1;
        for (const std::string& line : tw.world.events.lines()) {
            const auto j = nlohmann::json::parse(line);
            if (j["type"] == "level_start") {
                ++starts;
                // The expected name is the stem of draft.json, which ties the level that started
                // to the file written above.
                EXPECT_EQ(j["layout"], "draft");
                EXPECT_EQ(j["food"], ItemTypeName(c.food));
            } else if (j["type"] == "level_complete") {
                coins = j["coins"].get<int>();
            }
        }
        EXPECT_EQ(starts, 1);
        EXPECT_GT(coins, 0) << "food was carried to the finish";
    }
}

}  // namespace
