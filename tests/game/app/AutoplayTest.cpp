// Whole runs: the bot plays the real scenes and content headless; the run repeats exactly with a seed.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"
#include "game/flow/GameManager.h"
#include "game/save/DataManager.h"
#include "game/save/GameSaver.h"
#include "game/scenes/GameContext.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

struct GameRun {
    TempDir dir;
    TestWorld tw;
    std::unique_ptr<GameContext> context;
    int completed = 0;

    // Plays `levels` levels (or gives up after maxFrames) from the data directory's state. A frame on which
    // `aside` returns true is stepped without the bot.
    void Play(int levels, uint64_t seed, int64_t maxFrames = 400000, std::filesystem::path dataDir = {},
              const std::function<bool(int64_t)>& aside = {}, BotSkill skill = BotSkill::Default) {
        tw.world.device.Seed(seed);
        tw.world.device.SetPersistentDataPath(dataDir.empty() ? dir.path : dataDir);
        context = MakeGameContext(SNACKLINE_CONTENT_DIR, tw.world.log);
        ASSERT_TRUE(context);
        RegisterScenes(tw.world, *context);
        std::FILE* sink = std::fopen("/dev/null", "w");
        AutoplayBot bot(tw.world, levels, sink);
        bot.SetSkill(skill);
        tw.world.LoadSceneImmediately(0);
        for (int64_t f = 0; f < maxFrames && !bot.done(); ++f) {
            if (!aside || !aside(f)) bot.BeforeFrame();
            tw.world.Step(tw.dt);
        }
        completed = bot.completed();
        std::fclose(sink);
    }
    // The events of that type, or all of them for an empty one.
    std::vector<nlohmann::json> Events(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const std::string& line : tw.world.events.lines()) {
            auto j = nlohmann::json::parse(line);
            if (type.empty() || j["type"] == type) out.push_back(j);
        }
        return out;
    }
};

// The skills bracket a layout: on the same seeds an expert (quick, steady, reading each gate for what it
// does to its chain) carries more to the finish than a novice, and both finish every level.
TEST(Autoplay, AnExpertFinishesWithMoreCashThanANoviceOnTheSameSeeds) {
    auto cash = [](BotSkill skill, uint64_t seed) {
        GameRun run;
        run.Play(10, seed, 400000, {}, {}, skill);
        EXPECT_EQ(run.completed, 10);
        int total = 0;
        for (const auto& l : run.Events("level_complete")) total += l["coins"].get<int>();
        return total;
    };
    for (uint64_t seed : {1u, 3u}) {
        SCOPED_TRACE(seed);
        EXPECT_GT(cash(BotSkill::Expert, seed), cash(BotSkill::Novice, seed));
    }
}

TEST(Autoplay, TwelveLevelsFromAFreshDirectoryEndOnLevelThirteenWithEveryCoinAccountedFor) {
    GameRun run;
    run.Play(12, 42);
    ASSERT_EQ(run.completed, 12);
    DataManager* dm = DataManager::Instance();
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->gameDta.level, 13);
    auto saved = GameSaver::Load<GameData>(run.dir.path, "userData");
    ASSERT_EQ(saved.status, LoadStatus::Ok) << "the save file decodes";
    EXPECT_EQ(saved.record->level, 13);
    // Every payout adds the level's coins; the saved total is 1 plus everything that was added.
    const auto completes = run.Events("level_complete");
    const auto coins = run.Events("coins");
    ASSERT_GE(completes.size(), 12u);
    // Every change of the coins is a coins event with the new total: a purchase in the shop too, whose
    // shop_buy follows with the price taken off and the same total.
    int total = 1, before = 1, payouts = 0, spent = 0;
    for (const std::string& line : run.tw.world.events.lines()) {
        const auto j = nlohmann::json::parse(line);
        if (j["type"] == "coins") {
            before = total;
            total = j["coins"].get<int>();
        } else if (j["type"] == "shop_buy") {
            SCOPED_TRACE(line);
            spent += j["price"].get<int>();
            EXPECT_EQ(j["coins"].get<int>(), total);
            EXPECT_EQ(before - total, j["price"].get<int>());
        }
    }
    for (const auto& l : completes) payouts += l["coins"].get<int>();
    EXPECT_GT(payouts, 0);
    EXPECT_GE(total + spent - 1, payouts) << "sold items add to the payouts, nothing is lost";
    EXPECT_EQ(saved.record->coins, total);
    // One start per level played, however often the shop laid the same level out again.
    ASSERT_GT(run.Events("shop_close").size(), 0u);
    const auto starts = run.Events("level_start");
    ASSERT_EQ(starts.size(), completes.size());
    for (size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(starts[i]["level"].get<int>(), static_cast<int>(i) + 1);
    for (const auto& s : run.Events("save")) EXPECT_TRUE(s["ok"].get<bool>());
}

// With the shipped ads live, the bot watches videos; the coins it ends with are
// the payouts read from the events stream: each level's coins (or each pizza stack's, 2 a pizza), times the
// needle's multiplier when a video was watched on its result panel, plus what sold items brought in.
TEST(Autoplay, VideosAreWatchedAndTheCoinsAreEveryPayoutWithItsMultiplier) {
    GameRun run;
    run.Play(12, 42);
    ASSERT_EQ(run.completed, 12);
    int total = 1, multiplied = 0, plain = 0, stacks = 0, rewards = 0, claimed = 0;
    int due = -1;  // the payout still to come: a completed level's or a finished stack's coins
    bool stack = false, videoWatched = false;
    for (const std::string& line : run.tw.world.events.lines()) {
        const auto j = nlohmann::json::parse(line);
        if (j["type"] == "level_complete" || j["type"] == "stack_end") {
            stack = j["type"] == "stack_end";
            due = stack ? 2 * j["stacked"].get<int>() : j["coins"].get<int>();
            videoWatched = false;
        } else if (j["type"] == "ad" && j["event"] == "reward_earned") {
            ++rewards;
            videoWatched = videoWatched || due >= 0;
        } else if (j["type"] == "coins") {
            const int added = j["coins"].get<int>() - total;
            total = j["coins"].get<int>();
            if (due < 0) continue;  // an item sold during the run, a purchase or the shop's coin video
            SCOPED_TRACE(line);
            if (videoWatched) {
                ++claimed;
                EXPECT_TRUE(added == due * 2 || added == due * 3 || added == due * 4 || added == due * 5)
                    << added << " is not " << due << " times 2 to 5";
            } else {
                EXPECT_EQ(added, due);
            }
            if (stack)
                ++stacks;
            else
                ++(videoWatched ? multiplied : plain);
            due = -1;
        }
    }
    EXPECT_EQ(multiplied + plain, 12) << "one payout a level";
    EXPECT_GE(stacks, 1) << "the pizza stack follows odd prime levels";
    EXPECT_GE(multiplied, 3) << "videos are watched";
    EXPECT_GE(plain, 1) << "and sometimes the coins are simply collected";
    const GameData& d = DataManager::Instance()->gameDta;
    EXPECT_EQ(d.coins, total);
    const auto gear = static_cast<int>(d.unlockedHands.size() + d.unlockedPans.size()) - 2;
    const auto shopVideos = run.Events("shop_video");
    int shopUnlocks = 0;
    for (const auto& v : shopVideos) shopUnlocks += v["watched"].get<int>() >= v["required"].get<int>();
    const int offers = gear - shopUnlocks;
    EXPECT_EQ(rewards, claimed + offers + static_cast<int>(shopVideos.size()))
        << "every reward earned paid a claim, unlocked a hand or pan or counted for one in the shop";
    EXPECT_GE(offers, 1) << "an offer was taken";
}

// Every win asks whether an interstitial is loaded and shows one only then, so the run has one after
// most wins only if the next one is loaded without being asked for. Seed 8 finds none at its first load.
TEST(Autoplay, InterstitialsFollowMostWinsOfARunNotOnlyTheFirst) {
    for (uint64_t seed : {8u, 42u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameRun run;
        run.Play(12, seed);
        ASSERT_EQ(run.completed, 12);
        int winsWithOne = 0;
        bool won = false, shown = false;
        for (const auto& e : run.Events("")) {
            if (e["type"] == "level_complete") {
                won = true;
                shown = false;
            }
            if (won && !shown && e["type"] == "ad" && e["format"] == "interstitial" && e["event"] == "opened") {
                shown = true;
                ++winsWithOne;
            }
        }
        EXPECT_GE(winsWithOne, 9) << "of 12 wins";
    }
}

// Now and then the bot goes to the shop before a level, spends there and comes back to play it.
TEST(Autoplay, AnEightLevelRunVisitsTheShopAndSpendsNoMoreThanItHas) {
    GameRun run;
    run.Play(8, 21);
    ASSERT_EQ(run.completed, 8);
    EXPECT_GE(run.Events("shop_close").size(), 1u) << "the shop was visited and closed";
    EXPECT_GE(run.Events("shop_buy").size() + run.Events("shop_video").size(), 1u) << "something was done there";
    for (const auto& b : run.Events("shop_buy")) EXPECT_GE(b["coins"].get<int>(), 0) << b.dump();
    auto saved = GameSaver::Load<GameData>(run.dir.path, "userData");
    ASSERT_EQ(saved.status, LoadStatus::Ok);
    EXPECT_GE(saved.record->coins, 0);
    EXPECT_EQ(saved.record->level, 9);
}

TEST(Autoplay, ASeededRunRepeatsExactly) {
    uint64_t hash[2];
    std::vector<std::string> lines[2];
    // The same data directory both times (its path is part of a log line), of this process alone.
    TempDir root;
    for (int i = 0; i < 2; ++i) {
        const auto path = root.path / "data";
        std::filesystem::remove_all(path);
        GameRun run;
        run.Play(3, 7, 400000, path);
        ASSERT_EQ(run.completed, 3);
        hash[i] = run.tw.world.events.hash();
        lines[i] = run.tw.world.events.lines();
        std::filesystem::remove_all(path);
    }
    ASSERT_EQ(lines[0].size(), lines[1].size());
    for (size_t k = 0; k < lines[0].size(); ++k)
        ASSERT_EQ(lines[0][k], lines[1][k]) << "first difference at line " << k;
    EXPECT_EQ(hash[0], hash[1]);
}

// The window loses the focus now and then during the runs and the player comes back a while later, still
// holding the drag: each time the game pauses, and resumed it plays on exactly as it would have (the same
// events at the same game times; only the frame numbers and the resume button's click differ).
TEST(Autoplay, FocusLostMidRunPausesAndTheRunResumesExactly) {
    std::vector<std::string> lines[2];
    int pauses = 0;
    TempDir root;
    for (int i = 0; i < 2; ++i) {
        const auto path = root.path / "data";
        std::filesystem::remove_all(path);
        GameRun run;
        platform::World& world = run.tw.world;
        int64_t resumeAt = -1;
        auto aside = [&](int64_t f) {
            if (i == 0) return false;
            if (world.paused()) {
                if (f < resumeAt) return true;
                if (platform::GameObject* resume = world.FindObject("ResumeButton"))
                    resume->GetComponent<platform::Button>()->Click();
                return true;
            }
            const GameManager* gm = GameManager::Instance();
            if (f % 997 == 0 && gm && gm->IsPlaying()) {
                world.SetApplicationFocus(false);
                resumeAt = f + 90;
                ++pauses;
                return true;
            }
            return false;
        };
        run.Play(2, 9, 400000, path, aside);
        ASSERT_EQ(run.completed, 2);
        for (std::string line : world.events.lines()) {
            if (line.find("buttonClick") != std::string::npos || line.find("\"haptic\"") != std::string::npos) continue;
            const size_t at = line.find("\"frame\":");
            line.erase(at, line.find(',', at) + 1 - at);
            lines[i].push_back(line);
        }
        std::filesystem::remove_all(path);
    }
    EXPECT_GE(pauses, 3);
    ASSERT_EQ(lines[0].size(), lines[1].size());
    for (size_t k = 0; k < lines[0].size(); ++k)
        ASSERT_EQ(lines[0][k], lines[1][k]) << "first difference at line " << k;
}

// Headless, sounds are started and timed by their clips' lengths, but no sample is ever synthesised.
TEST(Autoplay, AHeadlessLevelPlaysItsSoundsWithoutSynthesisingThem) {
    GameRun run;
    run.Play(1, 5);
    ASSERT_EQ(run.completed, 1);
    EXPECT_GT(run.Events("sound").size(), 10u);
    for (const ClipRef& clip : run.context->sounds.All()) EXPECT_FALSE(clip->hasSamples()) << clip->name;
}

TEST(Autoplay, ASecondRunContinuesFromTheSaveFile) {
    TempDir shared;
    {
        GameRun first;
        first.Play(1, 3);
        ASSERT_EQ(first.completed, 1);
        std::filesystem::copy(first.dir.path / "userData.save", shared.path / "userData.save");
    }
    GameRun second;
    std::filesystem::copy(shared.path / "userData.save", second.dir.path / "userData.save");
    second.Play(1, 3);
    const auto starts = second.Events("level_start");
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.front()["level"].get<int>(), 2);
}

}  // namespace
