// AdOverlay: the ads the simulated SDK has on screen, drawn over the game on a canvas above every other.
// A full-screen ad is a card in its format's colour with the ad's title, a progress bar and a countdown,
// over a backdrop that takes every tap; its close button shows once the SDK offers one, and tapping it
// closes the ad (a rewarded ad closed before its end pays nothing). The banner is a strip at the edge its
// view was placed on, drawn while a banner view is loaded. The overlay reads the SDK every frame in frame
// step 8, right after the SDK has moved on (when it was attached to the world first), so that the frame
// drawn shows the SDK as it is; it lives for the whole run (built with the long-lived services, its object
// survives scene loads) and keeps the SDK alive while it does.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/FrameServices.h"
#include "platform/UI.h"
#include "platform/ads/SimulatedMediationSdk.h"

namespace snackline {

// Reference pixels the banner strip covers at its edge: layouts keep their controls out of it.
inline constexpr float kBannerStripHeight = 150.0f;

// How far a layout moves the pieces along its top edge down, so that a banner at the top leaves them
// seen and tappable: the strip's height when the registered ads manager places the banner at the top,
// else 0 (at the bottom the layouts keep clear of it anyway; with no manager there is no banner). The
// setting holds for the whole run, so a layout reads it once, when it is built. The layouts make room at
// either edge rather than the content check refusing "Top": the placement stays the publisher's choice,
// and it costs the player no control.
float TopBannerClearance();

class AdOverlay : public platform::Component {
public:
    std::shared_ptr<platform::ads::SimulatedMediationSdk> sdk;
    // Told true when a full-screen ad comes on screen and false when it has gone (the game silences its
    // sounds meanwhile).
    std::function<void(bool fullScreen)> onFullScreenChanged;

    // Parts, made by BuildAdOverlay.
    platform::GameObject* fullScreen = nullptr;
    platform::Image* backdrop = nullptr;
    platform::Image* card = nullptr;
    platform::Text* title = nullptr;
    platform::Image* progressFill = nullptr;
    platform::Text* countdown = nullptr;
    platform::Text* hint = nullptr;
    platform::Button* closeButton = nullptr;
    platform::GameObject* banner = nullptr;

    // The full-screen ad drawn now, or null.
    const platform::ads::ShowingAd* showing() const;
    bool bannerShown() const;

    // Brings the drawing up to the SDK's state; run every frame once started.
    void Refresh();

    // While a full-screen ad shows it takes back itself, before any scene: back is its close button
    // where that shows (a rewarded video closed early pays nothing), and nothing otherwise.
    bool OnBackRequested() override;
    int BackPriority() const override { return 200; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Draw(const platform::ads::ShowingAd& ad);
    void PlaceBanner();
    bool fullScreenOn_ = false;
    platform::FrameServiceHandle refresh_;
};

// Builds the overlay's canvas as a root, reading `sdk` from then on (build it with the long-lived
// services, World::BuildPersistent, to keep it across scene loads).
AdOverlay* BuildAdOverlay(platform::World& world, std::shared_ptr<platform::ads::SimulatedMediationSdk> sdk);

}  // namespace snackline
