// The loading scene's timeline: the bar, the animation, and the interstitial of the replay path.
#include "game/ui/LoadingPanel.h"

#include "game/ads/AdsManager.h"
#include "platform/World.h"

namespace snackline {

void LoadingPanel::PlayAnimation() {
    if (loadingAnimation) loadingAnimation->Play("Loading Animation");
}

void LoadingPanel::Start() {
    world().device.SetSleepTimeout(platform::kSleepNever);
    // Played at once because the repeating call first fires after 0.4 s.
    PlayAnimation();
    InvokeRepeating("PlayAnimation", 0.4f, 0.4f, [this] { PlayAnimation(); });
    if (loadingFill) loadingFill->SetValue(0.0f);
    // With the default duration of 3 s, the bar takes 1.5 s to reach half, and another 1.5 s once
    // the interstitial completes. Otherwise it fills in one go.
    if (levelReplaying && AdsInterstitialLoaded()) {
        FillTo(0.5f, duration / 2.0f, [this] { ShowInterstitial(); });
        return;
    }
    FillTo(1.0f, duration, [this] { LoadMain(); });
}

// Without a bar the tween still runs from 0 for the same time, so `then` is still reached.
void LoadingPanel::FillTo(float to, float seconds, std::function<void()> then) {
    const float from = loadingFill ? loadingFill->value() : 0.0f;
    platform::Slider* bar = loadingFill;
    world()
        .tweens
        .Float(lifeRef(), from, to, seconds,
               [bar](float v) {
                   if (bar) bar->SetValue(v);
               })
        .OnComplete(std::move(then));
}

void LoadingPanel::ShowInterstitial() {
    AdsManager* ads = AdsManager::Instance();
    // The completion may come after this scene is gone, or never: the wait below is the way on then.
    platform::Ref<LoadingPanel> self(this);
    // Set before the ad is asked for, so that even an immediate completion finds a wait to cancel.
    // With no AdsManager, this wait alone leads on to Main.
    Invoke("InterstitialWaitLimit", interstitialWaitLimit, [this] {
        world().log.Info("Loading: the interstitial did not finish within " +
                         std::to_string(static_cast<int>(interstitialWaitLimit)) + " s; loading Main without it");
        LoadMain();
    });
    if (!ads) return;
    ads->ShowInterstitial([self](const std::string&) {
        LoadingPanel* panel = self.Get();
        // Once the wait limit has begun the load, a late completion must not start another fill.
        if (!panel || panel->leaving_) return;
        panel->CancelInvoke("InterstitialWaitLimit");
        panel->FillTo(1.0f, panel->duration / 2.0f, [panel] { panel->LoadMain(); });
    });
}

// Both the wait and the finished fill lead here; leaving_ is never reset, so the panel asks for
// Main only once.
void LoadingPanel::LoadMain() {
    if (leaving_) return;
    leaving_ = true;
    world().LoadScene("Main");
}

}  // namespace snackline
