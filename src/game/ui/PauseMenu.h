// The pause of a run: the HUD's pause button, Escape or the back gesture, and the app losing the player's
// focus open the pause panel over the frozen game (the world pauses, the music ducks). The panel resumes,
// opens the settings (closing them comes back here) or goes home, which asks first since the run is lost;
// where the program can be closed (a desktop window) it also offers to quit, and asks once more. The HUD's
// home button during a run asks the same question, and a "no" there goes straight back to the run.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace snackline {

class UIManager;

class PauseMenu : public platform::Component {
public:
    // The interface this menu belongs to and its own panels: all built under the same canvas, they go
    // together.
    UIManager* ui = nullptr;
    platform::GameObject* pauseButton = nullptr;  // on the HUD
    platform::GameObject* pausePanel = nullptr;
    platform::GameObject* quitButton = nullptr;  // on the pause panel, shown where the program can close
    platform::GameObject* homeConfirmPanel = nullptr;
    platform::GameObject* quitConfirmPanel = nullptr;

    bool paused() const { return paused_; }
    // Opens the pause panel if a run is on and the game is not paused yet.
    void Pause();
    // Closes every panel of the pause and lets the game go on.
    void Resume();
    // The HUD's home button: during a run it asks first; false when there is no run to lose.
    bool AskHome();

    // Bound to controls.
    void OnPauseClickedHandler();
    void OnResumeClickedHandler();
    void OnPauseSettingsClickedHandler();
    void OnPauseHomeClickedHandler();
    void OnQuitClickedHandler();
    void OnHomeYesClickedHandler();
    void OnHomeNoClickedHandler();
    void OnQuitYesClickedHandler();
    void OnQuitNoClickedHandler();

    // Back: closes the topmost question or the settings, else pauses or resumes; during no run it is
    // left to the platform (a desktop window closes).
    bool OnBackRequested() override;
    void OnApplicationFocus(bool hasFocus) override;
    // The pause button shows only while there is a run to pause and it is not paused.
    void Update() override;

protected:
    void OnDestroy() override;

private:
    bool RunOn() const;
    void Freeze(bool on);
    bool paused_ = false;
    bool homeFromHud_ = false;  // the home question came from the HUD: "no" resumes the run
};

}  // namespace snackline
