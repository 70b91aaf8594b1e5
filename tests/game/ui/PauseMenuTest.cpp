// The pause of a run, the questions before leaving it, the first-run drag hint and the accessibility
// settings, driven through the main scene's authored layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include "game/save/AccessSettings.h"
#include "game/save/PrefsManager.h"
#include "game/ui/PauseMenu.h"
#include "support/GameFixture.h"

namespace snackline {
namespace {

using platform::GameObject;
using testing_support::GameFixture;

// The main scene on a fresh data directory, or on one holding the given preferences file.
struct Scene {
    std::unique_ptr<GameFixture> f;
    // The preferences file has to be on disk before BuildUi and Begin, so that the scene comes up
    // with those settings. The stream is a temporary, closed and flushed at the end of its
    // statement. With empty prefs no file is written at all.
    explicit Scene(const std::string& prefs = {}) : f(std::make_unique<GameFixture>()) {
        if (!prefs.empty()) std::ofstream(f->dir.path / "prefs.txt") << prefs;
        f->BuildUi();
        f->Begin();
        f->Place("PizzaItem", 0.0f, 12.0f);
    }
    platform::World& world() { return f->tw.world; }
    GameObject* Find(const std::string& name) { return world().FindObject(name); }
    bool Shown(const std::string& name) const { return f->tw.Shown(name); }
    void Tap(const std::string& name) { f->tw.TapObject(name); }
    // Returns after 30 steps, so the run is already under way when a test goes on from here.
    void Start() {
        Tap("StartButton");
        f->tw.Step(30);
    }
    float RunnerZ() { return f->runner->transform().position().z; }
    float MusicVolume() { return f->audio->musicSource->volume; }
    int Scenes() { return f->tw.CountEvents("scene"); }
    bool Paused() { return world().paused(); }
    float X(const std::string& name) { return Find(name)->GetComponent<platform::RectTransform>()->anchoredPosition.x; }
    // The app ends (one world at a time) and starts again with the preferences it kept.
    static std::unique_ptr<Scene> Restart(std::unique_ptr<Scene>& s) {
        // The file is read through the old scene's fixture, so this comes before the reset.
        // Afterwards the caller's pointer is null, and a reference taken from it earlier must not
        // be used again.
        std::ifstream in(s->f->dir.path / "prefs.txt");
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string prefs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        s.reset();
        return std::make_unique<Scene>(prefs);
    }
};

TEST(PauseMenu, PauseButtonFreezesTheRunDucksTheMusicAndResumeGoesOn) {
    Scene s;
    s.Start();
    s.Tap("PauseButton");
    // Position and time are read after the pause has begun. The 120 steps below must leave both
    // exactly as they are, hence the comparison without tolerance.
    const float z = s.RunnerZ();
    const double t = s.world().time.time;
    EXPECT_TRUE(s.Paused());
    EXPECT_TRUE(s.Shown("PausePanel"));
    EXPECT_FALSE(s.Shown("PauseButton"));
    EXPECT_FLOAT_EQ(s.MusicVolume(), AudioSystem::kDuckedMusicVolume);
    s.f->tw.Step(120);
    EXPECT_EQ(s.RunnerZ(), z);
    EXPECT_EQ(s.world().time.time, t);
    s.Tap("ResumeButton");
    EXPECT_FALSE(s.Paused());
    EXPECT_FALSE(s.Shown("PausePanel"));
    EXPECT_TRUE(s.Shown("PauseButton"));
    EXPECT_FLOAT_EQ(s.MusicVolume(), 1.0f);
    s.f->tw.Step(10);
    EXPECT_GT(s.RunnerZ(), z + 0.5f);
}

TEST(PauseMenu, BackPausesAndResumesDuringARunAndIsLeftAloneBefore) {
    Scene s;
    // The key is set for the coming frame, which the next step runs; a frame already past would
    // not deliver it.
    s.f->tw.backend.KeyAt(s.world().time.frameCount + 1, platform::Key::Escape, true);
    s.f->tw.Step();
    EXPECT_EQ(s.f->tw.backend.backsNotTaken, 1);  // on the start panel: a desktop closes
    EXPECT_FALSE(s.Paused());
    s.Start();
    // A true result means that the game took the back request, unlike on the start panel, where it
    // was counted as not taken.
    EXPECT_TRUE(s.world().RequestBack());
    EXPECT_TRUE(s.Paused());
    s.Tap("PauseSettingsButton");
    EXPECT_TRUE(s.Shown("SettingsPanel"));
    EXPECT_TRUE(s.world().RequestBack());  // closes the settings, back on the pause panel
    EXPECT_FALSE(s.Shown("SettingsPanel"));
    EXPECT_TRUE(s.Shown("PausePanel"));
    EXPECT_FALSE(s.Shown("StartPanel"));
    EXPECT_TRUE(s.world().RequestBack());
    EXPECT_FALSE(s.Paused());
}

// Losing focus before the start must leave the game unpaused. Gaining it again during a run must
// not resume by itself.
TEST(PauseMenu, LosingFocusPausesARunOnly) {
    Scene s;
    s.world().SetApplicationFocus(false);
    EXPECT_FALSE(s.Paused());
    s.Start();
    s.world().SetApplicationFocus(false);
    EXPECT_TRUE(s.Paused());
    s.world().SetApplicationFocus(true);
    EXPECT_TRUE(s.Paused());  // the player resumes
}

struct HomeCase {
    const char* from;
    bool yes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case with it in failure
// messages, so it has to stay in the namespace of HomeCase.
void PrintTo(const HomeCase& c, std::ostream* os) {
    *os << c.from << (c.yes ? " yes" : " no");
}

class HomeQuestion : public testing::TestWithParam<HomeCase> {};

TEST_P(HomeQuestion, HomeDuringARunAsksAndNoKeepsTheRun) {
    Scene s;
    s.Start();
    // PauseHomeButton is tapped on the pause panel, so that case pauses first; HomeButton is
    // tapped straight from the run.
    if (std::string(GetParam().from) == "PauseHomeButton") s.Tap("PauseButton");
    // Counted after the start, so that a difference later on comes from the question alone: none
    // while it is open or after a no, exactly one after a yes.
    const int scenes = s.Scenes();
    s.Tap(GetParam().from);
    EXPECT_TRUE(s.Shown("HomeConfirm"));
    EXPECT_TRUE(s.Paused());
    EXPECT_EQ(s.Scenes(), scenes);
    s.Tap(GetParam().yes ? "HomeConfirmYes" : "HomeConfirmNo");
    if (GetParam().yes) {
        EXPECT_EQ(s.Scenes(), scenes + 1);
        EXPECT_FALSE(s.Paused());  // the pause went with its scene
        return;
    }
    EXPECT_EQ(s.Scenes(), scenes);
    EXPECT_EQ(s.f->game->currentGameState, GameState::PLAY);
    // From the HUD a "no" goes straight back to the run; from the pause panel, back to the panel.
    const bool fromHud = std::string(GetParam().from) == "HomeButton";
    // For HomeButton answered with no, fromHud is true, so neither the pause nor its panel may
    // remain; for PauseHomeButton both must.
    EXPECT_EQ(s.Paused(), !fromHud);
    EXPECT_EQ(s.Shown("PausePanel"), !fromHud);
}

INSTANTIATE_TEST_SUITE_P(All, HomeQuestion,
                         testing::Values(HomeCase{"HomeButton", false}, HomeCase{"HomeButton", true},
                                         HomeCase{"PauseHomeButton", false}, HomeCase{"PauseHomeButton", true}),
                         [](const auto& info) {
                             // Test names may hold just letters, digits and underscores and must
                             // be unique, so the answer is joined to the button: HomeButtonNo,
                             // HomeButtonYes.
                             return std::string(info.param.from) + (info.param.yes ? "Yes" : "No");
                         });

TEST(PauseMenu, HomeBeforeTheRunGoesAtOnce) {
    Scene s;
    s.Tap("StartButton");
    // With the run over there is nothing to ask about: one tap on HomeButton brings the scene
    // event, with no answer given.
    s.f->game->GameOver();
    const int scenes = s.Scenes();
    s.Tap("HomeButton");
    EXPECT_EQ(s.Scenes(), scenes + 1);
}

TEST(PauseMenu, QuitIsOfferedWhereTheProgramCanCloseAndAsksOnceMore) {
    {
        // The inner scope destroys this scene before the next one is built, since one world may
        // exist at a time.
        Scene headless;
        headless.Start();
        headless.Tap("PauseButton");
        EXPECT_FALSE(headless.Shown("QuitButton"));
    }
    Scene s;  // a fresh scene on a backend that can close the program
    // Set once the layout is already built, so the test relies on the pause menu reading it no
    // earlier than the start of the run.
    s.f->tw.backend.canQuit = true;
    s.Start();
    s.Tap("PauseButton");
    s.Tap("QuitButton");
    EXPECT_TRUE(s.Shown("QuitConfirm"));
    s.Tap("QuitConfirmNo");
    EXPECT_TRUE(s.Shown("PausePanel"));
    EXPECT_FALSE(s.world().quitRequested());
    s.Tap("QuitButton");
    s.Tap("QuitConfirmYes");
    EXPECT_TRUE(s.world().quitRequested());
}

TEST(DragHint, ShowsOnTheFirstLevelOfAFreshRecordUntilTheFirstDragAndNeverAgain) {
    auto first = std::make_unique<Scene>();
    Scene& s = *first;
    EXPECT_FALSE(s.Shown("DragHint"));  // the start panel is up
    s.Start();
    ASSERT_TRUE(s.Shown("DragHint"));
    const platform::Vector2 hand = s.Find("HintHand")->GetComponent<platform::RectTransform>()->ScreenRect().center();
    EXPECT_EQ(s.world().ui.RaycastGraphic(hand), nullptr);  // it takes no taps
    s.f->tw.Step(20);
    EXPECT_TRUE(s.Shown("DragHint"));
    // The press gets a step of its own before the move from x 540 to 600, so the game sees a drag
    // of 60 across two frames.
    s.f->tw.backend.Pointer(platform::PointerAction::Down, {540, 1500});
    s.f->tw.Step();
    s.f->tw.backend.Pointer(platform::PointerAction::Move, {600, 1500});
    s.f->tw.Step(2);
    EXPECT_FALSE(s.Shown("DragHint"));
    EXPECT_TRUE(PrefsManager::GetFlag(s.world().device, PrefsManager::DRAGHINTKEY));

    auto again = Scene::Restart(first);
    again->Start();
    EXPECT_FALSE(again->Shown("DragHint"));
}

TEST(DragHint, NotOnALaterLevel) {
    auto f = std::make_unique<GameFixture>();
    // The level has to be set before the scene is built and begun, which Scene leaves no room for,
    // so this test drives the fixture directly.
    f->data->gameDta.level = 2;
    f->BuildUi();
    f->Begin();
    f->game->OnGameStarted();
    f->ui->OnGameStartClickedHandler();
    f->tw.Step();
    GameObject* hint = f->tw.world.FindObject("DragHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->activeInHierarchy());
}

struct SettingCase {
    AccessSetting setting;
};

void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << InfoOf(c.setting).name;
}

class AccessSettingTest : public testing::TestWithParam<SettingCase> {};

// What each setting changes in the scene, read back so that on and off can be told apart.
std::string Look(Scene& s, AccessSetting setting) {
    switch (setting) {
        case AccessSetting::LargeText:
            return std::to_string(s.world().uiStyle.textScale);
        case AccessSetting::ReducedMotion:
            return s.world().cameras.cutBlends ? "cut" : "blend";
        case AccessSetting::ColourSafe:
            // The cue is looked up by name, so its presence alone tells on from off.
            return s.world().FindObject("ColourSafeCue") ? "cue" : "none";
        case AccessSetting::LeftHanded:
            // Three positions are joined into one text, so a shift of one of them is enough to
            // make the looks differ.
            return std::to_string(s.X("CoinsValue")) + "," + std::to_string(s.X("HomeButton")) + "," +
                   std::to_string(s.X("SettingsButton"));
    }
    // A setting without a case above would read as empty both on and off, and the EXPECT_NE in the
    // test below would then fail.
    return "";
}

TEST_P(AccessSettingTest, AppliesAtOnceAndSurvivesARestart) {
    const AccessSetting setting = GetParam().setting;
    auto first = std::make_unique<Scene>();
    Scene& s = *first;
    // The hurdle arrives after the scene was built, so the change handler is run by hand to apply
    // the settings with it in place. The restarted scene repeats both steps to keep the looks
    // comparable.
    s.f->Place("HammerHurdle", 0.0f, 30.0f);
    s.f->ui->onAccessChanged();
    const std::string off = Look(s, setting);
    s.Tap("SettingsButton");
    const std::string toggle = std::string(InfoOf(setting).name) + "-toggle";
    s.Tap(toggle);
    s.f->tw.Step();
    const std::string on = Look(s, setting);
    EXPECT_NE(on, off);
    EXPECT_TRUE(IsOn(s.world().device, setting));
    s.Tap("SettingsCloseButton");

    auto again = Scene::Restart(first);
    again->f->Place("HammerHurdle", 0.0f, 30.0f);
    again->f->ui->onAccessChanged();
    // The enum value serves as the index, so accessToggles must keep the order of AccessSetting.
    EXPECT_TRUE(again->f->ui->controls().accessToggles[static_cast<size_t>(setting)].second->isOn);
    EXPECT_EQ(Look(*again, setting), on);
    again->Tap("SettingsButton");
    again->Tap(toggle);
    again->f->tw.Step();
    // Compared with the look from before the restart, so switching off must bring back exactly the
    // first state.
    EXPECT_EQ(Look(*again, setting), off);
}

INSTANTIATE_TEST_SUITE_P(All, AccessSettingTest,
                         testing::Values(SettingCase{AccessSetting::LargeText},
                                         SettingCase{AccessSetting::ReducedMotion},
                                         SettingCase{AccessSetting::ColourSafe},
                                         SettingCase{AccessSetting::LeftHanded}),
                         [](const auto& info) {
                             std::string name;
                             // Hyphens are not allowed in test names, so they are dropped: a name
                             // like a-b becomes ab.
                             for (const char* c = InfoOf(info.param.setting).name; *c; ++c)
                                 if (*c != '-') name += *c;
                             return name;
                         });

}  // namespace
}  // namespace snackline
