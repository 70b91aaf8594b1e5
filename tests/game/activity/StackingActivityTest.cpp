// The stacking game on the real scenes and content: well-timed drops that stack, an off-centre pizza
// toppling to the floor, swipes in the spawn gap, the swipe hint, the payout and the way back to "Main"
// from the start panel and from the win flow, the result's buttons answering exactly while shown, the
// video claim paying what its button showed, the no-video notice, HOME and its question with the corners
// on either hand, the swing passing under the HUD, and a seeded bot giving the same stack twice.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/StackingBot.h"
#include "game/activity/StackingActivityManager.h"
#include "game/ads/AdsManager.h"
#include "game/flow/GameManager.h"
#include "game/save/AccessSettings.h"
#include "game/save/DataManager.h"
#include "game/save/GameSaver.h"
#include "game/scenes/GameContext.h"
#include "game/ui/NeedleSpinner.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/UI.h"
#include "support/FakeAds.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using platform::PointerAction;
using testing_support::FakeAds;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Each test builds its own game from this and drives it only through taps, flicks and steps.
// Members go in reverse order of declaration, so the temporary folder outlives the world whose
// save path points into it. Coins in every test follow one sum: two for each pizza dropped, the
// fallen one included.
struct StackingGame {
    TempDir dir;
    TestWorld tw;
    std::unique_ptr<GameContext> context;
    FakeAds* ads = nullptr;  // no video unless the test says so

    // The order matters: the seed and the save folder are set and the ads manager is described
    // before any scene loads, so the scene starts with all three in place. A scene name that is
    // not in the list loads nothing.
    explicit StackingGame(const std::string& scene = "StackingActivity", uint64_t seed = 5) {
        tw.world.device.Seed(seed);
        tw.world.device.SetPersistentDataPath(dir.path);
        // The ads manager the start-up step builds on the way in, over ads the test controls.
        tw.world.BuildPersistent([this](platform::World& w) {
            auto* adsManager = w.CreateObject("AdsManager")->AddComponent<AdsManager>();
            adsManager->accountName = AdsManager::Account::GooglePlay;
            // The factory keeps this fixture's address and fills in ads when the manager calls it,
            // so ads stays null until then and the fixture must stay where it was built.
            adsManager->providerFactories.push_back([this](AdsManager& m) -> IAdsProvider* {
                ads = m.gameObject().AddComponent<FakeAds>();
                return ads;
            });
        });
        context = MakeGameContext(SNACKLINE_CONTENT_DIR, tw.world.log);
        RegisterScenes(tw.world, *context);
        // The scene is looked up by name because loading takes its build index.
        for (const platform::SceneInfo& s : tw.world.sceneList())
            if (s.name == scene) tw.world.LoadSceneImmediately(s.buildIndex);
        tw.Step(2);
    }
    static StackingActivityManager* M() { return StackingActivityManager::Instance(); }
    // Asks for the instance again at each call, so a test reads the record as it is now, also
    // after a scene change.
    GameData& Record() { return DataManager::Instance()->gameDta; }
    std::string SceneName() { return tw.world.activeScene().name; }
    bool Shown(const char* name) {
        platform::GameObject* go = tw.world.FindObject(name);
        return go && go->activeInHierarchy();
    }
    // An upward flick, pressed and released within one frame.
    void Swipe() {
        // Screen y grows downwards, so going from 1400 to 1000 is a flick of 400 pixels up. Both
        // events are queued before the single step, which makes the game see a press and a release
        // in the same frame.
        tw.backend.Pointer(PointerAction::Down, {540.0f, 1400.0f});
        tw.backend.Pointer(PointerAction::Up, {540.0f, 1000.0f});
        tw.Step();
    }
    // The last pizza dropped counts as the top even if it is on its way to the floor; with none
    // dropped yet the aim is x = 0.
    float TopX() {
        if (M()->stackItems.empty()) return 0.0f;
        return M()->stackItems.back()->transform().position().x;
    }
    // Waits for a hanging pizza over x (the top of the stack plus offset) and swipes; false if it never came.
    bool DropAt(float offset) {
        // The limit of 600 frames turns a pizza that never comes into a failed check in the caller
        // instead of a test that hangs.
        for (int f = 0; f < 600; ++f) {
            platform::GameObject* pizza = M()->itemSpawned.Get();
            // The pizza swings, so it seldom sits exactly at the aim; 0.07 either side is
            // accepted. With the top at 0 and an offset of 1.45 the swipe comes while x is between
            // 1.38 and 1.52. While the last pizza still falls no swipe is made, as the game would
            // ignore it.
            if (!M()->isFalling && pizza && std::abs(pizza->transform().position().x - (TopX() + offset)) < 0.07f) {
                Swipe();
                return true;
            }
            tw.Step();
        }
        return false;
    }
    void TapButton(const char* name) {
        platform::GameObject* go = tw.world.FindObject(name);
        // A failed ASSERT leaves only this helper, not the test that called it, so the button's
        // name is added to tell which tap went wrong.
        ASSERT_TRUE(go && go->activeInHierarchy()) << name;
        tw.Tap(go->GetComponent<platform::RectTransform>()->ScreenRect().center());
    }
    std::string Text(const platform::Text* t) { return t ? t->text : "(none)"; }
    bool spinnerPlaying() { return M()->controls().spinnerMotion && M()->controls().spinnerMotion->isPlaying(); }
    // Steps until the game has ended, for at most `seconds`.
    void UntilFinished(double seconds) {
        // Measured in game time, not in frames. Running out of time is no failure here: callers
        // check gameFinished themselves.
        const double end = tw.world.time.time + seconds;
        while (!M()->gameFinished && tw.world.time.time < end) tw.Step();
    }
    // One pizza dropped far off the plate: the game ends with 2 coins as soon as it lands on the floor.
    void EndWithOneFall() {
        // Nothing is stacked yet, so the aim is 1.45 from the centre.
        ASSERT_TRUE(DropAt(1.45f));
        UntilFinished(5.0);
        ASSERT_TRUE(M()->gameFinished);
    }
    // Does not ask whether the object shows, unlike TapButton, so a test can learn where a button
    // will be before its panel appears. The object must exist.
    platform::Vector2 CentreOf(const char* name) {
        return tw.world.FindObject(name)->GetComponent<platform::RectTransform>()->ScreenRect().center();
    }
    // The claim button's multiplier and amount as drawn now ("×3" and "6" give {3, 6}).
    std::pair<int, int> ShownClaim() {
        // The multiplication sign takes two bytes in UTF-8, so the digits are cut off by the
        // sign's size and not by one character. A text that does not begin with the sign gives {0,
        // 0}, which matches no real claim.
        const std::string times = "\u00D7";
        const std::string& m = M()->controls().claimMultiplierValue->text;
        if (m.rfind(times, 0) != 0) return {0, 0};
        return {std::stoi(m.substr(times.size())), std::stoi(M()->controls().claim5xValue->text)};
    }
};

TEST(StackingActivity, TenWellTimedSwipesStackWithoutAFallAndPayTwentyCoins) {
    StackingGame g;
    StackingActivityManager* m = g.M();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->maxItemsOfStack, 10);
    for (int i = 0; i < 10; ++i) {
        while (m->isFalling) g.tw.Step();
        // The counter is read only before the first and the last drop, where it must say "0/10"
        // and "9/10".
        if (i == 0 || i == 9) {
            EXPECT_EQ(g.Text(m->controls().stackedCount), std::to_string(i) + "/10");
        }
        ASSERT_TRUE(g.DropAt(0.0f)) << "pizza " << i + 1;
        // Before the tenth swipe the game can have ended only through a fall, so an early end
        // names the pizza that was dropped last.
        EXPECT_FALSE(m->gameFinished && i < 9) << "pizza " << i + 1 << " fell";
    }
    EXPECT_TRUE(m->gameFinished) << "the tenth swipe ends the game at once";
    EXPECT_TRUE(m->controls().allStackedConfeti->isPlaying());
    EXPECT_TRUE(g.Shown("WinMsg"));
    EXPECT_FALSE(g.Shown("PartialWinMsg"));
    EXPECT_EQ(g.Text(m->controls().winCount), "10/10");
    // The result panel comes about three seconds after the end; 3.1 steps just past that.
    g.tw.StepSeconds(3.1);
    EXPECT_TRUE(g.Shown("StackResultPanel"));
    EXPECT_EQ(g.Text(m->controls().getCoinsValue), "20");
    // The game ends at the swipe, before the tenth pizza has landed, so the heights are checked
    // only now that the pile has had time to come to rest. One lying on the floor would be below
    // 0.3.
    for (size_t i = 0; i < m->stackItems.size(); ++i)
        EXPECT_GT(m->stackItems[i]->transform().position().y, 0.3f) << "pizza " << i + 1 << " rests on the stack";
    EXPECT_GT(m->stackItems.back()->transform().position().y, 2.5f) << "ten pizzas high";
}

TEST(StackingActivity, FourthPizzaFarOffCentreFallsToTheFloorAndEndsTheGameWithEightCoins) {
    StackingGame g;
    StackingActivityManager* m = g.M();
    const int coins = g.Record().coins, level = g.Record().level;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(g.DropAt(0.0f));
    // The offset counts from the third pizza's x, not from the plate's centre.
    ASSERT_TRUE(g.DropAt(1.45f));
    g.UntilFinished(5.0);
    ASSERT_TRUE(m->gameFinished) << "the fourth pizza reaches the floor";
    EXPECT_TRUE(g.Shown("PartialWinMsg"));
    EXPECT_FALSE(g.Shown("WinMsg"));
    // The pizza that fell is counted as well: four drops show "4/10" and pay 4 × 2 = 8 coins.
    EXPECT_EQ(g.Text(m->controls().winCount), "4/10");
    g.Swipe();
    EXPECT_EQ(m->stackItems.size(), 4u) << "swipes after the end are ignored";
    g.tw.StepSeconds(3.1);
    EXPECT_EQ(g.Text(m->controls().getCoinsValue), "8");
    g.TapButton("GetButton");
    // The coins are in the record as soon as GET is tapped; the 0.7 seconds after it are for the
    // return to the start scene.
    EXPECT_EQ(g.Record().coins, coins + 8);
    g.tw.StepSeconds(0.7);
    EXPECT_EQ(g.SceneName(), "Main");
    EXPECT_EQ(g.Record().level, level) << "the activity does not advance the level";
}

// Swipes at these game times after the first pizza hangs; how many pizzas drop.
struct SwipeCase {
    const char* name;
    std::vector<double> at;
    // The number of pizzas expected in stackItems after all the swipes, not the number of swipes.
    size_t drops;
};

TEST(StackingActivity, SwipesInTheSpawnGapAreIgnoredAndTheFirstHidesTheHint) {
    // The next pizza hangs about 0.3 s after a drop. A second swipe at 0.15 s finds nothing to
    // drop, so one pizza counts; at 0.4 s it finds the new one, so two do.
    const SwipeCase cases[] = {
        {"one", {0.0}, 1}, {"two within 0.3 s", {0.0, 0.15}, 1}, {"second after the spawn", {0.0, 0.4}, 2}};
    for (const SwipeCase& c : cases) {
        StackingGame g;
        EXPECT_TRUE(g.Shown("SwipeHint")) << c.name << ": shown until the first swipe";
        g.tw.StepSeconds(2.0);
        EXPECT_TRUE(g.Shown("SwipeHint")) << c.name << ": shown while nobody swipes";
        EXPECT_TRUE(g.M()->stackItems.empty()) << c.name << ": without a swipe the pizza hangs";
        const double start = g.tw.world.time.time;
        for (double t : c.at) {
            // Steps only what is left until the wanted moment, since the swipe before it has used
            // up a frame of its own. Adding up whole waits would let the later swipes drift.
            g.tw.StepSeconds(start + t - g.tw.world.time.time);
            g.Swipe();
            EXPECT_FALSE(g.Shown("SwipeHint")) << c.name;
        }
        EXPECT_EQ(g.M()->stackItems.size(), c.drops) << c.name;
    }
}

TEST(StackingActivity, FromTheStartPanelItPaysAndSavesTheCoinsWithoutAdvancing) {
    StackingGame g("Main");
    ASSERT_EQ(g.SceneName(), "Main");
    const int level = g.Record().level, coins = g.Record().coins;
    // Only the difference is compared, because reaching this point may already have saved.
    const int saves = g.tw.CountEvents("save");
    g.TapButton("StackingButton");
    g.tw.Step();
    ASSERT_EQ(g.SceneName(), "StackingActivity");
    ASSERT_TRUE(g.DropAt(0.0f));
    // Two drops in all, the second one falling, so the payout is 2 × 2 = 4.
    ASSERT_TRUE(g.DropAt(1.45f));
    g.UntilFinished(5.0);
    g.tw.StepSeconds(3.1);
    g.TapButton("GetButton");
    g.tw.StepSeconds(0.7);
    EXPECT_EQ(g.SceneName(), "Main");
    EXPECT_EQ(g.Record().level, level);
    EXPECT_EQ(g.Record().coins, coins + 4);
    EXPECT_EQ(g.tw.CountEvents("save"), saves + 1) << "the payout is saved when it is paid";
    // Read back from the file, not from the record in memory, so this proves that the coins
    // reached the disk.
    auto saved = GameSaver::Load<GameData>(g.dir.path, "userData");
    ASSERT_EQ(saved.status, LoadStatus::Ok);
    EXPECT_EQ(saved.record->coins, coins + 4) << "a quit before the next level keeps them";
    EXPECT_EQ(saved.record->level, level);
}

TEST(StackingActivity, BackAsksBeforeTheGameIsLeftUnpaidAndOnTheResultCollectsOnlyOnce) {
    {
        // Each half has a block of its own, so the first world is gone before the second is built:
        // the managers are reached through static instances, and two games at once would share
        // them.
        StackingGame g("Main");
        g.TapButton("StackingButton");
        g.tw.Step();
        ASSERT_EQ(g.SceneName(), "StackingActivity");
        const int coins = g.Record().coins;
        ASSERT_TRUE(g.DropAt(0.0f));
        // True means that the game took the request. On a false answer the browser backend lets
        // the page go back, which would leave the game.
        EXPECT_TRUE(g.tw.world.RequestBack()) << "back during the game is taken, never a quit";
        g.tw.Step();
        EXPECT_TRUE(g.Shown("LeaveConfirm")) << "it asks first";
        EXPECT_TRUE(g.tw.world.paused()) << "the game stands still while it asks";
        EXPECT_TRUE(g.tw.world.RequestBack()) << "back again is the question's NO";
        g.tw.Step();
        EXPECT_FALSE(g.Shown("LeaveConfirm"));
        EXPECT_FALSE(g.tw.world.paused());
        EXPECT_EQ(g.SceneName(), "StackingActivity");
        g.tw.world.RequestBack();
        g.tw.Step();
        g.TapButton("LeaveConfirmYes");
        g.tw.Step();
        EXPECT_EQ(g.SceneName(), "Main");
        // One pizza was dropped, yet leaving by YES pays nothing.
        EXPECT_EQ(g.Record().coins, coins);
        EXPECT_FALSE(g.tw.world.paused());
    }
    {
        StackingGame g("Main");
        g.TapButton("StackingButton");
        g.tw.Step();
        const int coins = g.Record().coins;
        ASSERT_TRUE(g.DropAt(0.0f));
        ASSERT_TRUE(g.DropAt(1.45f));
        g.UntilFinished(5.0);
        // The game is over but its result does not show yet: back must be taken without leaving or
        // paying, so the result still comes.
        EXPECT_TRUE(g.tw.world.RequestBack()) << "while the result is on its way, back waits";
        g.tw.StepSeconds(3.1);
        EXPECT_EQ(g.SceneName(), "StackingActivity");
        // The first back collects; the next two arrive while the scene is on its way out and must
        // be taken without paying again.
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(g.tw.world.RequestBack());
            g.tw.Step();
        }
        g.tw.StepSeconds(0.7);
        EXPECT_EQ(g.SceneName(), "Main");
        EXPECT_EQ(g.Record().coins, coins + 4) << "three backs on the result pay as one GET";
    }
}

TEST(StackingActivity, AfterLevelThreeTheRecordAdvancesOnceAndIsSavedBeforeTheGame) {
    StackingGame g("Main");
    g.Record().level = 3;
    // Called directly in place of playing three levels and winning; the level is set to 3 first,
    // as this call moves the record on to 4.
    GameManager::Instance()->LoadActivity();
    g.tw.Step();
    ASSERT_EQ(g.SceneName(), "StackingActivity");
    EXPECT_EQ(g.Record().level, 4);
    const int coins = g.Record().coins;
    ASSERT_TRUE(g.DropAt(1.45f));
    g.UntilFinished(5.0);
    g.tw.StepSeconds(3.1);
    g.TapButton("GetButton");
    g.tw.StepSeconds(0.7);
    EXPECT_EQ(g.SceneName(), "Main");
    EXPECT_EQ(g.Record().level, 4) << "returning does not advance again";
    EXPECT_EQ(g.Record().coins, coins + 2);
    auto saved = GameSaver::Load<GameData>(g.dir.path, "userData");
    ASSERT_EQ(saved.status, LoadStatus::Ok);
    EXPECT_EQ(saved.record->level, 4);
    EXPECT_EQ(saved.record->coins, coins + 2) << "saved on entering, and again with the payout";
}

TEST(StackingActivity, TheResultsButtonsAnswerTapsExactlyWhileTheyShow) {
    StackingGame g;
    ASSERT_NE(g.ads, nullptr);
    // With a video ready the claim would open its question, so a tap answered too early would show
    // up as an open panel.
    g.ads->rewardReady = true;
    g.EndWithOneFall();
    StackingActivityManager* m = g.M();
    // On its way in, the result can be tapped where its buttons will be: nothing answers.
    const platform::Vector2 claim = g.CentreOf("ClaimButton");
    while (!g.Shown("StackResultPanel")) {
        EXPECT_FALSE(m->controls().claim5xButton->interactable);
        EXPECT_FALSE(m->controls().getButton->interactable);
        // Tap runs the frames that bring the panel nearer; the loop has no step of its own.
        g.tw.Tap(claim);
    }
    EXPECT_FALSE(g.Shown("WatchVideoConfirmationPanel"));
    // From the frame it shows, with every value set, both answer.
    EXPECT_TRUE(m->controls().claim5xButton->interactable);
    EXPECT_TRUE(m->controls().getButton->interactable);
    EXPECT_EQ(g.Text(m->controls().getCoinsValue), "2");
    // The needle starts on the lowest multiplier: twice the 2 coins earned is 4.
    EXPECT_EQ(g.ShownClaim(), (std::pair<int, int>{2, 4}));
    EXPECT_TRUE(g.spinnerPlaying());
    g.TapButton("ClaimButton");
    ASSERT_TRUE(g.Shown("WatchVideoConfirmationPanel"));
    // The question must repeat the numbers that the button holds at this moment, such as "2× = 4
    // COINS?", so the player agrees to what was shown.
    EXPECT_EQ(g.Text(m->controls().videoQuestionText), "WATCH A VIDEO FOR " + std::to_string(g.ShownClaim().first) +
                                                           "\u00D7 = " + std::to_string(g.ShownClaim().second) +
                                                           " COINS?");
}

TEST(StackingActivity, AVideoPaysWhatTheClaimShowedInWhicheverFrameItWasPressed) {
    // Presses spread over a whole back-and-forth swing of the needle (2.4 s), each on a fresh result.
    std::set<int> multipliers;
    // At 60 frames a second the swing takes 144 frames, so the 38 presses, four frames apart,
    // reach just past its end.
    for (int k = 0; k <= 148; k += 4) {
        SCOPED_TRACE("pressed " + std::to_string(k) + " frames into the swing");
        StackingGame g;
        g.ads->rewardReady = true;
        g.EndWithOneFall();
        while (!g.Shown("StackResultPanel")) g.tw.Step();
        g.tw.Step(k);
        const int coins = g.Record().coins;
        const platform::Vector2 claim = g.CentreOf("ClaimButton");
        // Press and release are put in separate frames, so the claim can be read between them,
        // while the needle still moves. The payout must match that reading and not a later needle
        // position.
        g.tw.backend.Pointer(PointerAction::Down, claim);
        g.tw.Step();
        const std::pair<int, int> shown = g.ShownClaim();  // the last frame drawn before the click
        ASSERT_EQ(shown.second, 2 * shown.first);
        multipliers.insert(shown.first);
        g.tw.backend.Pointer(PointerAction::Up, claim);
        g.tw.Step();
        g.TapButton("YesButton");
        g.ads->FinishVideo();
        EXPECT_EQ(g.Record().coins, coins + shown.second);
    }
    // Shows that the presses met all four multipliers; otherwise the loop could pass by trying the
    // same one again and again.
    EXPECT_EQ(multipliers, (std::set<int>{2, 3, 4, 5}));
}

TEST(StackingActivity, WithoutAVideoTheClaimSaysSoAndTheNeedleSwingsOn) {
    StackingGame g;
    g.EndWithOneFall();
    while (!g.Shown("StackResultPanel")) g.tw.Step();
    StackingActivityManager* m = g.M();
    platform::Text* text = m->controls().rewardNAImg->gameObject().GetComponentInChildren<platform::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "NO VIDEO AVAILABLE");
    // The claim without a video, then YES once the video asked about has gone.
    for (const char* pressed : {"ClaimButton", "YesButton"}) {
        SCOPED_TRACE(pressed);
        if (std::string(pressed) == "YesButton") {
            // YES can be reached only through the question, and the question opens only with a
            // video ready. So one is offered for the claim and withdrawn before YES is pressed.
            g.ads->rewardReady = true;
            g.TapButton("ClaimButton");
            g.ads->rewardReady = false;
        }
        // Read before the tap, so that the frames run by the tap are enough to show the needle
        // moving.
        const float needle = m->controls().spinner->localEulerAngles().z;
        g.TapButton(pressed);
        const double at = g.tw.world.time.time;
        if (std::string(pressed) == "ClaimButton") {
            EXPECT_FALSE(g.Shown("WatchVideoConfirmationPanel"));
            EXPECT_TRUE(g.spinnerPlaying()) << "nothing was claimed: the needle swings on";
            EXPECT_NE(m->controls().spinner->localEulerAngles().z, needle);
        }
        // Leaves the notice time to fade in. From then until 1.7 s after the tap the bar and its
        // words must both be fully opaque in each frame, and 0.2 s later the bar must be gone.
        g.tw.StepSeconds(0.25);
        while (g.tw.world.time.time - at < 1.7) {
            ASSERT_FLOAT_EQ(m->controls().rewardNAImg->color.a, 1.0f);
            ASSERT_FLOAT_EQ(text->color.a, 1.0f) << "a dark bar without its words";
            g.tw.Step();
        }
        g.tw.StepSeconds(0.2);
        EXPECT_FLOAT_EQ(m->controls().rewardNAImg->color.a, 0.0f);
        EXPECT_TRUE(g.Shown(pressed)) << "still there to press again";
        EXPECT_TRUE(g.tw.world.FindObject(pressed)->GetComponent<platform::Button>()->interactable);
    }
    // A YES that found no video leaves the question open, so the same button can start the video
    // once there is one.
    EXPECT_TRUE(g.Shown("WatchVideoConfirmationPanel"));
    g.ads->rewardReady = true;
    g.TapButton("YesButton");
    EXPECT_TRUE(g.ads->videoPending());
}

// The screen box, in reference pixels, of a unit primitive drawn with go's world matrix, seen as the
// renderer sees it (the camera's pose and field of view, x mirrored after the look-at).
platform::Rect ScreenBox(const platform::World& w, const platform::GameObject& go) {
    const platform::CameraBrain& cam = w.cameras;
    // The mirror stands to the left of the look-at, so it flips x in the camera's space and not in
    // the world's. Without it, boxes would land on the wrong side of the screen.
    const glm::mat4 view =
        glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * glm::lookAt(cam.position, cam.target, glm::vec3(0, 1, 0));
    const glm::mat4 proj = glm::perspective(glm::radians(cam.fieldOfView),
                                            platform::kReferenceWidth / platform::kReferenceHeight, 0.2f, 1000.0f);
    const glm::mat4 m = proj * view * go.transform().localToWorldMatrix();
    // Starts inside out, so the first corner sets both ends.
    glm::vec2 lo(1e9f), hi(-1e9f);
    // The three bits of the number choose the side on x, y and z: corner 5 is binary 101, which
    // gives (0.5, -0.5, 0.5).
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 c =
            m * glm::vec4(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f, 1.0f);
        // Dividing by w gives -1 to 1 across the view. X maps to 0 up to the width; y is turned
        // over, so 1 at the top becomes 0, as in the interface's rectangles. The corners must lie
        // in front of the camera.
        const glm::vec2 at((c.x / c.w + 1.0f) / 2.0f * platform::kReferenceWidth,
                           (1.0f - c.y / c.w) / 2.0f * platform::kReferenceHeight);
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
    }
    // The box surrounds all eight corners, so it can be larger than the drawn shape: it may report
    // a near miss as a crossing, but does not overlook a crossing by a shape inside the unit cube.
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Meet(const platform::Rect& a, const platform::Rect& b) {
    // Edges that only touch do not count: a box from 0 to 100 and one starting at 100 do not meet.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(StackingActivity, HomeAsksTheLeaveQuestionAndTheCornersFollowTheHand) {
    for (const bool leftHanded : {false, true}) {
        SCOPED_TRACE(leftHanded ? "left-handed" : "right-handed");
        StackingGame g("Main");
        SetOn(g.tw.world.device, AccessSetting::LeftHanded, leftHanded);
        // The fixture has already built the start scene with the setting as it was, so the scene
        // is loaded again to lay out its corners for this hand.
        g.tw.world.LoadScene("Main");
        g.tw.Step(2);
        g.TapButton("StartButton");
        g.tw.Step();
        const platform::GameObject* mainHome = g.tw.world.FindObject("HomeButton");
        ASSERT_TRUE(mainHome && mainHome->activeInHierarchy());
        // Kept as copies, because the comparison comes later, in another scene.
        const platform::Rect runHome = mainHome->GetComponent<platform::RectTransform>()->ScreenRect();
        const platform::Rect runCoins =
            g.tw.world.FindObject("CoinsValue")->GetComponent<platform::RectTransform>()->ScreenRect();
        g.TapButton("HomeButton");
        g.tw.Step();
        g.TapButton("HomeConfirmYes");
        g.tw.Step(2);
        g.TapButton("StackingButton");
        g.tw.Step();
        ASSERT_EQ(g.SceneName(), "StackingActivity");
        const int coins = g.Record().coins;

        // Where the run had them, with the same word.
        const platform::Rect home =
            g.tw.world.FindObject("HomeButton")->GetComponent<platform::RectTransform>()->ScreenRect();
        EXPECT_FLOAT_EQ(home.center().x, runHome.center().x);
        EXPECT_FLOAT_EQ(home.center().y, runHome.center().y);
        EXPECT_FLOAT_EQ(home.w, runHome.w);
        EXPECT_EQ(g.tw.world.FindObject("HomeButton")->GetComponentInChildren<platform::Text>()->text, "HOME");
        EXPECT_FLOAT_EQ(g.CentreOf("CoinsValue").x, runCoins.center().x);
        EXPECT_EQ(leftHanded, g.CentreOf("HomeButton").x > 540.0f) << "HOME on the side away from the hand";
        EXPECT_EQ(leftHanded, g.CentreOf("CoinIcon").x < 540.0f);

        // HOME asks; NO goes on with the same game, YES leaves unpaid.
        ASSERT_TRUE(g.DropAt(0.0f));
        g.TapButton("HomeButton");
        EXPECT_TRUE(g.Shown("LeaveConfirm"));
        EXPECT_TRUE(g.tw.world.paused());
        g.TapButton("LeaveConfirmNo");
        EXPECT_FALSE(g.Shown("LeaveConfirm"));
        EXPECT_FALSE(g.tw.world.paused());
        ASSERT_TRUE(g.DropAt(0.0f)) << "the game goes on";
        // Exactly two: neither the tap on HOME nor the one on NO dropped a pizza, and the first
        // one was kept.
        EXPECT_EQ(g.M()->stackItems.size(), 2u);
        g.TapButton("HomeButton");
        g.TapButton("LeaveConfirmYes");
        g.tw.Step();
        EXPECT_EQ(g.SceneName(), "Main");
        EXPECT_EQ(g.Record().coins, coins);
    }
    // Once the game is over there is nothing left to leave: the result pays or back collects.
    StackingGame g;
    g.EndWithOneFall();
    EXPECT_FALSE(g.Shown("HomeButton"));
}

TEST(StackingActivity, TheRodAndTheHangingPizzaPassBelowTheHud) {
    for (const bool leftHanded : {false, true}) {
        SCOPED_TRACE(leftHanded ? "left-handed" : "right-handed");
        StackingGame g("Main");
        // No reload is needed here, as the stacking scene is built only after the setting is
        // stored.
        SetOn(g.tw.world.device, AccessSetting::LeftHanded, leftHanded);
        g.TapButton("StackingButton");
        g.tw.Step(2);
        std::vector<std::pair<std::string, platform::Rect>> hud;
        for (const char* name :
             {"StackTitle", "CountPill", "StackedCount", "CoinPill", "CoinIcon", "CoinsValue", "HomeButton"})
            hud.emplace_back(name, g.tw.world.FindObject(name)->GetComponent<platform::RectTransform>()->ScreenRect());
        // The rail the plate runs along stays below too.
        const platform::Rect rail = ScreenBox(g.tw.world, *g.tw.world.FindObject("StackRail"));
        for (const auto& [name, rect] : hud) EXPECT_FALSE(Meet(rail, rect)) << "the rail crosses " << name;
        platform::Transform* plate = g.M()->controls().topPlate;

        // A whole swing there and back, a pizza hanging all along.
        for (int f = 0; f < 3 * 60; ++f) {
            std::vector<platform::MeshRenderer*> parts;
            plate->gameObject().GetComponentsInChildren(parts);
            // Makes sure that a pizza is among the parts; an empty or shorter list would pass the
            // checks below without testing it.
            ASSERT_GT(parts.size(), 3u) << "the plate, its rod and a pizza";
            for (const platform::MeshRenderer* part : parts) {
                const platform::Rect box = ScreenBox(g.tw.world, part->gameObject());
                for (const auto& [name, rect] : hud)
                    ASSERT_FALSE(Meet(box, rect))
                        << part->gameObject().name << " crosses " << name << " in frame " << f;
            }
            g.tw.Step();
        }
    }
}

TEST(StackingActivity, TheSameSeedGivesTheSameStack) {
    auto run = [](uint64_t seed) {
        StackingGame g("StackingActivity", seed);
        // The world and the bot get the same seed, so the whole run hangs on one number.
        StackingBot bot(seed);
        // Stops after 3600 frames, a minute of play, if the bot never ends the game.
        for (int f = 0; f < 60 * 60 && !g.M()->gameFinished; ++f) {
            // The bot acts before the step, so its input belongs to the frame about to run.
            bot.BeforeFrame(g.tw.world);
            g.tw.Step();
        }
        g.tw.StepSeconds(2.0);
        std::vector<float> poses;
        for (auto& p : g.M()->stackItems) {
            const platform::Vector3 at = p->transform().position();
            // Three numbers for each pizza, in the order of dropping: x, y and rotation.
            poses.insert(poses.end(), {at.x, at.y, p->GetComponent<platform::Rigidbody2D>()->rotation()});
        }
        return poses;
    };
    const std::vector<float> first = run(21);
    // Two empty lists would be equal as well, so at least one pizza must have dropped.
    ASSERT_FALSE(first.empty());
    // Compared without tolerance: the number of pizzas and each float must match, so any chance or
    // clock time that slips into the simulation shows up here.
    EXPECT_EQ(run(21), first);
}

}  // namespace
