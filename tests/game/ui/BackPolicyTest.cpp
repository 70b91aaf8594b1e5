// Back on every screen of the real game, as its row of the back policy says, and the orders of presses
// that used to lose what the player earned: twice during a rewarded video, at the countdown, in the
// interstitial and on the win panel; and a quit that comes before the record moved on. The ads are
// simulated as always filled and never closing by themselves, so that each test decides when they end.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "game/activity/StackingActivityManager.h"
#include "game/ads/AdsManager.h"
#include "game/core/BackPolicy.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerController.h"
#include "game/save/DataManager.h"
#include "game/save/GameSaver.h"
#include "game/scenes/GameContext.h"
#include "game/shop/ShopManager.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/UIManager.h"
#include "platform/ads/SimulatedMediationSdk.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace snackline {
namespace {

using platform::ads::AdFormat;
using testing_support::TempDir;
using testing_support::TestWorld;

// What back must never take from the player.
struct Earned {
    // Hands and pans are numbers of unlocked entries, and videos is the total watched for all of
    // them together, so a record can be compared without naming single items.
    int coins, level, hands, pans, videos;
    static Earned Of(const GameData& d) {
        int videos = 0;
        for (const auto& h : d.handsData) videos += h.watchedVideos;
        for (const auto& p : d.pansData) videos += p.watchedVideos;
        return {d.coins, d.level, static_cast<int>(d.unlockedHands.size()), static_cast<int>(d.unlockedPans.size()),
                videos};
    }
    // Every field must hold on its own: a gain in one does not make up for a loss in another, so a
    // level more with a coin less still fails.
    bool AtLeast(const Earned& e) const {
        return coins >= e.coins && level >= e.level && hands >= e.hands && pans >= e.pans && videos >= e.videos;
    }
};

// Lets gtest messages print the values before and after a press instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Earned& e) {
    return os << "{coins " << e.coins << ", level " << e.level << ", hands " << e.hands << ", pans " << e.pans
              << ", videos " << e.videos << "}";
}

struct Game {
    // Members are destroyed in reverse order: the context goes first, then the world, and the
    // directory last, so whatever is written during shutdown still has a place to go.
    TempDir dir;
    std::unique_ptr<TestWorld> tw = std::make_unique<TestWorld>();
    std::unique_ptr<GameContext> context;

    // Whether the app can quit is set on the backend before the launch, so the first scene already
    // sees it. Launch is a separate function because a fatal gtest assertion cannot be used in a
    // constructor.
    explicit Game(bool canQuit = true, uint64_t seed = 7) {
        tw->backend.canQuit = canQuit;
        Launch(seed);
    }
    void Launch(uint64_t seed) {
        tw->world.device.Seed(seed);
        // The data path has to be set before the first scene is loaded, so that the game reads its
        // record from the test's own directory.
        tw->world.device.SetPersistentDataPath(dir.path);
        context = MakeGameContext(SNACKLINE_CONTENT_DIR, tw->world.log);
        ASSERT_TRUE(context);
        for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo,
                           AdFormat::RewardedInterstitial, AdFormat::AppOpen}) {
            // Every request is filled, and no ad fails to show or closes early, which leaves no
            // chance in the ad flow. A test that wants no interstitial sets its fill rate back to
            // 0 before the level ends.
            context->adsSimulation.of(f).fillRate = 1.0;
            context->adsSimulation.of(f).showFailureRate = 0.0;
            context->adsSimulation.of(f).earlyCloseRate = 0.0;
        }
        // An ad stays up until a test closes it or presses back, so tests can act at a chosen
        // moment of it.
        context->adsSimulation.autoClose = false;
        RegisterScenes(tw->world, *context);
        tw->world.LoadSceneImmediately(0);
    }
    // The app ends (everything is told of the quit) and starts again on the same data directory.
    void Relaunch() {
        // Quit must come first, while the game's objects still exist and can save. The context is
        // dropped before the world it was made for. The new world has a fresh backend, so a
        // canQuit given to the constructor does not carry over, and the seed is 7 again.
        tw->world.Quit();
        context.reset();
        tw = std::make_unique<TestWorld>();
        Launch(7);
    }

    platform::World& world() { return tw->world; }
    // Looked up at each call: a reference kept by a test would not survive Relaunch, which
    // replaces the world and everything in it.
    GameData& Record() { return DataManager::Instance()->gameDta; }
    Earned Now() { return Earned::Of(Record()); }
    std::string Scene() { return world().activeScene().name; }
    bool Shown(const std::string& name) { return tw->Shown(name); }
    void Tap(const std::string& name) { tw->TapObject(name); }
    // Null both when the context has no ad SDK and when nothing is showing, so a test can compare
    // it directly.
    const platform::ads::ShowingAd* Ad() { return context->adsSdk ? context->adsSdk->showing() : nullptr; }
    // Escape pressed and let go, through the backend as a player's key, once the scene on screen hears it
    // (nothing reaches a scene in the frame it comes in).
    void Back() {
        while (world().pointerHeldBack()) tw->Step();
        // Input is queued for frames still to come: down in the next one, up in the one after. The
        // two steps then run exactly those frames.
        const uint64_t f = world().time.frameCount + 1;
        tw->backend.KeyAt(f, platform::Key::Escape, true);
        tw->backend.KeyAt(f + 1, platform::Key::Escape, false);
        tw->Step(2);
    }
    // Steps until `done` holds; fails the test after `seconds` of game time.
    void Until(const std::function<bool()>& done, double seconds, const char* what) {
        // The condition is tested before the first step, so a state already reached costs no
        // frame. On a timeout the assertion only returns from this function; the callers go on,
        // which is why the table tests look for a fatal failure once the setup is done.
        const double end = world().time.realtimeSinceStartup + seconds;
        while (!done()) {
            ASSERT_LT(world().time.realtimeSinceStartup, end) << "never came: " << what;
            tw->Step();
        }
    }
    void ToStartPanel() {
        // The scene's name is checked as well as the button, so that the wait ends only in the
        // main scene.
        Until([&] { return Scene() == "Main" && Shown("StartButton"); }, 20.0, "the start panel");
    }
    void ToRun() {
        ToStartPanel();
        Tap("StartButton");
        tw->Step(5);
    }
    // Plays the level by running straight on until it is complete; it then pays `coins`.
    void CompleteLevel(int coins = 50) {
        ToRun();
        // The events are counted from here, so an earlier level finished in the same world does
        // not end the wait.
        const int before = tw->CountEvents("level_complete");
        Until([&] { return tw->CountEvents("level_complete") > before; }, 240.0, "the level's end");
        // Overwritten after the level is complete and before it is paid, so the payout is a known
        // figure whatever the runner collected on the way.
        Record().currentLevelCoins = coins;
    }
    void ToWinPanel(int coins = 50) {
        CompleteLevel(coins);
        // COLLECT can be up while the interstitial still covers it, because ads do not close by
        // themselves here; the ad is then closed so that taps and back reach the panel.
        Until([&] { return Shown("GetButton"); }, 30.0, "the win panel's COLLECT");
        if (Ad()) CloseAd();
    }
    void CloseAd() {
        // Closing waits for the button, as a player would have to; the two steps afterwards let
        // the game react to the close.
        Until([&] { return Ad() && Ad()->closeAvailable; }, 30.0, "the ad's close button");
        context->adsSdk->Close();
        tw->Step(2);
    }
    void ToShop() {
        ToStartPanel();
        Tap("ShopButton");
        // The wait ends when the scene's name changes; two more frames let the new scene settle
        // before it gets any input.
        Until([&] { return Scene() == "Shop"; }, 2.0, "the shop");
        tw->Step(2);
    }
    void ToStacking() {
        ToStartPanel();
        Tap("StackingButton");
        Until([&] { return Scene() == "StackingActivity"; }, 2.0, "the stacking game");
        tw->Step(2);
    }
    // Drops pizzas until the game ends (a few are enough: any that falls ends it too).
    void FinishStacking() {
        auto* m = StackingActivityManager::Instance();
        Until(
            [&] {
                // A swipe is sent only when a pizza is waiting and none is falling, so each one
                // drops a single pizza.
                if (!m->isFalling && m->itemSpawned) m->OnSwiped();
                return m->gameFinished;
            },
            120.0, "the end of the stacking game");
    }
    void ToStackingResult() {
        ToStacking();
        FinishStacking();
        // GET is shown before it can be used, hence two waits. The time between them belongs to
        // the busy row of the table, which uses FinishStacking alone.
        Until([&] { return Shown("GetButton"); }, 10.0, "the stacking result's GET");
        Until([&] { return StackingActivityManager::Instance()->controls().getButton->interactable; }, 10.0,
              "GET usable");
    }
};

// One row: how to get to the screen, and what must be true after a single press of back. The table
// test does the pressing, so reach must stop just short of it.
struct Case {
    BackScreen screen;
    std::function<void(Game&)> reach;
    // What back did, with the record as it was just before it.
    std::function<void(Game&, const Earned& before)> check;
    // Last and with a default, so only the row for a page that cannot close has to give it.
    bool canQuit = true;
};

// A screen may have several rows, as the start panel has. Each one runs in a game of its own, so
// their order does not matter.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {BackScreen::Startup, [](Game& g) { g.tw->Step(10); },
         [](Game& g, const Earned&) {
             EXPECT_EQ(g.tw->backend.backsNotTaken, 0) << "taken, so no desktop closes";
             EXPECT_NE(g.Scene(), "Main");
         }},
        {BackScreen::StartPanel, [](Game& g) { g.ToStartPanel(); },
         [](Game& g, const Earned&) {
             EXPECT_TRUE(g.Shown("QuitConfirm"));
             EXPECT_EQ(UIManager::Instance()->controls().pauseMenu->quitQuestion->text, "QUIT?");
             EXPECT_FALSE(g.world().quitRequested()) << "it asks first";
         }},
        {BackScreen::StartPanel, [](Game& g) { g.ToStartPanel(); },
         [](Game& g, const Earned&) {
             // One back left untaken is the wanted result here, which is why the table test skips
             // its own check of that count when the app cannot quit.
             EXPECT_EQ(g.tw->backend.backsNotTaken, 1) << "a page that cannot close is left to go back";
             EXPECT_TRUE(g.Shown("StartButton"));
         },
         /*canQuit=*/false},
        {BackScreen::QuitQuestion,
         [](Game& g) {
             // This first press opens the question; the one the table test makes afterwards is the
             // one being checked.
             g.ToStartPanel();
             g.Back();
         },
         [](Game& g, const Earned&) {
             EXPECT_FALSE(g.Shown("QuitConfirm"));
             EXPECT_TRUE(g.Shown("StartButton"));
             EXPECT_FALSE(g.world().quitRequested());
         }},
        {BackScreen::Settings,
         [](Game& g) {
             g.ToStartPanel();
             g.Tap("SettingsButton");
         },
         [](Game& g, const Earned&) {
             EXPECT_FALSE(g.Shown("SettingsPanel"));
             EXPECT_TRUE(g.Shown("StartButton"));
             // The count runs from launch, so it also shows that nothing was saved on the way to
             // the panel.
             EXPECT_EQ(g.tw->CountEvents("save"), 1) << "closed as its button closes it, which saves";
         }},
        {BackScreen::Run, [](Game& g) { g.ToRun(); },
         [](Game& g, const Earned&) {
             EXPECT_TRUE(g.Shown("PausePanel"));
             EXPECT_TRUE(g.world().paused());
         }},
        {BackScreen::PausePanel,
         [](Game& g) {
             g.ToRun();
             g.Tap("PauseButton");
         },
         [](Game& g, const Earned&) {
             EXPECT_FALSE(g.Shown("PausePanel"));
             EXPECT_FALSE(g.world().paused());
         }},
        {BackScreen::HomeQuestion,
         [](Game& g) {
             g.ToRun();
             g.Tap("PauseButton");
             g.Tap("PauseHomeButton");
         },
         [](Game& g, const Earned&) {
             EXPECT_FALSE(g.Shown("HomeConfirm"));
             EXPECT_TRUE(g.Shown("PausePanel"));
         }},
        {BackScreen::LevelEnding,
         [](Game& g) {
             // No interstitial at the end: nothing shows for 2.2 s.
             g.context->adsSdk->config().interstitial.fillRate = 0.0;
             g.CompleteLevel();
             // Ten frames past the end of the level fall in the gap before the win panel, when
             // there is nothing on screen to close.
             g.tw->Step(10);
         },
         [](Game& g, const Earned& before) {
             EXPECT_EQ(g.Now().coins, before.coins);
             EXPECT_EQ(g.Scene(), "Main");
             EXPECT_FALSE(g.Shown("PausePanel"));
         }},
        {BackScreen::Countdown,
         [](Game& g) {
             g.CompleteLevel();
             // Stops while the countdown is up and no ad has opened, so the press cannot be taken
             // by an ad.
             g.Until([&] { return g.Shown("LoadingAdPanel"); }, 5.0, "the countdown");
         },
         [](Game& g, const Earned& before) {
             EXPECT_TRUE(g.Shown("LoadingAdPanel")) << "the countdown goes on";
             EXPECT_EQ(g.Now().coins, before.coins);
         }},
        {BackScreen::FullScreenAd,
         [](Game& g) {
             g.CompleteLevel();
             // The close button has to be available first; a press before that leaves the ad open.
             g.Until([&] { return g.Ad() && g.Ad()->closeAvailable; }, 15.0, "the interstitial's close button");
         },
         [](Game& g, const Earned&) {
             EXPECT_EQ(g.Ad(), nullptr) << "closed as by its close button";
             EXPECT_EQ(g.Scene(), "Main");
         }},
        {BackScreen::WinPanelBusy,
         [](Game& g) {
             g.context->adsSdk->config().interstitial.fillRate = 0.0;
             g.CompleteLevel();
             // Waits for the panel and not for COLLECT, which appears later. In between, a press
             // must neither pay nor close anything.
             g.Until([&] { return g.Shown("WinPanel"); }, 5.0, "the win panel");
         },
         [](Game& g, const Earned& before) {
             EXPECT_EQ(g.Now().coins, before.coins);
             EXPECT_TRUE(g.Shown("WinPanel"));
         }},
        {BackScreen::WinPanel, [](Game& g) { g.ToWinPanel(50); },
         [](Game& g, const Earned& before) {
             // The record held the coins from before the payout, so the gain is the 50 set by
             // ToWinPanel. The second press must leave it at 50 and not make it 100.
             EXPECT_EQ(g.Now().coins, before.coins + 50) << "COLLECT";
             g.Back();
             EXPECT_EQ(g.Now().coins, before.coins + 50) << "paid once";
         }},
        {BackScreen::VideoQuestion,
         [](Game& g) {
             g.ToWinPanel(50);
             g.Until([&] { return AdsRewardAvailable(); }, 10.0, "a rewarded video");
             g.Tap("ClaimButton");
             ASSERT_TRUE(g.Shown("WatchVideoConfirmationPanel"));
         },
         [](Game& g, const Earned& before) {
             EXPECT_FALSE(g.Shown("WatchVideoConfirmationPanel"));
             EXPECT_TRUE(g.Shown("WinPanel"));
             EXPECT_EQ(g.Now().coins, before.coins);
         }},
        {BackScreen::GearOffer,
         [](Game& g) {
             g.ToStartPanel();
             // The level is set before the run starts, so that finishing this one leads to the
             // offer after COLLECT.
             g.Record().level = 2;
             g.ToWinPanel(10);
             g.Tap("GetButton");
             g.Until([&] { return g.Shown("RewardPanel"); }, 5.0, "the hand or pan offer");
         },
         [](Game& g, const Earned& before) {
             // Gives the decline a moment to take effect before the level is read.
             g.tw->Step(2);
             EXPECT_EQ(g.Now().level, before.level + 1) << "declined: on to the next level";
         }},
        {BackScreen::Shop, [](Game& g) { g.ToShop(); },
         [](Game& g, const Earned&) {
             g.tw->Step(2);
             EXPECT_EQ(g.Scene(), "Main");
             EXPECT_EQ(g.tw->CountEvents("shop_close"), 1);
         }},
        {BackScreen::ShopVideoQuestion,
         [](Game& g) {
             g.ToShop();
             g.Until([&] { return AdsRewardAvailable(); }, 10.0, "a rewarded video");
             // The handler is called directly instead of tapping a tile, so the row does not
             // depend on which tiles are for sale.
             ShopManager::Instance()->OnEatablesFreeClickedHandler();  // the coins video of a tile for sale
             ASSERT_TRUE(g.Shown("WatchVideoConfirmationPanel"));
         },
         [](Game& g, const Earned&) {
             EXPECT_FALSE(g.Shown("WatchVideoConfirmationPanel"));
             EXPECT_EQ(g.Scene(), "Shop");
         }},
        {BackScreen::Stacking, [](Game& g) { g.ToStacking(); },
         [](Game& g, const Earned&) {
             EXPECT_TRUE(g.Shown("LeaveConfirm"));
             EXPECT_EQ(g.Scene(), "StackingActivity");
         }},
        {BackScreen::StackingLeaveQuestion,
         [](Game& g) {
             g.ToStacking();
             g.Back();
         },
         [](Game& g, const Earned&) {
             EXPECT_FALSE(g.Shown("LeaveConfirm"));
             EXPECT_FALSE(g.world().paused());
             EXPECT_EQ(g.Scene(), "StackingActivity");
         }},
        {BackScreen::StackingResultBusy,
         [](Game& g) {
             g.ToStacking();
             // Returns as soon as the game is finished, before GET can be used, so the press must
             // pay nothing and stay in the scene.
             g.FinishStacking();
         },
         [](Game& g, const Earned& before) {
             EXPECT_EQ(g.Now().coins, before.coins);
             EXPECT_EQ(g.Scene(), "StackingActivity");
         }},
        {BackScreen::StackingResult, [](Game& g) { g.ToStackingResult(); },
         [](Game& g, const Earned& before) {
             // The payment and the way back to the main scene take time, so a second passes before
             // both are checked.
             g.tw->StepSeconds(1.0);
             EXPECT_GT(g.Now().coins, before.coins) << "GET";
             EXPECT_EQ(g.Scene(), "Main");
         }},
    };
    return cases;
}

// Plays each row in a new game: reach the screen, note the record, press back once, then run the
// row's check and the rules common to all rows, namely that nothing earned is lost and the app is
// not quitting. At the end the policy's own rows are compared with those covered, so a screen
// added to the policy without a case fails.
TEST(BackPolicy, EveryScreenDoesWhatItsRowSaysAndNeverTakesWhatWasEarned) {
    std::map<BackScreen, int> covered;
    for (const Case& c : Cases()) {
        const std::string name(BackRuleFor(c.screen).screenName);
        SCOPED_TRACE(name + (c.canQuit ? "" : " (no quit)"));
        Game g(c.canQuit);
        c.reach(g);
        // A fatal failure inside reach ends only the function it happened in, so it has to be
        // asked for here before going on from the wrong screen.
        if (::testing::Test::HasFatalFailure()) return;
        // Noted after reach, so coins or levels gained on the way there are not credited to the
        // press.
        const Earned before = g.Now();
        const int notTaken = g.tw->backend.backsNotTaken;
        g.Back();
        if (c.canQuit) {
            // The count is compared with its value just before, since reach may press back as
            // well.
            EXPECT_EQ(g.tw->backend.backsNotTaken, notTaken) << "every screen takes back";
        }
        c.check(g, before);
        EXPECT_TRUE(g.Now().AtLeast(before)) << "before " << before << ", after " << g.Now();
        EXPECT_FALSE(g.world().quitRequested());
        ++covered[c.screen];
    }
    for (const BackRule& rule : kBackPolicy) {
        if (rule.screen != BackScreen::PromoInterstitial) {  // the promotion's own test presses it
            // Indexing gives 0 for a screen without a case, which then fails by name.
            EXPECT_GT(covered[rule.screen], 0) << "no case for " << rule.screenName;
        }
    }
}

TEST(BackPolicy, YesOnTheStartPanelsQuitQuestionQuitsWithTheRecordSaved) {
    Game g;
    g.ToStartPanel();
    g.Record().coins += 7;  // sold items of an earlier run, not saved yet
    g.Back();
    g.Tap("QuitConfirmYes");
    EXPECT_TRUE(g.world().quitRequested());
    // Read after the quit was asked for and before the restart, so the comparison is with the
    // value the record held when the app went.
    const int coins = g.Record().coins;
    g.Relaunch();
    g.ToStartPanel();
    EXPECT_EQ(g.Record().coins, coins);
}

// The same level played twice with the same seed: once pressing nothing, once pressing back twice at each
// step of the win flow. The second loses nothing against the first.
TEST(BackPolicy, BackAtTheCountdownInTheInterstitialAndOnTheWinPanelLosesNothing) {
    // Returns what the player owns once the next level or screen is reached. Both runs use the
    // default seed and the same 80 coins, so the presses are the only difference between them.
    auto play = [](bool press) {
        Game g;
        g.CompleteLevel(80);
        const auto backs = [&] {
            if (!press) return;
            g.Back();
            g.Back();
        };
        g.Until([&] { return g.Shown("LoadingAdPanel"); }, 5.0, "the countdown");
        backs();
        g.Until([&] { return g.Ad() != nullptr; }, 5.0, "the interstitial");
        // The close button is not up yet, so the ad must take both presses and stay.
        backs();  // before its close button: nothing
        EXPECT_NE(g.Ad(), nullptr);
        g.Until([&] { return g.Ad() && g.Ad()->closeAvailable; }, 15.0, "the close button");
        // The first press closes the ad and the second finds none, landing in the time before
        // COLLECT, where it must not skip the payout. The quiet run closes the ad through the SDK
        // instead.
        if (press)
            backs();  // closes it
        else
            g.CloseAd();
        EXPECT_EQ(g.Ad(), nullptr);
        g.Until([&] { return g.Shown("GetButton"); }, 10.0, "COLLECT");
        // The first press collects and the second falls into what follows, where it must neither
        // pay again nor quit.
        if (press)
            backs();
        else
            g.Tap("GetButton");
        // After the payout the game may start the next level, change scene or return to the start
        // panel; any of these ends the flow. A count above 1 is needed because the first level
        // already logged its start.
        g.Until([&] { return g.tw->CountEvents("level_start") > 1 || g.Scene() != "Main" || g.Shown("StartButton"); },
                10.0, "the next level");
        g.tw->Step(5);
        EXPECT_FALSE(g.world().quitRequested());
        return g.Now();
    };
    const Earned quiet = play(false);
    const Earned pressed = play(true);
    // Equality, not just at least as much, so a double payment fails as well as a loss.
    EXPECT_EQ(pressed.coins, quiet.coins);
    EXPECT_EQ(pressed.level, quiet.level);
    EXPECT_EQ(pressed.level, 2);
}

// Back twice while a rewarded video plays: the ad takes both presses (its close button is not up yet),
// the video plays to its end and the reward comes, in the shop, the stacking result and the win panel.
struct VideoCase {
    // The reward is a function because the amount comes from objects of the running scene; it has
    // to be asked for after the question is up and before YES is tapped.
    const char* where;
    std::function<void(Game&)> ask;  // up to the video question
    std::function<int(Game&)> reward;
};

std::vector<VideoCase> VideoCases() {
    return {
        {"shop",
         [](Game& g) {
             g.ToShop();
             g.Until([&] { return AdsRewardAvailable(); }, 10.0, "a rewarded video");
             ShopManager::Instance()->OnEatablesFreeClickedHandler();
         },
         [](Game&) { return ShopManager::Instance() ? ShopManager::Instance()->coinsOnRewardVideo : -1; }},
        {"stacking result",
         [](Game& g) {
             g.ToStackingResult();
             g.Until([&] { return AdsRewardAvailable(); }, 10.0, "a rewarded video");
             g.Tap("ClaimButton");
         },
         [](Game& g) { return g.Record().currentLevelCoins * StackingActivityManager::Instance()->multiplier; }},
        {"win panel",
         [](Game& g) {
             // The 30 set here is the base for the reward below: with a multiplier of 3 the video
             // would pay 90.
             g.ToWinPanel(30);
             g.Until([&] { return AdsRewardAvailable(); }, 10.0, "a rewarded video");
             g.Tap("ClaimButton");
         },
         [](Game&) { return 30 * UIManager::Instance()->multiplier; }},
    };
}

TEST(BackPolicy, BackTwiceDuringARewardedVideoKeepsTheReward) {
    for (const VideoCase& c : VideoCases()) {
        SCOPED_TRACE(c.where);
        Game g;
        c.ask(g);
        if (::testing::Test::HasFatalFailure()) return;
        // Makes sure the question is open, as ask ends with a tap or a call and does not wait for
        // it.
        ASSERT_TRUE(g.Shown("WatchVideoConfirmationPanel"));
        const int reward = c.reward(g);
        const int coins = g.Record().coins;
        g.Tap("YesButton");
        g.Until([&] { return g.Ad() != nullptr; }, 5.0, "the video");
        // Kept so that a press leaking through the ad shows up as a change of scene.
        const std::string scene = g.Scene();
        g.Back();
        g.Back();
        EXPECT_EQ(g.Scene(), scene) << "the scene under the ad never heard the presses";
        // The reward depends on the video being played to its end, so the test waits for full
        // progress before closing the ad.
        g.Until([&] { return g.Ad() && g.Ad()->progress >= 1.0f; }, 30.0, "the end of the video");
        g.CloseAd();
        g.tw->StepSeconds(1.5);
        // The exact sum fails both for a lost reward and for one paid twice.
        EXPECT_EQ(g.Record().coins, coins + reward);
    }
}

// The video has played to its end (the reward is earned) and the app goes before its close is tapped.
TEST(Quit, AfterARewardedVideoEndsBeforeItClosesTheRewardIsKept) {
    for (const VideoCase& c : VideoCases()) {
        SCOPED_TRACE(c.where);
        Game g;
        c.ask(g);
        if (::testing::Test::HasFatalFailure()) return;
        const int reward = c.reward(g);
        const int coins = g.Record().coins;
        g.Tap("YesButton");
        // The video is complete but its ad is still open: CloseAd is left out on purpose, so the
        // reward has to be kept without the close.
        g.Until([&] { return g.Ad() && g.Ad()->progress >= 1.0f; }, 30.0, "the end of the video");
        // Two frames let the game hear of the earned reward before the app goes.
        g.tw->Step(2);
        g.Relaunch();
        g.ToStartPanel();
        EXPECT_EQ(g.Record().coins, coins + reward);
    }
}

// Back during a scene change: the shop closes once, and nothing pressed then reaches the start panel behind
// it (the quit question, or in a browser leaving the page).
TEST(BackPolicy, BackDuringASceneChangeActsOnceAndNeverReachesTheNextScene) {
    for (const bool withTap : {false, true}) {
        SCOPED_TRACE(withTap ? "the close button and back in one frame" : "back twice in a row");
        // Without quitting, a back that reaches the start panel is counted as not taken, which the
        // check further down can see.
        Game g(/*canQuit=*/false);
        g.ToShop();
        while (g.world().pointerHeldBack()) g.tw->Step();
        // Back closes the shop in frame f; the second back (or the ✕'s tap) comes in the frame after.
        const uint64_t f = g.world().time.frameCount + 1;
        // Down and up fall in the same frame, so the key is free again and a press in frame f + 1
        // is a new one.
        g.tw->backend.KeyAt(f, platform::Key::Escape, true);
        g.tw->backend.KeyAt(f, platform::Key::Escape, false);
        if (withTap) {
            // The button's place is read now, before the queued frames run, because the shop and
            // its button go away with the scene.
            const auto* close = g.world().FindObject("CloseButton");
            const platform::Vector2 at = close->GetComponent<platform::RectTransform>()->ScreenRect().center();
            // The finger goes down in the same frame as back and up in the next one, so two ways
            // of closing the shop compete.
            g.tw->backend.PointerAt(f, platform::PointerAction::Down, at);
            g.tw->backend.PointerAt(f + 1, platform::PointerAction::Up, at);
        } else {
            g.tw->backend.KeyAt(f + 1, platform::Key::Escape, true);
            g.tw->backend.KeyAt(f + 1, platform::Key::Escape, false);
        }
        g.tw->Step(3);
        g.ToStartPanel();
        g.tw->Step(5);
        // One close event for two requests shows that the second was dropped and not held for
        // later.
        EXPECT_EQ(g.tw->CountEvents("shop_close"), 1);
        EXPECT_EQ(g.tw->backend.backsNotTaken, 0) << "the second back did not leave the page";
        EXPECT_FALSE(g.Shown("SettingsPanel"));
        EXPECT_TRUE(g.Shown("StartButton"));
    }
}

TEST(Quit, AfterALevelBeforeItsPayoutTheLevelsCoinsAndTheAdvanceAreKept) {
    // Both moments lie between the end of the level and its payout: with COLLECT on screen but not
    // tapped, and with the ad still open.
    for (const bool onPanel : {false, true}) {
        SCOPED_TRACE(onPanel ? "on the win panel" : "during the interstitial");
        Game g;
        g.CompleteLevel(60);
        // The coins before the payout; the 60 are still apart from them, so the restart must add
        // them exactly once.
        const int coins = g.Record().coins;
        if (onPanel) {
            g.Until([&] { return g.Shown("GetButton"); }, 30.0, "the win panel's COLLECT");
        } else {
            g.Until([&] { return g.Ad() != nullptr; }, 10.0, "the interstitial");
        }
        g.Relaunch();
        g.ToStartPanel();
        EXPECT_EQ(g.Record().coins, coins + 60) << "paid as COLLECT would";
        EXPECT_EQ(g.Record().level, 2) << "and the next launch goes on at the next level";
    }
}

TEST(Quit, PastTheFinishLineTheChainsCashAndTheAdvanceAreKept) {
    // The level's outcome is the chain's cash from the finish line on; serving and the climb only show it.
    const std::pair<const char*, std::function<bool(Game&)>> moments[] = {
        {"while the chain is served", [](Game& g) { return g.tw->CountEvents("served") > 0; }},
        {"on the money meter", [](Game&) { return GameManager::Instance()->currentGameState == GameState::OVER; }}};
    // The lambda gives the structured binding a name of its own in its capture list, because
    // capturing one directly is not allowed before C++20.
    for (const auto& [name, reached] : moments) {
        SCOPED_TRACE(name);
        Game g;
        g.ToRun();
        g.Until([&, &reached = reached] { return reached(g); }, 240.0, name);
        // Shows that the quit comes earlier than in the test above: here the level has not
        // reported its end.
        ASSERT_EQ(g.tw->CountEvents("level_complete"), 0) << "the climb has not ended yet";
        // Read before the restart, which destroys the runner. The amount is whatever this run
        // collected, so the test compares with it instead of a fixed number.
        const int cash = GameManager::Instance()->playerController->totalCashInHand;
        const int coins = g.Record().coins;
        g.Relaunch();
        g.ToStartPanel();
        EXPECT_EQ(g.Record().coins, coins + cash) << "paid as COLLECT would";
        EXPECT_EQ(g.Record().level, 2);
    }
}

TEST(Quit, DuringARunKeepsWhatWasSoldAndTheSettings) {
    Game g;
    g.ToRun();
    g.Record().coins += 9;  // as a sell hurdle pays
    // A setting is changed along with the coins, to show that the whole record is written and not
    // only the coins.
    g.Record().music = false;
    const int coins = g.Record().coins;
    g.Relaunch();
    g.ToStartPanel();
    EXPECT_EQ(g.Record().coins, coins);
    EXPECT_EQ(g.Record().level, 1) << "the run itself is lost";
    EXPECT_FALSE(g.Record().music);
}

TEST(Quit, AHiddenAppKeepsWhatChangedAtOnce) {
    Game g;
    g.ToRun();
    g.Record().coins += 4;
    // Hiding must add one save to this count. The second hide, with no change in between, must add
    // none, so saving depends on the record having changed.
    const int saves = g.tw->CountEvents("save");
    g.world().SetApplicationPause(true);
    EXPECT_EQ(g.tw->CountEvents("save"), saves + 1);
    g.world().SetApplicationPause(false);
    g.world().SetApplicationPause(true);
    EXPECT_EQ(g.tw->CountEvents("save"), saves + 1) << "nothing changed since";
    // The file is read directly and not through the running game, which would show the value in
    // memory even if nothing had been written.
    auto saved = GameSaver::Load<GameData>(g.dir.path, "userData");
    // Fatal, because the loaded record is only used once its status is known to be good.
    ASSERT_EQ(saved.status, LoadStatus::Ok);
    EXPECT_EQ(saved.record->coins, g.Record().coins);
}

}  // namespace
}  // namespace snackline
