// LoadingPanel: drives the loading scene that leads into "Main". It keeps the screen awake for the rest of
// the run, restarts the loading graphic's animation every 0.4 s and fills the bar over `duration` (it
// measures time, not work), then loads "Main". When a level is being replayed and an interstitial is
// loaded, the bar stops half way for the interstitial; should the ad's completion never come, "Main"
// still loads once interstitialWaitLimit seconds have passed since it was asked for.
#pragma once

#include "platform/Render.h"
#include "platform/UI.h"

namespace snackline {

class LoadingPanel : public platform::Component {
public:
    platform::Slider* loadingFill = nullptr;
    float duration = 3.0f;
    platform::Animator* loadingAnimation = nullptr;
    float interstitialWaitLimit = 10.0f;
    // The scene leads into a replayed level: with an interstitial loaded, the bar stops half way for it.
    bool levelReplaying = false;

    // Plays the "Loading Animation" state from its start.
    void PlayAnimation();

    // Back while it loads does nothing (the back policy's start-up screens): the game is on its way in.
    bool OnBackRequested() override { return true; }

protected:
    void Start() override;

private:
    // Tweens the bar from where it is to `to` over `seconds`, then runs `then`.
    void FillTo(float to, float seconds, std::function<void()> then);
    void ShowInterstitial();
    void LoadMain();
    bool leaving_ = false;
};

}  // namespace snackline
