// The pause of a run: the HUD's pause button, Escape or the back gesture, and the app losing the player's
// focus open the pause panel over the frozen game (the world pauses, the music ducks). The panel resumes,
// opens the settings (closing them comes back here) or goes home, which asks first since the run is lost;
// where the program can be closed (a desktop window) it also offers to quit, and asks once more. The HUD's
// home button during a run asks the same question, and a "no" there goes straight back to the run.
#pragma once

#include "game/core/BackPolicy.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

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
    platform::Text* quitQuestion = nullptr;  // the quit question's words, which say what a quit loses
    platform::Text* quitDetail = nullptr;

    bool paused() const { return paused_; }
    // Opens the pause panel if a run is on and the game is not paused yet.
    void Pause();
    // Closes every panel of the pause and lets the game go on.
    void Resume();
    // The HUD's home button: during a run it asks first; false when there is no run to lose.
    bool AskHome();
    // Back on the start panel where the program can close: "QUIT?"; its NO goes back to the panel.
    void AskQuit();
    // The main scene's screen that back speaks to now (the ad overlay and the promotion, drawn over
    // every scene, answer for themselves first).
    BackScreen Screen() const;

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

    // Back, as the back policy says for Screen(); on the start panel of a program that cannot close
    // (a browser page) it is left to the platform.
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
    bool homeFromHud_ = false;    // the home question came from the HUD: "no" resumes the run
    bool quitFromStart_ = false;  // the quit question came from the start panel: "no" goes back there
};

}  // namespace snackline
