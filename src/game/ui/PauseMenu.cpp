// PauseMenu: opening and closing the pause, and the two questions it may ask.
#include "game/ui/PauseMenu.h"

#include "game/audio/AudioSystem.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerHelpers.h"
#include "platform/World.h"

namespace snackline {

using ui_detail::Show;

namespace {
// Runs the pause as one flag plus a handful of panels shown and hidden by hand. Freeze changes the
// flag, the world's pause and the music ducking together, so the three stay in step; Pause and
// Resume wrap it with the panel changes. Two more flags remember where each question was opened
// from, so that a no leads back there. Screen works out the current screen mainly from which
// panels are active, and OnBackRequested turns that into one of the same steps the buttons take.
bool Shown(const platform::GameObject* go) {
    return go && go->activeSelf();
}
void Click() {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayUISingle(audio->buttonClick);
}
}  // namespace

void PauseMenu::OnDestroy() {
    // The world outlives the scene: a pause must not outlast the panel that can end it.
    if (paused_) Freeze(false);
}

// With no interface or no game manager there is no run: Pause then does nothing, AskHome returns
// false and Update keeps the button hidden.
bool PauseMenu::RunOn() const {
    return ui && ui->gameManager && ui->gameManager->IsPlaying();
}

void PauseMenu::Freeze(bool on) {
    paused_ = on;
    world().SetPaused(on);
    if (AudioSystem* audio = AudioSystem::Instance()) audio->SetMusicDucked(on);
}

void PauseMenu::Pause() {
    // A call while already paused changes nothing, so losing focus under the home question does
    // not bring the pause panel back over it.
    if (paused_ || !RunOn()) return;
    Freeze(true);
    Show(quitButton, world().backend().CanQuit());
    Show(pausePanel, true);
    Show(pauseButton, false);
}

void PauseMenu::Resume() {
    // Settings go first: closing them shows the panel they were opened from, which may be the
    // pause panel, and the hiding below then takes it away. In the other order it would be left on
    // screen.
    if (ui && Shown(ui->controls().settingsPanel)) ui->OnSettingsPanelClosedHandler();
    Show(homeConfirmPanel, false);
    Show(quitConfirmPanel, false);
    Show(pausePanel, false);
    Show(pauseButton, true);
    if (paused_) Freeze(false);
}

bool PauseMenu::AskHome() {
    if (!RunOn()) return false;
    // Read before Pause() sets the flag. From the HUD it is false, so homeFromHud_ becomes true
    // and a no resumes the run; in a game already paused it is true, and a no shows the pause
    // panel.
    const bool wasPaused = paused_;
    Pause();
    homeFromHud_ = !wasPaused;
    // Pause() may just have shown this panel; the question has to stand alone.
    Show(pausePanel, false);
    Show(homeConfirmPanel, true);
    return true;
}

void PauseMenu::OnPauseClickedHandler() {
    Click();
    Pause();
}

void PauseMenu::OnResumeClickedHandler() {
    Click();
    Resume();
}

void PauseMenu::OnPauseSettingsClickedHandler() {
    Click();
    // Tested before the hide: with no interface to open the settings, the pause panel stays up.
    if (!ui) return;
    Show(pausePanel, false);
    ui->OpenSettings(pausePanel);
}

void PauseMenu::OnPauseHomeClickedHandler() {
    Click();
    homeFromHud_ = false;
    Show(pausePanel, false);
    Show(homeConfirmPanel, true);
}

void PauseMenu::OnQuitClickedHandler() {
    Click();
    // The pause and the start panel share one quit panel, so each way in sets the flag and both
    // texts afresh.
    quitFromStart_ = false;
    if (quitQuestion) quitQuestion->text = "QUIT THE GAME?";
    if (quitDetail) quitDetail->text = "THIS RUN IS LOST";
    Show(pausePanel, false);
    Show(quitConfirmPanel, true);
}

void PauseMenu::AskQuit() {
    quitFromStart_ = true;
    if (quitQuestion) quitQuestion->text = "QUIT?";
    if (quitDetail) quitDetail->text = "YOUR PROGRESS IS SAVED";
    Show(quitConfirmPanel, true);
}

// The pause is not lifted here; the game stays frozen until OnDestroy releases it.
void PauseMenu::OnHomeYesClickedHandler() {
    Show(homeConfirmPanel, false);
    if (ui) ui->GoHome();
}

void PauseMenu::OnHomeNoClickedHandler() {
    Click();
    Show(homeConfirmPanel, false);
    if (homeFromHud_)
        Resume();
    else
        Show(pausePanel, true);
}

void PauseMenu::OnQuitYesClickedHandler() {
    Click();
    world().RequestQuit();
}

void PauseMenu::OnQuitNoClickedHandler() {
    Click();
    Show(quitConfirmPanel, false);
    if (!quitFromStart_) Show(pausePanel, true);
}

// The order of the tests decides. Questions and settings come before paused_ because the game is
// still frozen beneath them: a home question over a pause gives HomeQuestion, not PausePanel.
BackScreen PauseMenu::Screen() const {
    if (Shown(quitConfirmPanel)) return BackScreen::QuitQuestion;
    if (Shown(homeConfirmPanel)) return BackScreen::HomeQuestion;
    if (!ui) return paused_ ? BackScreen::PausePanel : BackScreen::Run;
    const MainControls& c = ui->controls();
    if (Shown(c.settingsPanel)) return BackScreen::Settings;
    if (Shown(c.watchVideoConfirmationPanel)) return BackScreen::VideoQuestion;
    if (Shown(c.rewardPanel)) return BackScreen::GearOffer;
    if (paused_) return BackScreen::PausePanel;
    if (RunOn()) return BackScreen::Run;
    if (Shown(c.loadingAdPanel)) return BackScreen::Countdown;
    if (Shown(c.winPanel)) {
        // The button is hidden for the win panel's first two seconds and stops being interactable
        // once a payout starts; in both cases the panel counts as busy.
        const platform::Button& get = *c.getButton;
        return get.gameObject().activeInHierarchy() && get.interactable ? BackScreen::WinPanel
                                                                        : BackScreen::WinPanelBusy;
    }
    if (Shown(c.startPanel)) return BackScreen::StartPanel;
    return BackScreen::LevelEnding;
}

bool PauseMenu::OnBackRequested() {
    // Kept for the switch, since AnswerNo alone does not tell which of three questions is open.
    const BackScreen screen = Screen();
    switch (BackActionFor(screen)) {
        case BackAction::AnswerNo:
            if (screen == BackScreen::QuitQuestion)
                OnQuitNoClickedHandler();
            else if (screen == BackScreen::HomeQuestion)
                OnHomeNoClickedHandler();
            else if (ui)
                ui->OnWatchVideoNoClickedHandler();
            return true;
        case BackAction::CloseSettings:
            ui->OnSettingsPanelClosedHandler();
            return true;
        case BackAction::Resume:
            Resume();
            return true;
        case BackAction::Pause:
            Pause();
            return true;
        case BackAction::Collect:
            ui->OnGetClickedHandler();
            return true;
        case BackAction::Decline:
            ui->OnRewardLooseClickedHandler();
            return true;
        case BackAction::AskQuit:
            if (!world().backend().CanQuit()) return false;
            AskQuit();
            return true;
        default:
            // Back is taken without any effect, so it is not passed on.
            return true;
    }
}

void PauseMenu::Update() {
    // Compared every frame but written only on a difference; this also hides the button when a run
    // ends without a pause.
    const bool show = RunOn() && !paused_;
    if (pauseButton && pauseButton->activeSelf() != show) pauseButton->SetActive(show);
}

void PauseMenu::OnApplicationFocus(bool hasFocus) {
    // Regaining the focus does not resume: the player does that from the panel.
    if (!hasFocus) Pause();
}

}  // namespace snackline
