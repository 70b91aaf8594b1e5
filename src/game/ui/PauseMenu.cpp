// PauseMenu: opening and closing the pause, and the two questions it may ask.
#include "game/ui/PauseMenu.h"

#include "game/audio/AudioSystem.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerHelpers.h"
#include "platform/World.h"

namespace snackline {

using ui_detail::Show;

namespace {
bool Shown(const platform::GameObject* go) {
    // A panel that was not set counts as hidden.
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

bool PauseMenu::RunOn() const {
    return ui && ui->gameManager && ui->gameManager->IsPlaying();
}

// The one place that changes paused_, so the flag, the world's pause and the music ducking stay in
// step.
void PauseMenu::Freeze(bool on) {
    paused_ = on;
    world().SetPaused(on);
    if (AudioSystem* audio = AudioSystem::Instance()) audio->SetMusicDucked(on);
}

void PauseMenu::Pause() {
    // Once paused, further calls do nothing, so losing focus while a question is open leaves that
    // question on screen.
    if (paused_ || !RunOn()) return;
    Freeze(true);
    Show(quitButton, world().backend().CanQuit());
    Show(pausePanel, true);
    Show(pauseButton, false);
}

void PauseMenu::Resume() {
    // The settings go first: their close handler shows the panel they were opened from, which
    // during a pause is the pause panel. The calls below then hide it again.
    if (ui && Shown(ui->settingsPanel)) ui->OnSettingsPanelClosedHandler();
    Show(homeConfirmPanel, false);
    Show(quitConfirmPanel, false);
    Show(pausePanel, false);
    Show(pauseButton, true);
    if (paused_) Freeze(false);
}

bool PauseMenu::AskHome() {
    if (!RunOn()) return false;
    // Read before Pause(), which sets paused_ and would make every request look like one from the
    // pause panel.
    const bool wasPaused = paused_;
    Pause();
    homeFromHud_ = !wasPaused;
    // Pause() has just opened the pause panel, and the question takes its place.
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
    if (!ui) return;
    Show(pausePanel, false);
    // Passing the pause panel makes closing the settings return here instead of to the start
    // panel.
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
    Show(pausePanel, false);
    Show(quitConfirmPanel, true);
}

void PauseMenu::OnHomeYesClickedHandler() {
    Show(homeConfirmPanel, false);
    // The game is still frozen at this point; OnDestroy lifts the pause when the scene goes.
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
    Show(pausePanel, true);
}

// The order matters. The questions, and the settings opened from the pause, appear while paused_
// is true, so testing paused_ first would resume the game instead of stepping back one panel.
bool PauseMenu::OnBackRequested() {
    if (Shown(quitConfirmPanel)) {
        OnQuitNoClickedHandler();
        return true;
    }
    if (Shown(homeConfirmPanel)) {
        OnHomeNoClickedHandler();
        return true;
    }
    if (ui && Shown(ui->settingsPanel)) {
        ui->OnSettingsPanelClosedHandler();
        return true;
    }
    if (paused_) {
        Resume();
        return true;
    }
    if (!RunOn()) return false;
    Pause();
    return true;
}

void PauseMenu::Update() {
    // Checked each frame because a run can start or end without passing through this class.
    const bool show = RunOn() && !paused_;
    if (pauseButton && pauseButton->activeSelf() != show) pauseButton->SetActive(show);
}

void PauseMenu::OnApplicationFocus(bool hasFocus) {
    // Regaining focus does not resume; the player has to do that.
    if (!hasFocus) Pause();
}

}  // namespace snackline
