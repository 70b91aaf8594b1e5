// The main scene's interface driven through its authored layout: level bar, money texts, multiplier
// bands, next-food fill, the win timeline, payouts and their continuations, the reward offer, settings,
// music, click feedback, outside links and the links file; saturating payouts; settings that survive
// a restart or a quit with the panel open.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/audio/AudioSystem.h"
#include "game/flow/GameManager.h"
#include "game/save/AccessSettings.h"
#include "game/save/DataManager.h"
#include "game/save/GameSaver.h"
#include "game/scenes/MainSceneUi.h"
#include "game/ui/MultiplierBands.h"
#include "game/ui/NeedleSpinner.h"
#include "game/ui/Rewards.h"
#include "game/ui/UIManager.h"
#include "support/FakeAds.h"
#include "support/TestWorld.h"

namespace snackline {
namespace {

using platform::GameObject;
using platform::World;
using testing_support::TestWorld;

using testing_support::FakeAds;

// Builds the small catalogue the expectations below lean on: five foods "food0" to "food4", two
// hands at three videos each and three pans at two. Changing a count or a name here moves results
// elsewhere, such as "food1" for DONUT or the offer of pan 1 or 2 once pan 0 is owned.
std::shared_ptr<InGameData> SmallCatalogue() {
    auto data = std::make_shared<InGameData>();
    for (int i = 0; i < 5; ++i) {
        Level level;
        // The one layout of each level is a bare object, so a level can start without any content
        // to load.
        level.allLevels.push_back(
            {"empty", [](World& w, platform::Transform* parent) { return w.CreateObject("Layout", parent); }});
        data->levelsData.push_back(level);
        InGameItem item;
        // Item i carries the enum value i, so the number in a sprite name tells which ItemType was
        // looked up.
        item.itemType = static_cast<ItemType>(i);
        item.generalRender = {"food" + std::to_string(i)};
        data->InGameItems.push_back(item);
    }
    for (int i = 0; i < 2; ++i) {
        InGameHand hand;
        // Hands ask for three videos and pans for two, so the watched count a claim leaves behind
        // also shows which kind was unlocked.
        hand.unlockingVideos = 3;
        hand.shopRender = {"hand" + std::to_string(i)};
        data->inGameHands.push_back(hand);
    }
    for (int i = 0; i < 3; ++i) {
        InGameHand pan;
        pan.unlockingVideos = 2;
        pan.shopRender = {"pan" + std::to_string(i)};
        data->inGamePans.push_back(pan);
    }
    return data;
}

// Makes a silent clip of 4410 zero samples. The tests look at the name, which the backend records
// when the clip is played.
platform::ClipRef Clip(const std::string& name) {
    return std::make_shared<platform::AudioClip>(name, std::vector<int16_t>(4410));
}

// Each test gets its own data directory and a freshly built scene. The raw pointers below belong
// to the world that Build() filled last, and Build() sets them again for a restarted one.
class UIManagerTest : public testing::Test {
protected:
    // `tw` and `world` name the first world; after Restart() the scene lives in `restarted`.
    std::unique_ptr<TestWorld> first = std::make_unique<TestWorld>();
    std::unique_ptr<TestWorld> restarted;
    // Bound to the first world object itself, not to the pointer that owns it. After Restart()
    // that object is gone, so tests then go through `*restarted`, and leave Find, Shown, Tap and
    // SoundsOn, which use `tw` or `world`, alone. rec(), `ui`, `gm`, `ads` and SaveFileExists()
    // follow the new world.
    TestWorld& tw = *first;
    World& world = tw.world;
    // Kept across Restart(), which is how a second world finds what the first one saved.
    std::filesystem::path dir;
    DataManager* data = nullptr;
    AudioSystem* audio = nullptr;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    FakeAds* ads = nullptr;

    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array, not a
        // string literal. The unique name keeps tests that run side by side away from each other's
        // save files.
        char pattern[] = "/tmp/snackline-ui-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        Build(tw);
    }
    // The app ends without a quit (as when it is killed) and starts again on the same data directory.
    void Restart() {
        // The first world is torn down before the second is built, so the two are not alive over
        // the same directory at once.
        first.reset();
        restarted = std::make_unique<TestWorld>();
        Build(*restarted);
    }
    // The start-up services and the main scene, started by one frame.
    void Build(TestWorld& t) {
        // Hides the member of the same name on purpose: everything below must go into the world
        // passed in, which is the restarted one on a second build.
        World& world = t.world;
        // Set before the services are created, so that a record read from the persistent path
        // comes from the test's own directory.
        world.device.SetPersistentDataPath(dir);
        // The scenes have empty builders. Loading one changes the active scene's name, which is
        // what the tests check, and builds nothing.
        for (const char* name : {"Main", "Shop", "StackingActivity"}) world.RegisterScene(name, [](World&) {});
        const auto catalogue = SmallCatalogue();

        world.BeginBuild();
        world.BuildPersistent([&](World& services) { BuildServices(services, catalogue); });
        gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
        // Ten levels per food gives the percentages their easy numbers: level 13 is three levels
        // into its block, so 30%.
        gm->newItemAfterEveryNLevels = 10;
        gm->levelParent = world.CreateObject("LevelParent");
        // Needs the game manager created above, and the runner's over-head canvas, which is handed
        // in because the interface shows and hides it without owning it.
        ui = BuildMainSceneUi(world, gm, world.CreateObject("PlayerOverheadCanvas"), dir.string());
        world.EndBuild();
        t.Step();  // Start: the game manager sets up the interface, the ads manager attaches its source
        ASSERT_NE(ads, nullptr);
    }
    // The long-lived services as the start-up step builds them, with clips named as the clip table names
    // them and ads the test controls.
    void BuildServices(World& world, const std::shared_ptr<InGameData>& catalogue) {
        data = world.CreateObject("DataManager")->AddComponent<DataManager>();
        data->dataSO = catalogue;
        GameObject* speakers = world.CreateObject("AudioSystem");
        // The table below pairs each source field with the name of the object that will hold it.
        // The backend reports a sound under that object name, so SoundsOn("uiSource") works only
        // while the two agree.
        audio = speakers->AddComponent<AudioSystem>();
        using Player = platform::AudioSource* AudioSystem::*;
        const std::pair<Player, const char*> players[] = {{&AudioSystem::musicSource, "musicSource"},
                                                          {&AudioSystem::sfxSource, "sfxSource"},
                                                          {&AudioSystem::voSource, "voSource"},
                                                          {&AudioSystem::soundSource, "soundSource"},
                                                          {&AudioSystem::uiSource, "uiSource"}};
        for (const auto& [slot, name] : players)
            audio->*slot = world.CreateObject(name, &speakers->transform())->AddComponent<platform::AudioSource>();
        audio->titleClip = Clip("titleClip");
        audio->gamePlayClip = Clip("gamePlayClip");
        audio->winClip = Clip("winClip");
        audio->coinClip = Clip("coinClip");
        audio->buttonClick = Clip("buttonClick");
        world.CreateObject("VibrationSystem")->AddComponent<VibrationSystem>();
        auto* adsManager = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
        adsManager->accountName = AdsManager::Account::GooglePlay;
        // Runs when the ads manager attaches its source, in the first frame after the build. It is
        // how the fixture gets hold of the fake, and it runs again for a restarted world,
        // replacing `ads`.
        adsManager->providerFactories.push_back([this](AdsManager& m) -> IAdsProvider* {
            ads = m.gameObject().AddComponent<FakeAds>();
            return ads;
        });
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The live record, by reference: tests write straight into it, which changes what the
    // interface reads but saves nothing to disk.
    GameData& rec() { return data->gameDta; }
    GameObject* Find(const std::string& name) { return world.FindObject(name); }
    bool Shown(const std::string& name) const { return tw.Shown(name); }
    void Tap(const std::string& name) { tw.TapObject(name); }
    // The presence of this file is the tests' evidence that a save took place, since every test
    // begins with an empty directory.
    bool SaveFileExists() const { return std::filesystem::exists(dir / "userData.save"); }
    // Turns the needle by hand. Tests follow it with UpdateClaimCoins() to get the multiplier and
    // the claim text for the new angle.
    void SetNeedle(float z) { ui->controls().spinner->SetLocalEulerAngles({0.0f, 0.0f, z}); }
    // Counts the sounds this player started since `played` was last cleared, so a test that wants
    // the effect of one tap clears the list first.
    int SoundsOn(const std::string& player) const {
        int n = 0;
        for (const auto& p : tw.backend.played) n += p.player == player;
        return n;
    }
    int SoftHaptics() const {
        int n = 0;
        for (auto h : tw.backend.haptics) n += h == platform::HapticPreset::SoftImpact;
        return n;
    }
};

// The over-head canvas is in the list because it belongs to a run: it comes on with the game panel
// when START is tapped.
TEST_F(UIManagerTest, StartsOnTheStartPanelWithEveryOtherPanelHidden) {
    EXPECT_TRUE(Shown("StartPanel"));
    for (const char* hidden : {"GamePanel", "WinPanel", "SettingsPanel", "RewardPanel", "WatchVideoConfirmationPanel",
                               "LoadingAdPanel", "PlayerOverheadCanvas"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    Tap("StartButton");
    EXPECT_FALSE(Shown("StartPanel"));
    EXPECT_TRUE(Shown("GamePanel"));
    EXPECT_TRUE(Shown("PlayerOverheadCanvas"));
    EXPECT_EQ(gm->currentGameState, GameState::PLAY);
}

// The bar shows ((level - 1) % 10 + 1) / 10, so a multiple of ten is a full bar and not an empty
// one: level 10 gives 1.0, level 11 starts the next block at 0.1.
TEST_F(UIManagerTest, LevelBarCountsBlocksOfTenLevels) {
    const std::map<int, float> cases = {{1, 0.1f}, {9, 0.9f}, {10, 1.0f}, {11, 0.1f}, {20, 1.0f}, {21, 0.1f}};
    for (const auto& [level, fill] : cases) {
        rec().level = level;
        // The panel is filled from the record on this call, so it can be checked without stepping
        // a frame.
        ui->SetStartPanel();
        EXPECT_FLOAT_EQ(ui->controls().levelBarFill->fillAmount, fill) << "level " << level;
        EXPECT_EQ(ui->controls().startPanelCurrentLevelNo->text, std::to_string(level));
    }
    // The left picture is the food being sold now and the right one the food to come. DONUT is
    // item 1 and HOTDOG item 2 in the catalogue, hence "food1" and "food2".
    rec().currentOngoingItem = ItemType::DONUT;
    rec().nextItemToGo = ItemType::HOTDOG;
    ui->SetStartPanel();
    EXPECT_EQ(ui->controls().levelBarLeftRender->sprite.name, "food1");
    EXPECT_EQ(ui->controls().levelBarRightRender->sprite.name, "food2");
}

// The leading space is part of the format. Each change replaces the text before it: the sale of 4
// leaves " +4" where " +5" stood, without adding the two.
TEST_F(UIManagerTest, MoneyChangesShowSignedTextsAndPlayTheirStates) {
    gm->MoneyIncreased(5);
    gm->MoneyDecreased(3);
    EXPECT_EQ(ui->controls().plusDollar_txt->text, " +5");
    EXPECT_EQ(ui->controls().minusDollar_txt->text, " -3");
    gm->AddCoinsDuringLevel(4);  // a sale: the coin burst too
    EXPECT_EQ(ui->controls().plusDollar_txt->text, " +4");
    // Each state played is one the layout authored under that name.
    const std::pair<GameObject*, std::string> played[] = {
        {&ui->controls().plusDollar_txt->gameObject(), "UIPlusDollar"},
        {&ui->controls().minusDollar_txt->gameObject(), "UIMinusDollar"},
        {ui->controls().coinsSpreadAnimation, "CoinsAnimation2"}};
    for (const auto& [object, state] : played) {
        const auto* animator = object->GetComponent<platform::Animator>();
        EXPECT_EQ(animator->currentState(), state) << object->name;
        // Being in a state does not prove that the layout defines it, so the name is also looked
        // up among the authored states.
        EXPECT_EQ(animator->states.count(state), 1u) << object->name;
    }
}

// The game manager and the runner's over-head display are not the interface's own objects: when they
// go first, the controls that reach them do nothing to them instead of touching freed memory.
TEST_F(UIManagerTest, ControlsOutliveTheGameManagerAndTheRunnerDisplay) {
    world.Destroy(&gm->gameObject());
    world.Destroy(Find("PlayerOverheadCanvas"));
    // Lets a frame pass so the destroyed objects are really gone before any control is pressed.
    // The assertion after it confirms that for the canvas.
    tw.Step();
    ASSERT_EQ(Find("PlayerOverheadCanvas"), nullptr);
    ui->SetUI();
    Tap("StartButton");
    EXPECT_TRUE(Shown("GamePanel"));
    // A payout at level 4 can lead to a reward offer, as ContinuationTest shows. Here the game
    // manager is gone, so the same path has to end with the win panel closed and nothing offered.
    rec().level = 4;
    // Opened directly, because the usual way in, LevelComplete(), belongs to the destroyed game
    // manager.
    ui->controls().winPanel->SetActive(true);
    Tap("GetButton");
    tw.StepSeconds(1.3);
    EXPECT_FALSE(Shown("WinPanel"));
    EXPECT_FALSE(Shown("RewardPanel")) << "no catalogue to offer from";
}

// Angles inside a band set the multiplier and angles between bands leave it alone. At 320 the
// needle pays x4, so 40 coins read "160". At 69.5 the planted 7 stays and the text reads "280".
// Straight up, 0 is a seam too, although 10 and 350 on either side of it both pay x5.
TEST_F(UIManagerTest, MultiplierFollowsTheNeedleAndKeepsItsValueOnTheSeams) {
    constexpr int kPrevious = 0;
    const std::vector<std::pair<float, int>> cases = {
        {80, 2},  {69.5f, kPrevious}, {50, 3},  {10, 5},         {14, kPrevious}, {350, 5}, {339.5f, kPrevious},
        {320, 4}, {300, 3},           {280, 2}, {30, kPrevious}, {0, kPrevious}};
    rec().currentLevelCoins = 40;
    for (const auto& [angle, expected] : cases) {
        ui->multiplier = 7;  // a value no band gives, so "kept" is visible
        SetNeedle(angle);
        // The text is rewritten on a seam as well, from the kept multiplier, so the amount on the
        // button and `multiplier` agree at every angle tested.
        ui->UpdateClaimCoins();
        const int want = expected == kPrevious ? 7 : expected;
        EXPECT_EQ(ui->multiplier, want) << angle << " degrees";
        EXPECT_EQ(ui->controls().claim5xValue->text, std::to_string(40 * want)) << angle << " degrees";
    }
}

// The dial as drawn: its slices are layers of clockwise-from-top radial fills in sibling order, so the
// colour at a clockwise angle is that of the last layer reaching past it.
platform::Color DialColourAt(GameObject& winPanel, float clockwise) {
    // Stays fully transparent when no slice reaches the angle, which makes a hole in the dial
    // differ from every opaque slice.
    platform::Color colour{0, 0, 0, 0};
    for (int i = 0; i < winPanel.transform().childCount(); ++i) {
        GameObject& child = winPanel.transform().GetChild(i)->gameObject();
        auto* image = child.GetComponent<platform::Image>();
        // The assignment is repeated instead of stopping at the first match, because later
        // siblings are drawn on top. With slices filled to 1.0 and then 0.25, an angle of 80 takes
        // the second colour (80 < 90) and an angle of 100 keeps the first. Angles must lie below
        // 360, as even a full slice does not reach 360 itself.
        if (child.name == "DialSector" && image && clockwise < image->fillAmount * 360.0f) colour = image->color;
    }
    return colour;
}

platform::Vector2 CentreOf(const GameObject& go) {
    return go.GetComponent<platform::RectTransform>()->ScreenRect().center();
}

// Everything the dial draws but the needle: each slice's colour and reach, each label's text and place.
std::string DialDrawing(GameObject& panel) {
    std::string out;
    for (int i = 0; i < panel.transform().childCount(); ++i) {
        GameObject& child = panel.transform().GetChild(i)->gameObject();
        if (child.name == "DialSector") {
            const auto* image = child.GetComponent<platform::Image>();
            // Written out in sibling order, so a slice that changes colour, reach or place in the
            // stack changes the string. std::to_string keeps six decimals, and smaller differences
            // do not count.
            out += std::to_string(image->color.r) + "," + std::to_string(image->color.g) + "," +
                   std::to_string(image->color.b) + "@" + std::to_string(image->fillAmount) + " ";
        } else if (child.name == "DialLabel") {
            const platform::Vector2 at = CentreOf(child);
            out += child.GetComponent<platform::Text>()->text + "@" + std::to_string(at.x) + "," +
                   std::to_string(at.y) + " ";
        }
    }
    return out;
}

// The clockwise angle from straight up (degrees) of a point seen from the dial's hub.
float ClockwiseFromHub(GameObject& panel, platform::Vector2 p) {
    const platform::Vector2 hub = CentreOf(panel.transform().Find("DialHub")->gameObject());
    // Screen y grows downward, so hub.y - p.y is the height above the hub. Giving atan2 the
    // sideways part first makes straight up 0 and clockwise positive: a point to the right gives
    // 90, and one to the left gives -90, which the next line turns into 270.
    const float a = std::atan2(p.x - hub.x, hub.y - p.y) * 180.0f / 3.14159265f;
    return a < 0.0f ? a + 360.0f : a;
}

// Looks through the object and everything below it, depth first, for a text that matches exactly.
// "×3" inside a longer text would not count.
bool HasText(GameObject& root, const std::string& text) {
    if (auto* t = root.GetComponent<platform::Text>(); t && t->text == text) return true;
    for (int i = 0; i < root.transform().childCount(); ++i)
        if (HasText(root.transform().GetChild(i)->gameObject(), text)) return true;
    return false;
}

TEST_F(UIManagerTest, TheDialDrawsEachSliceOnceForAllAndNeverContradictsTheClaimButton) {
    rec().currentLevelCoins = 40;
    gm->LevelComplete();
    // Without an interstitial the win panel appears 2.2 s after completion, so by now the needle
    // has begun to swing.
    tw.StepSeconds(2.3);
    ASSERT_TRUE(ui->controls().spinnerMotion->isPlaying());
    GameObject& panel = *ui->controls().winPanel;
    // Each label names the band it stands on; the gaps between bands carry none.
    int labels = 0;
    for (int i = 0; i < panel.transform().childCount(); ++i) {
        GameObject& child = panel.transform().GetChild(i)->gameObject();
        if (child.name != "DialLabel") continue;
        ++labels;
        // The needle's z angle runs counter-clockwise while the label's was measured clockwise,
        // hence the subtraction: a label 35 degrees to the right of the top stands at z 325, in
        // the x4 band.
        const float z = 360.0f - ClockwiseFromHub(panel, CentreOf(child));
        // Compared with BandMultiplier(), so a band that is moved without its label fails here.
        EXPECT_EQ(child.GetComponent<platform::Text>()->text, "\u00D7" + std::to_string(BandMultiplier(z)))
            << "label at needle angle " << z;
    }
    EXPECT_EQ(labels, 6) << "x2, x3 and x4 on the right, x5 at the top, x3 and x2 on the left";
    // Needle angles well inside a band of each multiplier, and inside the wide gap left of the top.
    const std::map<int, float> bandCentre = {{2, 80.0f}, {3, 57.0f}, {4, 325.0f}, {5, 350.0f}};
    // The needle at z 30 stands in the gap left of the top, which is 330 degrees clockwise. The
    // same 360 - z turns each band angle into a dial angle below.
    const platform::Color gap = DialColourAt(panel, 360.0f - 30.0f);
    for (const auto& [m, z] : bandCentre)
        EXPECT_FALSE(DialColourAt(panel, 360.0f - z) == gap) << "the gap looks as if it paid x" << m;

    // Taken once before the swing. Every frame must give the same string, which shows that the
    // dial is not redrawn to suit the needle.
    const std::string drawn = DialDrawing(panel);
    std::set<int> paid;
    bool inGap = false;
    for (int frame = 0; frame < 160; ++frame) {  // a whole back-and-forth swing (2.4 s) and more
        tw.Step();
        ASSERT_EQ(DialDrawing(panel), drawn) << "frame " << frame;
        const float z = ui->controls().spinner->localEulerAngles().z;
        const int m = ui->multiplier;
        // Checked before bandCentre.at(m) below, which throws for a multiplier that has no entry.
        ASSERT_TRUE(bandCentre.count(m)) << m;
        paid.insert(m);
        // The wrap matters at z 0, where 360 - z is 360: past the end of every slice, it would
        // read as no colour at all.
        const platform::Color under = DialColourAt(panel, std::fmod(360.0f - z, 360.0f));
        inGap = inGap || under == gap;
        // The gap colour is accepted beside the band's own because the multiplier is kept while
        // the needle crosses a gap, so there is no slice of that multiplier under it.
        EXPECT_TRUE(under == DialColourAt(panel, 360.0f - bandCentre.at(m)) || under == gap)
            << "needle at " << z << " degrees over a slice of another multiplier than the x" << m << " it pays";
        EXPECT_TRUE(HasText(ui->controls().claim5xButton->gameObject(), "\u00D7" + std::to_string(m)))
            << "the claim button does not name x" << m << " at " << z << " degrees";
    }
    // Shows that the loop really met all four multipliers. With the gap check after it, it keeps
    // the per-frame checks from passing on a needle that hardly moved.
    EXPECT_EQ(paid, (std::set<int>{2, 3, 4, 5}));
    EXPECT_TRUE(inGap);
}

// The share is the position in the block, with a full block at its end: 13 with a period of 10
// gives 3/10, and 20 with -10 gives 1.0 because the sign of the period is ignored. A period of 0
// has no block to divide by and is a case of its own.
TEST_F(UIManagerTest, NextFoodFillReachesTheShareOfTheBlock) {
    // A period of 0 never changes the food: an empty bar that says 0%. A negative period switches
    // at the multiples of its size, as the level advance does.
    const std::vector<std::tuple<int, int, float, std::string>> cases = {
        {10, 10, 1.0f, "100%"}, {13, 10, 0.3f, "30%"},  {13, 0, 0.0f, "0%"},
        {20, 0, 0.0f, "0%"},    {13, -10, 0.3f, "30%"}, {20, -10, 1.0f, "100%"}};
    for (const auto& [level, period, fill, text] : cases) {
        SCOPED_TRACE("level " + std::to_string(level) + ", period " + std::to_string(period));
        rec().level = level;
        gm->newItemAfterEveryNLevels = period;
        // Planted leftovers: the fill must start again from 0 and the text must be replaced,
        // whatever the last display showed.
        ui->controls().winRewardFill->fillAmount = 0.7f;  // what an earlier display left
        ui->controls().rewardPercent->text = "70%";
        ui->NextItemFill();
        EXPECT_FLOAT_EQ(ui->controls().winRewardFill->fillAmount, 0.0f);
        // The bar fills as an animation, so it reads 0 right after the call and reaches its share
        // within this time.
        tw.StepSeconds(0.6);
        EXPECT_FLOAT_EQ(ui->controls().winRewardFill->fillAmount, fill);
        EXPECT_EQ(ui->controls().rewardPercent->text, text);
    }
}

// One run of the win sequence: the advert situation going in, and when each step should first be
// seen coming out.
struct Timeline {
    const char* name;
    bool interstitial;
    double interstitialGone;  // seconds after completion when it can no longer show; negative: never
    // Seconds after completion; negative: never.
    double digits, advert, hudHidden, countdownGone, winPanel, getButton;
};

// googletest finds this overload by argument-dependent lookup and uses it to name the case in a
// failure message, where it would otherwise dump the bytes of the struct.
void PrintTo(const Timeline& t, std::ostream* os) {
    *os << t.name;
}

class WinTimelineTest : public UIManagerTest, public testing::WithParamInterface<Timeline> {};

TEST_P(WinTimelineTest, StepsAtTheirTimes) {
    const Timeline& want = GetParam();
    ads->interstitialReady = want.interstitial;
    rec().currentLevelCoins = 40;
    Tap("StartButton");
    // Read after the tap, so the frames spent starting the run do not count towards the measured
    // times.
    const double t0 = world.time.time;
    gm->LevelComplete();
    std::map<std::string, double> seen;
    // Keeps the first moment each thing was true and ignores later ones, so a panel that stays
    // open does not push its own time back.
    auto mark = [&](const std::string& what, bool now) {
        if (now && !seen.count(what)) seen[what] = world.time.time - t0;
    };
    // Also marked before the first step, because without an advert the game panel is hidden at the
    // moment of completion, at 0.0.
    mark("hudHidden", !Shown("GamePanel"));
    // Runs beyond the latest expected step, 8.6 s, so that a step marked as never has had time to
    // show up wrongly.
    while (world.time.time - t0 < 9.5) {
        // Withdrawn before the step, so the frame that follows already finds the advert gone.
        if (want.interstitialGone >= 0 && world.time.time - t0 >= want.interstitialGone) ads->interstitialReady = false;
        tw.Step();
        mark("digits", Shown("ThreeTwoOne") && ui->controls().three21TXT->text == "3");
        mark("advert", !ads->interstitialShownAt.empty());
        mark("hudHidden", !Shown("GamePanel"));
        // The loading panel is hidden at the start as well. Only after the digits have been seen
        // does its absence mean that the countdown is over.
        mark("countdownGone", seen.count("digits") && !Shown("LoadingAdPanel"));
        mark("winPanel", Shown("WinPanel"));
        mark("getButton", Shown("GetButton"));
    }
    const std::pair<std::string, double> expected[] = {
        {"digits", want.digits},       {"advert", want.advert},
        {"hudHidden", want.hudHidden}, {"countdownGone", want.countdownGone},
        {"winPanel", want.winPanel},   {"getButton", want.getButton}};
    for (const auto& [what, at] : expected) {
        if (at < 0) {
            EXPECT_EQ(seen.count(what), 0u) << what;
            continue;
        }
        ASSERT_EQ(seen.count(what), 1u) << what;
        // A step falls on a frame boundary, so it may be seen up to one frame away from its
        // nominal time. The small extra absorbs rounding in the summed clock.
        EXPECT_NEAR(seen[what], at, tw.dt + 1e-6) << what;
    }
    EXPECT_EQ(ui->controls().getCoinsValue->text, "40");
    EXPECT_TRUE(ui->controls().spinnerMotion->isPlaying());
}

// The last two cases differ in when the game panel goes: at once if no advert was ready at
// completion, but at 2.2 s, together with the win panel, if one was ready and then vanished. From
// the win panel on they agree.
INSTANTIATE_TEST_SUITE_P(UIManager, WinTimelineTest,
                         testing::Values(Timeline{"WithInterstitial", true, -1, 2.2, 4.4, 4.4, 4.0, 6.6, 8.6},
                                         Timeline{"WithoutAdvert", false, -1, -1, -1, 0.0, -1, 2.2, 4.2},
                                         // Gone before the countdown would start: no countdown to nothing.
                                         Timeline{"InterstitialGoneMeanwhile", true, 1.0, -1, -1, 2.2, -1, 2.2, 4.2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A record at the end of a level and where the payout should lead from it.
struct Continuation {
    int level;
    std::vector<int32_t> unlockedHands, unlockedPans;
    std::string scene;  // empty: the reward panel offers a pan
};

void PrintTo(const Continuation& c, std::ostream* os) {
    *os << "level " << c.level;
}

class ContinuationTest : public UIManagerTest, public testing::WithParamInterface<Continuation> {};

// The payout has two stages. The record is credited and the buttons are locked on the tap itself,
// then the counter runs for a second, and only after that does the game move on.
TEST_P(ContinuationTest, PayoutThenTheLevelDecidesWhatFollows) {
    const Continuation& c = GetParam();
    rec().level = c.level;
    rec().unlockedHands = c.unlockedHands;
    rec().unlockedPans = c.unlockedPans;
    rec().currentLevelCoins = 40;
    const int coins = rec().coins;
    // Opens the win panel without the timeline, so the GET button can be tapped at once and the
    // times below count from the payout.
    ui->controls().winPanel->SetActive(true);
    Tap("GetButton");
    EXPECT_EQ(rec().coins, coins + 40);
    // Both ways of being paid are locked by the first tap, so one level cannot pay twice.
    EXPECT_FALSE(ui->controls().getButton->interactable);
    EXPECT_FALSE(ui->controls().claim5xButton->interactable);
    EXPECT_EQ(tw.CountEvents("coins"), 1);
    // At one second the counter has arrived but the panel is still up; 0.3 s later it must have
    // given way. The two steps together pin the continuation between 1.0 and 1.3 s.
    tw.StepSeconds(1.0);
    EXPECT_EQ(ui->controls().coinsValue_txt->text, std::to_string(coins + 40));
    EXPECT_TRUE(Shown("WinPanel"));
    tw.StepSeconds(0.3);
    if (c.scene.empty()) {
        EXPECT_FALSE(Shown("WinPanel"));
        EXPECT_TRUE(Shown("RewardPanel"));
        ASSERT_TRUE(ui->rewardOffer.has_value());
        const auto [kind, index] = *ui->rewardOffer;
        EXPECT_EQ(kind, GearKind::PAN);
        // Pan 0 is owned and both hands are too, so the draw is between pans 1 and 2 and either is
        // right.
        EXPECT_TRUE(index == 1 || index == 2) << index;
        EXPECT_EQ(ui->controls().rewardRender->sprite.name, "pan" + std::to_string(index));
        // While the offer is open the level is not yet advanced and nothing is saved. Both happen
        // once the offer is settled, as the claimed-reward tests show for the level.
        EXPECT_EQ(rec().level, c.level);
        EXPECT_FALSE(SaveFileExists());
    } else {
        // With no offer, the move to the next scene, the level advance and the save have all
        // happened by now.
        EXPECT_EQ(world.activeScene().name, c.scene);
        EXPECT_EQ(rec().level, c.level + 1);
        EXPECT_EQ(rec().coins, coins + 40);
        EXPECT_TRUE(SaveFileExists());
    }
}

// Level 7 goes to the stacking scene. Levels 1 and 9 go straight on, though gear is still locked.
// Level 2 goes on with a hand still to be had, while level 4, with both hands owned and two pans
// locked, gets the offer.
INSTANTIATE_TEST_SUITE_P(UIManager, ContinuationTest,
                         testing::Values(Continuation{1, {0}, {0}, "Main"}, Continuation{9, {0}, {0}, "Main"},
                                         Continuation{7, {0}, {0}, "StackingActivity"},
                                         Continuation{2, {0}, {0, 1, 2}, "Main"},  // a hand still locked
                                         Continuation{4, {0, 1}, {0}, ""}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// At 350 degrees the needle pays x5, so 40 coins become 200. They are credited when the video
// finishes: the tap on YES leaves the coins as they were.
TEST_F(UIManagerTest, WatchedVideoPaysTheLevelCoinsTimesTheMultiplier) {
    ads->rewardReady = true;
    rec().level = 1;
    rec().currentLevelCoins = 40;
    const int coins = rec().coins;
    ui->controls().winPanel->SetActive(true);
    SetNeedle(350);
    ui->UpdateClaimCoins();
    EXPECT_EQ(ui->controls().claim5xValue->text, "200");
    Tap("ClaimButton");
    EXPECT_TRUE(Shown("WatchVideoConfirmationPanel"));
    Tap("YesButton");
    ASSERT_TRUE(ads->videoPending());
    EXPECT_EQ(rec().coins, coins);
    ads->FinishVideo();
    EXPECT_EQ(rec().coins, coins + 200);
    EXPECT_FALSE(Shown("WatchVideoConfirmationPanel"));
}

TEST_F(UIManagerTest, DecliningTheVideoLeavesTheNeedleWhereItStopped) {
    ads->rewardReady = true;
    rec().level = 1;
    rec().currentLevelCoins = 40;
    const int coins = rec().coins;
    gm->LevelComplete();
    // Well after the win panel has come up at 2.2 s, so the needle is in mid-swing.
    tw.StepSeconds(2.9);
    const float before = ui->controls().spinner->localEulerAngles().z;
    tw.Step();
    // Two readings one frame apart must differ. Otherwise the equality checked after the second of
    // waiting would also hold for a needle that had never moved.
    ASSERT_NE(ui->controls().spinner->localEulerAngles().z, before) << "the needle should be swinging";
    Tap("ClaimButton");
    const float stopped = ui->controls().spinner->localEulerAngles().z;
    const int multiplier = ui->multiplier;
    Tap("NoButton");
    EXPECT_FALSE(Shown("WatchVideoConfirmationPanel"));
    tw.StepSeconds(1.0);
    // Declining does not set the needle going again, so a player cannot say no and wait for a
    // better band. The second claim pays the multiplier of the first stop.
    EXPECT_EQ(ui->controls().spinner->localEulerAngles().z, stopped);
    EXPECT_EQ(ui->multiplier, multiplier);
    Tap("ClaimButton");
    Tap("YesButton");
    ads->FinishVideo();
    EXPECT_EQ(rec().coins, coins + 40 * multiplier);
}

// The claim button's multiplier and amount as drawn now ("×3" and "120" give {3, 120}).
std::pair<int, int> ShownClaim(const UIManager& ui) {
    const std::string times = "\u00D7";
    const std::string& m = ui.controls().claimMultiplierValue->text;
    // rfind with position 0 is a starts-with test. A text without the sign gives {0, 0} and does
    // not reach std::stoi, which throws on text that is not a number. The sign takes more than one
    // byte in UTF-8, hence times.size() below.
    if (m.rfind(times, 0) != 0) return {0, 0};
    return {std::stoi(m.substr(times.size())), std::stoi(ui.controls().claim5xValue->text)};
}

TEST_F(UIManagerTest, AVideoPaysWhatTheClaimButtonShowedInWhicheverFrameItWasPressed) {
    // A press in every frame of a whole back-and-forth swing (2.4 s), each on a fresh win panel; every
    // other press declines the video first and claims again later.
    constexpr int kSwingFrames = 144;
    std::set<int> multipliers;
    // Presses at frames 0 to 148: the 144 frames of one full swing at 60 frames a second, and four
    // more to cover the turn into the next.
    for (int k = 0; k <= kSwingFrames + 4; ++k) {
        SCOPED_TRACE("pressed " + std::to_string(k) + " frames into the swing");
        // Restart() builds the new world before it lets go of an earlier restarted one. Releasing
        // that one here first keeps two worlds from sharing the directory.
        restarted.reset();
        Restart();
        TestWorld& t = *restarted;
        ads->rewardReady = true;
        // A payout at level 1 goes straight to the next level, so no reward panel gets in the way.
        rec().level = 1;
        rec().currentLevelCoins = 37;
        // Read anew each round, since the restarted record may carry coins from the rounds before.
        const int coins = rec().coins;
        gm->LevelComplete();
        while (!t.Shown("WinPanel")) t.Step();
        t.Step(k);
        const platform::Vector2 claim = CentreOf(ui->controls().claim5xButton->gameObject());
        t.backend.Pointer(platform::PointerAction::Down, claim);
        // Down and up are sent in separate frames, as a real press is. The needle moves on between
        // them, so what counts is the frame drawn last before the release, not the one in which
        // the finger landed.
        t.Step();
        const std::pair<int, int> shown = ShownClaim(*ui);  // the last frame drawn before the click
        // Checks the two texts against each other before they serve as the reference: with x3 the
        // amount must read 111.
        ASSERT_EQ(shown.second, 37 * shown.first);
        multipliers.insert(shown.first);
        t.backend.Pointer(platform::PointerAction::Up, claim);
        t.Step();
        ASSERT_TRUE(t.Shown("WatchVideoConfirmationPanel"));
        EXPECT_EQ(ShownClaim(*ui), shown) << "the click stops the needle where the button showed";
        // The question repeats the stopped offer. For x3 on 37 coins it reads "WATCH A VIDEO FOR
        // 3× = 111 COINS?".
        EXPECT_EQ(ui->controls().videoQuestionText->text, "WATCH A VIDEO FOR " + std::to_string(shown.first) +
                                                              "\u00D7 = " + std::to_string(shown.second) + " COINS?");
        // Odd presses take the detour through NO. The half second gives a needle that wrongly
        // swung on time to leave its place.
        if (k % 2 == 1) {
            t.TapObject("NoButton");
            t.StepSeconds(0.5);
            EXPECT_EQ(ShownClaim(*ui), shown) << "declined, the claim waits as it was";
            t.TapObject("ClaimButton");
        }
        t.TapObject("YesButton");
        ads->FinishVideo();
        EXPECT_EQ(rec().coins, coins + shown.second);
    }
    // The presses must have landed in every band, or the sweep would prove less than it claims.
    EXPECT_EQ(multipliers, (std::set<int>{2, 3, 4, 5}));
}

// Wherever the needle points, its dots leave a gap across a pay label rather than cover its letters.
TEST_F(UIManagerTest, TheNeedleLeavesAGapAcrossThePayLabels) {
    gm->LevelComplete();
    while (!Shown("WinPanel")) tw.Step();
    GameObject& panel = *ui->controls().winPanel;
    platform::Transform* needle = panel.transform().Find("SpinnerNeedle");
    // The dots are children of the panel and not of the needle, so they do not turn with it by
    // themselves.
    const platform::Transform* dots = panel.transform().Find("NeedleDots");
    ASSERT_TRUE(needle && dots);
    std::vector<const platform::RectTransform*> labels;
    for (const platform::Transform* c : panel.transform().children())
        if (c->gameObject().name == "DialLabel")
            labels.push_back(c->gameObject().GetComponent<platform::RectTransform>());
    ASSERT_GE(labels.size(), 4u);
    int hidden = 0;
    // From the right end of the swing (270) over the top (0) to the left end (90).
    for (const float z : {270.0f, 280.0f, 300.0f, 330.0f, 0.0f, 30.0f, 60.0f, 80.0f, 90.0f}) {
        needle->SetLocalEulerAngles({0.0f, 0.0f, z});
        // A frame is needed after turning the needle for the dots to take their new places.
        tw.Step();
        for (int i = 0; i < dots->childCount(); ++i) {
            const GameObject& dot = dots->GetChild(i)->gameObject();
            // A dot that would fall on a label is switched off, so inactive dots are counted and
            // left out of the overlap check.
            if (!dot.activeSelf()) {
                ++hidden;
                continue;
            }
            const platform::Rect d = dot.GetComponent<platform::RectTransform>()->ScreenRect();
            for (const platform::RectTransform* l : labels) {
                const platform::Rect r = l->ScreenRect();
                // Two rectangles overlap when they do so in both directions. The comparisons are
                // strict, so a dot that merely touches a label's edge passes.
                EXPECT_FALSE(d.x < r.x + r.w && d.x + d.w > r.x && d.y < r.y + r.h && d.y + d.h > r.y)
                    << "a dot covers " << l->gameObject().GetComponent<platform::Text>()->text << " at z " << z;
            }
        }
    }
    // If no dot was ever hidden, the needle met no label and the checks above showed nothing.
    EXPECT_GT(hidden, 0) << "the needle crosses the labels somewhere";
}

TEST_F(UIManagerTest, TheWinPanelShowsItsTrueValuesFromTheFrameItAppears) {
    rec().level = 13;  // three levels into a block of ten: 30% of the way to the next food
    rec().currentLevelCoins = 40;
    gm->LevelComplete();
    while (!Shown("WinPanel")) tw.Step();
    EXPECT_EQ(ui->controls().getCoinsValue->text, "40");
    // The swing starts at the right end, in the x2 band, so 40 coins are offered as 80 from the
    // first frame.
    EXPECT_EQ(ShownClaim(*ui), (std::pair<int, int>{2, 80})) << "the needle rests at its right end, in x2";
    EXPECT_EQ(ui->controls().rewardPercent->text, "30%");
    EXPECT_FALSE(Shown("GetButton"));
    GameObject& panel = *ui->controls().winPanel;
    // Compares the x5 band, 10 degrees right of the top, with the gap 30 degrees to its left. A
    // dial still blank on this frame would give the same colour for both.
    EXPECT_FALSE(DialColourAt(panel, 10.0f) == DialColourAt(panel, 330.0f)) << "the dial is coloured";
    // The needle's dots lie along it (at its right end), not bunched on the hub.
    const platform::Transform* dots = panel.transform().Find("NeedleDots");
    ASSERT_NE(dots, nullptr);
    ASSERT_GT(dots->childCount(), 0);
    // The last dot is the outermost. Far to the right of the hub and level with it is where the
    // right end of the swing puts it.
    const platform::Vector2 tip = CentreOf(dots->GetChild(dots->childCount() - 1)->gameObject());
    const platform::Vector2 hub = CentreOf(panel.transform().Find("DialHub")->gameObject());
    EXPECT_GT(tip.x - hub.x, 200.0f);
    EXPECT_NEAR(tip.y, hub.y, 1.0f);
    // The bar fills while the text already says where it ends.
    for (int frame = 0; frame < 40; ++frame) {
        tw.Step();
        EXPECT_EQ(ui->controls().rewardPercent->text, "30%") << "frame " << frame;
    }
    // The 40 frames above are two thirds of a second, enough for the bar to finish at the 30% the
    // text has shown all along.
    EXPECT_FLOAT_EQ(ui->controls().winRewardFill->fillAmount, 0.3f);
}

// Payouts onto the counter as it stood: from, and the amounts paid at these seconds after the first.
struct Count {
    int from;
    std::vector<std::pair<double, int>> pays;
};

// The counter may neither step back nor pass the total credited so far. The cases cover a second
// payout while the first is still counting (100, 50 and 50 more after 0.4 s), a payout of nothing,
// and one that hits the ceiling: kMax - 10 plus 40 ends on kMax.
TEST_F(UIManagerTest, TheCoinCounterCountsOnlyUpAndEndsOnTheTotal) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const Count cases[] = {{291, {{0.0, 20}}},          {45, {{0.0, 84}}},        {0, {{0.0, 1}}},
                           {99, {{0.0, 901}}},          {kMax - 10, {{0.0, 40}}}, {100, {{0.0, 50}, {0.4, 50}}},
                           {7, {{0.0, 500}, {0.9, 3}}}, {12, {{0.0, 0}}}};
    for (const Count& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from));
        rec().coins = c.from;
        // The text is set along with the record, because the count sets out from the number on
        // display.
        ui->controls().coinsValue_txt->text = std::to_string(c.from);
        const double t0 = world.time.time;
        // Held in 64 bits so that the comparisons near the 32-bit limit cannot wrap.
        int64_t shown = c.from, last = c.from;
        size_t next = 0;
        while (world.time.time - t0 < 2.5) {
            // The tiny allowance keeps a payout from slipping a frame when the summed clock lands
            // just short of its time. `last` becomes the credited total, which is the upper bound
            // for every number shown afterwards.
            if (next < c.pays.size() && world.time.time - t0 >= c.pays[next].first - 1e-9)
                last = PayCoins(c.pays[next++].second, ui->controls().coinsValue_txt)->coins;
            tw.Step();
            const int64_t now = std::stoll(ui->controls().coinsValue_txt->text);
            ASSERT_GE(now, shown) << ui->controls().coinsValue_txt->text << " after " << shown;
            ASSERT_LE(now, last);
            shown = now;
            // Measured from the last payout, so a payout that arrives mid-count gets its own full
            // second and one frame.
            if (world.time.time - (t0 + c.pays.back().first) >= 1.0 + tw.dt) {
                ASSERT_EQ(now, last) << "a second after the last payout the count is over";
            }
        }
        EXPECT_EQ(ui->controls().coinsValue_txt->text, std::to_string(rec().coins));
    }
}

// The video buttons of the main scene when no video can be shown: the win panel's claim, the reward
// offer's claim, and YES once the video asked about has gone (closed early, or failed to open).
enum class VideoButton { WinClaim, RewardClaim, YesAfterTheVideoWent };

// One button and what should still be there after it finds no video.
struct NoVideoCase {
    const char* name;
    VideoButton button;
    const char* pressed;  // the button tapped
    const char* stays;    // the panel that stays open for another try
};

void PrintTo(const NoVideoCase& c, std::ostream* os) {
    *os << c.name;
}

// True when the two share some area. Edges that only touch do not count.
bool Overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class NoVideoTest : public UIManagerTest, public testing::WithParamInterface<NoVideoCase> {};

TEST_P(NoVideoTest, TheButtonSaysNoVideoForASecondAndAHalfAndStaysToPressAgain) {
    const NoVideoCase& c = GetParam();
    // Level 4 with both hands owned is the setting in which GET leads to a pan offer, which the
    // reward case needs. The other cases stay on the win panel.
    rec().level = 4;
    rec().unlockedHands = {0, 1};
    rec().currentLevelCoins = 40;
    gm->LevelComplete();
    // The GET button arrives 4.2 s after completion, so it can be tapped by now.
    tw.StepSeconds(4.5);
    ASSERT_TRUE(Shown("WinPanel"));
    if (c.button == VideoButton::RewardClaim) {
        Tap("GetButton");
        tw.StepSeconds(1.3);
        ASSERT_TRUE(Shown("RewardPanel"));
    }
    if (c.button == VideoButton::YesAfterTheVideoWent) {
        // There has to be a video when the question is asked, or the confirmation panel would not
        // open. It is withdrawn again just below, before YES is tapped.
        ads->rewardReady = true;
        Tap("ClaimButton");
        ASSERT_TRUE(Shown("WatchVideoConfirmationPanel"));
    }
    ads->rewardReady = false;
    const int coins = rec().coins;
    Tap(c.pressed);
    const double pressed = world.time.time;
    platform::Text* text = ui->controls().rewardNAImg->gameObject().GetComponentInChildren<platform::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "NO VIDEO AVAILABLE");
    const platform::Rect notice = ui->controls().rewardNAImg->GetComponent<platform::RectTransform>()->ScreenRect();
    EXPECT_FALSE(Overlap(notice, Find(c.pressed)->GetComponent<platform::RectTransform>()->ScreenRect()))
        << "the notice hides the button it answers";
    // Checked for all three buttons, since they share one notice, although only the YES case has
    // the question open at this point.
    const platform::Transform* card = ui->controls().watchVideoConfirmationPanel->transform().Find("Card");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(Overlap(notice, card->gameObject().GetComponent<platform::RectTransform>()->ScreenRect()))
        << "the notice hides the question";
    const float needle = ui->controls().spinner->localEulerAngles().z;
    // In full for more than a second and a half after fading in.
    while (world.time.time - pressed < 1.75) {
        tw.Step();
        // Skips the fade-in of 0.2 s. From there to 1.75 s after the press the notice must be
        // fully opaque, a little over the second and a half it promises.
        if (world.time.time - pressed < 0.2 + tw.dt) continue;
        ASSERT_FLOAT_EQ(ui->controls().rewardNAImg->color.a, 1.0f) << world.time.time - pressed << " s after the press";
        ASSERT_FLOAT_EQ(text->color.a, 1.0f) << world.time.time - pressed << " s after the press";
    }
    tw.StepSeconds(0.15);
    EXPECT_FLOAT_EQ(ui->controls().rewardNAImg->color.a, 0.0f) << "gone after its time";
    EXPECT_TRUE(Shown(c.stays));
    EXPECT_TRUE(Find(c.pressed)->GetComponent<platform::Button>()->interactable);
    EXPECT_EQ(rec().coins, coins);
    // Unlike a declined video, a claim that finds none does not stop the needle.
    if (c.button == VideoButton::WinClaim) {
        EXPECT_TRUE(ui->controls().spinnerMotion->isPlaying()) << "nothing was claimed: the needle swings on";
        EXPECT_NE(ui->controls().spinner->localEulerAngles().z, needle);
        EXPECT_FALSE(Shown("WatchVideoConfirmationPanel"));
    }
    // With a video again, the same button goes on to it.
    ads->rewardReady = true;
    Tap(c.pressed);
    // In the YES case the confirmation panel is still open and its own button has just been
    // tapped. The other two buttons have only brought up the question.
    if (c.button != VideoButton::YesAfterTheVideoWent) Tap("YesButton");
    EXPECT_TRUE(ads->videoPending());
}

INSTANTIATE_TEST_SUITE_P(UIManager, NoVideoTest,
                         testing::Values(NoVideoCase{"WinClaim", VideoButton::WinClaim, "ClaimButton", "WinPanel"},
                                         NoVideoCase{"RewardClaim", VideoButton::RewardClaim, "RewardClaimButton",
                                                     "RewardPanel"},
                                         NoVideoCase{"YesAfterTheVideoWent", VideoButton::YesAfterTheVideoWent,
                                                     "YesButton", "WatchVideoConfirmationPanel"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIManagerTest, ClaimedRewardUnlocksAndEquipsTheOfferedPan) {
    ads->rewardReady = true;
    rec().level = 4;
    // With both hands owned, pans are the only gear left to offer.
    rec().unlockedHands = {0, 1};
    ui->controls().winPanel->SetActive(true);
    Tap("GetButton");
    tw.StepSeconds(1.3);
    ASSERT_TRUE(Shown("RewardPanel"));
    ASSERT_TRUE(ui->rewardOffer.has_value());
    const int pan = ui->rewardOffer->index;
    Tap("RewardClaimButton");
    EXPECT_EQ(ui->controls().videoQuestionText->text, "WATCH A VIDEO TO UNLOCK THIS PAN?");
    Tap("YesButton");
    ads->FinishVideo();
    // The catalogue asks two videos for a pan. The single video watched here fills the count to
    // that full number, so the offer unlocks at once.
    EXPECT_EQ(rec().pansData[pan].watchedVideos, 2);
    EXPECT_EQ(rec().unlockedPans, (std::vector<int32_t>{0, pan}));
    EXPECT_EQ(rec().currentPanSelected, pan);
    // The scene is checked a frame after the video ends.
    tw.Step();
    EXPECT_EQ(world.activeScene().name, "Main");
    EXPECT_EQ(rec().level, 5);
}

TEST_F(UIManagerTest, ClaimedRewardUnlocksAndEquipsTheOfferedHand) {
    ads->rewardReady = true;
    rec().level = 6;
    // One hand and one pan are still locked, so both kinds are possible and the draw decides
    // between them.
    rec().unlockedHands = {0};
    rec().unlockedPans = {0, 1};
    // A seed whose first draw is odd: the offer is the hand (the pan otherwise).
    uint64_t seed = 0;
    // Tries seeds on a separate device until the first draw is odd, leaving the real one
    // untouched. The loop has no end condition of its own and leaves by the break.
    for (platform::Device probe(world);; ++seed) {
        probe.Seed(seed);
        if (probe.RandomRange(0, 10) % 2 == 1) break;
    }
    // The seed fits the first draw that follows it, so a new random draw added between here and
    // the offer would change which kind comes up. The assertion on HAND below catches that.
    world.device.Seed(seed);
    ui->controls().winPanel->SetActive(true);
    Tap("GetButton");
    tw.StepSeconds(1.3);
    ASSERT_TRUE(Shown("RewardPanel"));
    ASSERT_TRUE(ui->rewardOffer.has_value());
    ASSERT_EQ(ui->rewardOffer->kind, GearKind::HAND);
    EXPECT_EQ(ui->rewardOffer->index, 1) << "hand 1 is the only one still locked";
    EXPECT_EQ(ui->controls().rewardRender->sprite.name, "hand1");
    Tap("RewardClaimButton");
    EXPECT_EQ(ui->controls().videoQuestionText->text, "WATCH A VIDEO TO UNLOCK THIS HAND?");
    Tap("YesButton");
    ads->FinishVideo();
    // A hand asks for three videos, and here too one watched video fills the whole count.
    EXPECT_EQ(rec().handsData[1].watchedVideos, 3);
    EXPECT_EQ(rec().unlockedHands, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(rec().currentSelectedHand, 1);
    EXPECT_EQ(rec().unlockedPans, (std::vector<int32_t>{0, 1})) << "the pans are untouched";
    EXPECT_EQ(rec().level, 7);
    tw.Step();
    EXPECT_EQ(world.activeScene().name, "Main");
    // Reads the file back from disk, so it checks that the equipped hand was saved and not merely
    // set in memory.
    const LoadResult<GameData> saved = GameSaver::Load<GameData>(dir, "userData");
    ASSERT_EQ(saved.status, LoadStatus::Ok);
    EXPECT_EQ(saved.record->currentSelectedHand, 1);
}

TEST_F(UIManagerTest, PayoutsSaturateAtTheLargestCoinCount) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    ads->rewardReady = true;
    rec().level = 1;
    // 2147483637 plus 40 does not fit in 32 bits; the coins must stop at 2147483647.
    rec().coins = kMax - 10;
    rec().currentLevelCoins = 40;
    ui->controls().winPanel->SetActive(true);
    Tap("GetButton");
    EXPECT_EQ(rec().coins, kMax);
    tw.StepSeconds(1.0);
    EXPECT_EQ(ui->controls().coinsValue_txt->text, std::to_string(kMax));

    rec().coins = 5;
    // Five times this is well beyond 32 bits, so the product has to be held at the limit before it
    // is shown or paid.
    rec().currentLevelCoins = kMax / 2;
    // The first payout locked both buttons. They are released here for a second one on the same
    // panel.
    ui->controls().getButton->interactable = ui->controls().claim5xButton->interactable = true;
    SetNeedle(350);
    ui->UpdateClaimCoins();
    EXPECT_EQ(ui->controls().claim5xValue->text, std::to_string(kMax))
        << "five times the coins, held at the largest count";
    // Called directly, which skips the question and the video and leaves just the sum to test.
    ui->Reward5X();
    EXPECT_EQ(rec().coins, kMax);
}

// `duringRun` marks a button that sits on the game panel and needs a run in progress to be
// reachable.
struct Exit {
    std::string button, scene;
    bool duringRun;
};

void PrintTo(const Exit& e, std::ostream* os) {
    *os << e.button;
}

class ExitTest : public UIManagerTest, public testing::WithParamInterface<Exit> {};

TEST_P(ExitTest, LeavesTheSceneWithoutTouchingTheRecord) {
    const Exit& e = GetParam();
    if (e.duringRun) Tap("StartButton");
    // A full copy, taken after the run has started, so changes made by the start itself are not
    // blamed on the exit.
    const GameData before = rec();
    Tap(e.button);
    if (e.duringRun) Tap("HomeConfirmYes");  // leaving a run asks first
    EXPECT_EQ(world.activeScene().name, e.scene);
    EXPECT_EQ(rec(), before);
    EXPECT_FALSE(SaveFileExists());
}

INSTANTIATE_TEST_SUITE_P(UIManager, ExitTest,
                         testing::Values(Exit{"ShopButton", "Shop", false},
                                         Exit{"StackingButton", "StackingActivity", false},
                                         Exit{"HomeButton", "Main", true}),
                         [](const auto& info) { return info.param.button; });

// A toggle changes the record at once, but the file is written when the panel closes, so several
// changes cost one write.
TEST_F(UIManagerTest, ClosingSettingsSavesTheRecord) {
    Tap("SettingsButton");
    EXPECT_TRUE(Shown("SettingsPanel"));
    EXPECT_FALSE(Shown("StartPanel"));
    Tap("SoundToggle");
    EXPECT_FALSE(rec().sound);
    EXPECT_FALSE(SaveFileExists());
    Tap("SettingsCloseButton");
    EXPECT_TRUE(SaveFileExists());
    EXPECT_TRUE(Shown("StartPanel"));
    EXPECT_FALSE(Shown("SettingsPanel"));
}

TEST_F(UIManagerTest, SettingsChangedAndClosedSurviveARestart) {
    Tap("SettingsButton");
    Tap("MusicToggle");
    Tap("VibrationToggle");
    Tap("SettingsCloseButton");
    // The restart comes without a quit, so only the save made on closing can carry the settings
    // over. The toggles are read as well as the record, to show that the interface was set up from
    // it.
    Restart();
    EXPECT_FALSE(rec().music);
    EXPECT_TRUE(rec().sound);
    EXPECT_FALSE(rec().vibration);
    EXPECT_FALSE(ui->controls().musicToggle->isOn);
    EXPECT_TRUE(ui->controls().soundToggle->isOn);
    EXPECT_FALSE(ui->controls().vibrationToggle->isOn);
}

// The panel is never closed here, so the save must come from the quit itself.
TEST_F(UIManagerTest, QuittingWithTheSettingsPanelOpenKeepsTheChangedSettings) {
    Tap("SettingsButton");
    Tap("SoundToggle");
    ASSERT_FALSE(SaveFileExists());
    world.Quit();
    const LoadResult<GameData> saved = GameSaver::Load<GameData>(dir, "userData");
    ASSERT_EQ(saved.status, LoadStatus::Ok);
    EXPECT_FALSE(saved.record->sound);
    EXPECT_TRUE(saved.record->music);
}

TEST_F(UIManagerTest, QuittingWithNoSettingChangedWritesNothing) {
    Tap("SettingsButton");
    Tap("SoundToggle");
    // Two flips leave the record equal to what it was, so the quit has nothing to save and creates
    // no file.
    Tap("SoundToggle");  // back as it was
    world.Quit();
    EXPECT_FALSE(SaveFileExists());
}

TEST_F(UIManagerTest, MusicToggleStopsAndRestartsTheTitleMusic) {
    Tap("SettingsButton");
    Tap("MusicToggle");
    EXPECT_FALSE(rec().music);
    EXPECT_FALSE(audio->musicSource->isPlaying());
    // Cleared so that the list holds only what the second tap starts.
    tw.backend.played.clear();
    Tap("MusicToggle");
    EXPECT_TRUE(rec().music);
    ASSERT_EQ(tw.backend.played.size(), 1u);
    EXPECT_EQ(tw.backend.played[0].player, "musicSource");
    EXPECT_EQ(tw.backend.played[0].clip, "titleClip");
    EXPECT_TRUE(audio->musicSource->isPlaying());
    EXPECT_TRUE(audio->musicSource->loop);
    // No more than a frame into the clip: the title music starts over and does not resume from
    // where it stopped.
    EXPECT_LE(audio->musicSource->time(), tw.dt + 1e-6f);
}

TEST_F(UIManagerTest, ButtonClickSoundHonoursTheSoundSettingButAlwaysGivesTheHaptic) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        // Written straight into the record, so this covers the setting being looked up at the time
        // of the click.
        rec().sound = sound;
        tw.backend.played.clear();
        tw.backend.haptics.clear();
        Tap("SettingsButton");
        EXPECT_EQ(SoundsOn("uiSource"), sound ? 1 : 0);
        EXPECT_EQ(SoftHaptics(), 2);  // the click's own haptic and the handler's extra one
        // Back to the start panel, where the next round finds the settings button again.
        Tap("SettingsCloseButton");
    }
}

struct SettingsRow {
    // The name of the switch object. The row and its label are found by adding "Row" and "Label"
    // to it.
    std::string toggle;
};

void PrintTo(const SettingsRow& r, std::ostream* os) {
    *os << r.toggle;
}

class SettingsRowTest : public UIManagerTest, public testing::WithParamInterface<SettingsRow> {
protected:
    // What the row's switch changes, read back so that on and off can be told apart.
    std::string State(const std::string& toggle) {
        auto flag = [](bool on) { return std::string(on ? "on " : "off "); };
        // For music the state includes whether the source is really playing, so a switch that
        // changed the record without stopping the sound would be noticed.
        if (toggle == "MusicToggle") return flag(rec().music) + flag(audio->musicSource->isPlaying());
        if (toggle == "SoundToggle") return flag(rec().sound);
        if (toggle == "VibrationToggle") return flag(rec().vibration);
        // The access settings are found in their table by name. Next to the flag, the string holds
        // the text scale, the camera blend switch and the coin counter's x position, so effects on
        // the interface are compared as well as the stored value.
        for (const AccessSettingInfo& info : AccessSettingTable())
            if (toggle == std::string(info.name) + "-toggle")
                return flag(IsOn(world.device, info.setting)) + std::to_string(world.uiStyle.textScale) + " " +
                       flag(world.cameras.cutBlends) +
                       std::to_string(Find("CoinsValue")->GetComponent<platform::RectTransform>()->ScreenRect().x);
        ADD_FAILURE() << "no such row " << toggle;
        return "";
    }
    // Reports a missing object as a failure and returns an empty rectangle, so the test goes on
    // without following a null pointer.
    platform::Rect RectOf(const std::string& name) {
        GameObject* go = Find(name);
        if (!go) ADD_FAILURE() << name << " is not in the layout";
        return go ? go->GetComponent<platform::RectTransform>()->ScreenRect() : platform::Rect{};
    }
};

// Anywhere on a row, its label included, works the switch just as the switch does.
TEST_P(SettingsRowTest, ATapOnTheRowFlipsItsSwitch) {
    const std::string& name = GetParam().toggle;
    Tap("SettingsButton");
    const platform::Rect row = RectOf(name + "Row");
    const platform::Rect label = RectOf(name + "Label");
    const platform::Rect knob = RectOf(name);
    EXPECT_GE(row.h, 48.0f) << "a finger's width";
    // Four places across the row, each of which should count as exactly one press of the switch.
    const platform::Vector2 taps[] = {label.center(),
                                      {(label.x + label.w + knob.x) / 2, row.center().y},  // between the two
                                      {label.x + 20.0f, row.y + 2.0f},                     // the row's top edge
                                      knob.center()};
    platform::Toggle* toggle = Find(name)->GetComponent<platform::Toggle>();
    const bool wasOn = toggle->isOn;
    const std::string before = State(name);
    std::string after;
    for (size_t i = 0; i < std::size(taps); ++i) {
        SCOPED_TRACE("tap " + std::to_string(i));
        tw.Tap(taps[i]);
        // Taps 0 and 2 flip the switch and taps 1 and 3 flip it back. A tap handled by both the
        // row and the switch would flip twice and show up as no change.
        const bool flipped = i % 2 == 0;
        EXPECT_EQ(toggle->isOn, flipped ? !wasOn : wasOn);
        // The state after the first flip becomes the reference for the third tap, as the one
        // before any tap is for the second and fourth.
        if (i == 0) after = State(name);
        EXPECT_EQ(State(name), flipped ? after : before);
    }
    EXPECT_NE(after, before) << "the label's tap does what the switch does";
    EXPECT_TRUE(Shown("SettingsPanel"));
}

INSTANTIATE_TEST_SUITE_P(UIManager, SettingsRowTest,
                         testing::Values(SettingsRow{"MusicToggle"}, SettingsRow{"SoundToggle"},
                                         SettingsRow{"VibrationToggle"}, SettingsRow{"large-text-toggle"},
                                         SettingsRow{"reduced-motion-toggle"}, SettingsRow{"colour-safe-toggle"},
                                         SettingsRow{"left-handed-toggle"}),
                         [](const auto& info) {
                             // googletest allows letters, digits and underscores in parameter
                             // names, so the hyphens of names such as "large-text-toggle" are
                             // dropped.
                             std::string name;
                             for (char c : info.param.toggle)
                                 if (c != '-') name += c;
                             return name;
                         });

TEST_F(UIManagerTest, OutsideLinksAreBuiltFromTheSettingsAndSayWhenNothingOpensThem) {
    // In order: the privacy page, the publisher name searched for in the store, and the package id
    // for the rating page.
    ui->links = {"https://publisher.example/privacy", "Pub Name", "com.example.game"};
    Tap("SettingsButton");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"PrivacyPolicyButton", "https://publisher.example/privacy"},
        {"MoreGamesButton", "market://search?q=pub:Pub Name"},
        {"RateUsButton", "market://details?id=com.example.game"}};
    platform::Image* notice = world.FindObject("LinkNotice")->GetComponent<platform::Image>();
    platform::Text* words = notice->gameObject().GetComponentInChildren<platform::Text>();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->text, "CAN'T OPEN THE LINK");
    // As a machine with a browser, then as one with none (or a page whose popups are blocked).
    for (const bool opens : {true, false}) {
        tw.backend.opensUrls = opens;
        for (const auto& [button, url] : cases) {
            SCOPED_TRACE(button + (opens ? " opening" : " opening nothing"));
            Tap(button);
            // Guards the call to back() below, which is undefined on an empty list.
            ASSERT_FALSE(world.device.openedUrls().empty());
            // The address is recorded in both rounds: the request is made either way and the
            // backend decides whether anything opens.
            EXPECT_EQ(world.device.openedUrls().back(), url);
            // Long enough for the notice to have faded in fully when nothing opened. Another two
            // seconds on, it must have gone again.
            tw.StepSeconds(0.5);
            EXPECT_FLOAT_EQ(notice->color.a, opens ? 0.0f : 1.0f);
            EXPECT_FLOAT_EQ(words->color.a, notice->color.a) << "the bar shows with its words";
            tw.StepSeconds(2.0);
            EXPECT_FLOAT_EQ(notice->color.a, 0.0f) << "short: gone again";
            EXPECT_TRUE(Shown("SettingsPanel"));
        }
    }
}

TEST(LinkSettings, ReadTheFileKeepDefaultsOtherwise) {
    TestWorld tw;
    char pattern[] = "/tmp/snackline-links-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    const LinkSettings defaults;

    // No file at all gives the defaults and one line in the log.
    const LinkSettings missing = LoadLinkSettings(dir.string(), tw.world.log);
    EXPECT_EQ(missing.privacyPolicyUrl, defaults.privacyPolicyUrl);
    EXPECT_EQ(tw.world.log.lines().size(), 1u);

    // The package id is a number where text is expected. That field alone falls back to its
    // default, with an error logged, while the valid address beside it is still taken.
    std::ofstream(dir / "links.json") << R"({"privacyPolicyUrl": "https://p.example/", "packageId": 5})";
    const LinkSettings partial = LoadLinkSettings(dir.string(), tw.world.log);
    EXPECT_EQ(partial.privacyPolicyUrl, "https://p.example/");
    EXPECT_EQ(partial.publisherStoreName, defaults.publisherStoreName);
    EXPECT_EQ(partial.packageId, defaults.packageId);
    EXPECT_TRUE(tw.world.log.lines().back().error);
    std::filesystem::remove_all(dir);

    // The log's running total before and after shows whether reading the shipped file logged
    // anything at all, errors or not.
    const uint64_t before = tw.world.log.lines().total();
    const LinkSettings shipped = LoadLinkSettings(DefaultContentDir(), tw.world.log);
    EXPECT_EQ(tw.world.log.lines().total(), before) << "the shipped links file should read cleanly";
    EXPECT_EQ(shipped.privacyPolicyUrl.rfind("https://", 0), 0u);
    EXPECT_EQ(shipped.packageId, "com.snackline.runner");
}

}  // namespace
}  // namespace snackline
