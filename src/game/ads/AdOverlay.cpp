// The ad overlay: its layout and the per-frame reading of the SDK.
#include "game/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "game/ads/AdsManager.h"
#include "game/core/BackPolicy.h"
#include "platform/GameObject.h"
#include "platform/UiBuild.h"
#include "platform/World.h"

namespace snackline {

using platform::Color;
using platform::ads::AdFormat;
using platform::ads::ShowingAd;

namespace {

// Above every scene's canvas.
constexpr int kOverlayOrder = 1000;
// Length of the progress bar in reference pixels. The fill is 760 by 40 and the track behind it
// 776 by 56, so the extra 16 leaves a rim of 8 on each side.
constexpr float kBarWidth = 760.0f;

struct FormatLook {
    Color backdrop;
    Color card;
};

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a format is added. Interstitial and Banner break out to the shared look at the end.
FormatLook LookOf(AdFormat format) {
    switch (format) {
        case AdFormat::RewardedVideo:
            return {Color::Hex(0x24123F), Color::Hex(0x8E5CF7)};
        case AdFormat::RewardedInterstitial:
            return {Color::Hex(0x3A1D0F), Color::Hex(0xFF9F1C)};
        case AdFormat::AppOpen:
            return {Color::Hex(0x0E3B2E), Color::Hex(0x2BB673)};
        case AdFormat::Interstitial:
        case AdFormat::Banner:
            break;
    }
    return {Color::Hex(0x10304A), Color::Hex(0x2FA8FF)};
}

bool Rewarded(AdFormat format) {
    return format == AdFormat::RewardedVideo || format == AdFormat::RewardedInterstitial;
}

// Writes only on a difference, because Draw() runs every frame while a countdown such as "12 s"
// stays the same for a whole second. A null text is skipped.
void SetText(platform::Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

}  // namespace

float TopBannerClearance() {
    const AdsManager* ads = AdsManager::Instance();
    return ads && ads->bannerPlacement == AdsManager::BannerPlacement::Top ? kBannerStripHeight : 0.0f;
}

const ShowingAd* AdOverlay::showing() const {
    // Needs both the overlay's own flag and the SDK: an ad started since the last Refresh() is not
    // reported until it is drawn, while one that has ended gives null at once.
    return fullScreenOn_ && sdk ? sdk->showing() : nullptr;
}

bool AdOverlay::bannerShown() const {
    return banner && banner->activeSelf();
}

bool AdOverlay::OnBackRequested() {
    // Asks the SDK directly instead of showing(), so an ad that has started but is not drawn yet
    // already takes back.
    const ShowingAd* ad = sdk ? sdk->showing() : nullptr;
    if (!ad) return false;
    // Ties this method to the policy table at compile time: if the action for FullScreenAd changes
    // there, the build stops here.
    static_assert(BackActionFor(BackScreen::FullScreenAd) == BackAction::CloseAd);
    if (ad->closeAvailable) sdk->Close();
    return true;
}

void AdOverlay::Start() {
    // The callback holds a bare this, so OnDestroy() has to release the handle before the object
    // goes. The direct call that follows draws the current state without waiting for the first
    // frame step.
    refresh_ = world().frameServices.Add([this] { Refresh(); });
    Refresh();
}

void AdOverlay::OnDestroy() {
    refresh_.Reset();
}

// Compares the SDK with fullScreenOn_ and acts on the difference, so the panel is switched and the
// callback told once per change, not per frame. When one ad replaces another between two calls
// there is no change to report, and Draw() simply shows the new one.
void AdOverlay::Refresh() {
    const ShowingAd* ad = sdk ? sdk->showing() : nullptr;
    if ((ad != nullptr) != fullScreenOn_) {
        fullScreenOn_ = ad != nullptr;
        fullScreen->SetActive(fullScreenOn_);
        if (onFullScreenChanged) onFullScreenChanged(fullScreenOn_);
    }
    if (ad) Draw(*ad);
    PlaceBanner();
}

void AdOverlay::Draw(const ShowingAd& ad) {
    const FormatLook look = LookOf(ad.format);
    backdrop->color = look.backdrop;
    card->color = look.card;
    SetText(title, ad.title);
    progressFill->fillAmount = std::clamp(ad.progress, 0.0f, 1.0f);
    const bool ended = ad.progress >= 1.0f;
    // Rounds the remaining time up, so 2.4 s left reads "3 s". Subtracting 1e-6 absorbs
    // floating-point residue: 3.0000000002 would otherwise be shown as 4.
    const int left = static_cast<int>(std::ceil(std::max(0.0, ad.length - ad.elapsed) - 1e-6));
    const std::string seconds = std::to_string(left) + " s";
    if (Rewarded(ad.format)) {
        SetText(countdown, ended ? "REWARD EARNED!" : "REWARD IN " + seconds);
        // The warning shows only while closing is possible and would still cost the reward.
        SetText(hint, ended || !ad.closeAvailable ? "" : "Closing now gives no reward");
    } else {
        SetText(countdown, ended ? "" : "AD ENDS IN " + seconds);
        SetText(hint, "");
    }
    if (closeButton->gameObject().activeSelf() != ad.closeAvailable)
        closeButton->gameObject().SetActive(ad.closeAvailable);
}

void AdOverlay::PlaceBanner() {
    // The first loaded view in the SDK's order is the one drawn. With no sdk the loop does not
    // run, loaded stays null and the strip is hidden.
    const platform::ads::BannerView* loaded = nullptr;
    for (size_t i = 0; sdk && i < sdk->liveBannerCount() && !loaded; ++i)
        if (sdk->liveBanner(i).IsLoaded()) loaded = &sdk->liveBanner(i);
    if (banner->activeSelf() != (loaded != nullptr)) banner->SetActive(loaded != nullptr);
    if (!loaded) return;
    const bool top = loaded->position().edge == platform::ads::BannerEdge::Top;
    // y grows downwards: with a strip of 150 the centre is 75 for the top edge, and 75 less than
    // the reference height for the bottom one.
    const float cy = top ? kBannerStripHeight / 2.0f : platform::kReferenceHeight - kBannerStripHeight / 2.0f;
    banner->GetComponent<platform::RectTransform>()->Place(platform::kReferenceWidth / 2.0f, cy,
                                                           platform::kReferenceWidth, kBannerStripHeight);
}

// Creates the component first, then fills its part pointers as the pieces are made. Refresh(),
// Draw() and PlaceBanner() use most of them without a null check, so a new part they touch must be
// assigned here before the overlay starts.
AdOverlay* BuildAdOverlay(platform::World& world, std::shared_ptr<platform::ads::SimulatedMediationSdk> sdk) {
    using namespace platform;
    GameObject* root = UiCanvas(world, "AdOverlay", kOverlayOrder);
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->sdk = std::move(sdk);
    Transform* r = &root->transform();

    // The banner: a light strip with the ad's text and a small "AD" mark; it takes the taps that land on it.
    overlay->banner = UiNode(world, r,
                             {.name = "AdBanner",
                              .at = {kReferenceWidth / 2.0f, kReferenceHeight - kBannerStripHeight / 2.0f},
                              .size = {kReferenceWidth, kBannerStripHeight}});
    UiPaint(overlay->banner, Color::Hex(0xF4F6FA), 0.0f, true);
    Transform* b = &overlay->banner->transform();
    UiPaint(UiNode(world, b,
                   {.name = "AdBannerEdge", .at = {kReferenceWidth / 2.0f, 3.0f}, .size = {kReferenceWidth, 6.0f}}),
            Color::Hex(0x9AA4B2));
    UiPaint(
        UiNode(world, b, {.name = "AdBannerMark", .at = {80.0f, kBannerStripHeight / 2.0f}, .size = {90.0f, 56.0f}}),
        Color::Hex(0xFFC83D), 10.0f);
    UiLabel(world, b,
            {.name = "AdBannerMarkText",
             .text = "AD",
             .at = {80.0f, kBannerStripHeight / 2.0f},
             .size = {90.0f, 56.0f},
             .fontSize = 36.0f});
    UiLabel(world, b,
            {.name = "AdBannerText",
             .text = "Test ad - Banner",
             .at = {560.0f, kBannerStripHeight / 2.0f},
             .size = {800.0f, 100.0f},
             .fontSize = 52.0f,
             .color = Color::Hex(0x2FA8FF)});
    overlay->banner->SetActive(false);

    // The full-screen ad.
    overlay->fullScreen = UiStretched(world, r, "AdFullScreen");
    overlay->backdrop = UiPaint(overlay->fullScreen, Color::Hex(0x10304A), 0.0f, true);
    Transform* f = &overlay->fullScreen->transform();
    UiPaint(UiNode(world, f, {.name = "AdMark", .at = {110.0f, 110.0f}, .size = {120.0f, 72.0f}}), Color::Hex(0xFFC83D),
            14.0f);
    UiLabel(world, f,
            {.name = "AdMarkText", .text = "AD", .at = {110.0f, 110.0f}, .size = {120.0f, 72.0f}, .fontSize = 46.0f});
    overlay->card = UiPaint(UiNode(world, f, {.name = "AdCard", .at = {540.0f, 900.0f}, .size = {900.0f, 1060.0f}}),
                            Color::Hex(0x2FA8FF), 60.0f);
    overlay->title =
        UiLabel(world, f, {.name = "AdTitle", .at = {540.0f, 480.0f}, .size = {860.0f, 150.0f}, .fontSize = 58.0f});
    UiPaint(UiNode(world, f, {.name = "AdPictureRing", .at = {540.0f, 830.0f}, .size = {420.0f, 420.0f}}),
            Color(1, 1, 1, 0.9f), 210.0f);
    UiPaint(UiNode(world, f, {.name = "AdPicture", .at = {540.0f, 830.0f}, .size = {340.0f, 340.0f}}),
            Color::Hex(0xFFD23F), 170.0f);
    UiLabel(world, f,
            {.name = "AdPictureText",
             .text = "YOUR AD HERE",
             .at = {540.0f, 830.0f},
             .size = {320.0f, 200.0f},
             .fontSize = 50.0f});
    UiPaint(UiNode(world, f, {.name = "AdProgressTrack", .at = {540.0f, 1190.0f}, .size = {kBarWidth + 16.0f, 56.0f}}),
            Color(0, 0, 0, 0.35f), 28.0f);
    overlay->progressFill =
        UiPaint(UiNode(world, f, {.name = "AdProgressFill", .at = {540.0f, 1190.0f}, .size = {kBarWidth, 40.0f}}),
                Color::Hex(0xFFD23F), 20.0f);
    overlay->progressFill->fillMethod = FillMethod::Horizontal;
    overlay->progressFill->fillAmount = 0.0f;
    overlay->countdown = UiLabel(
        world, f, {.name = "AdCountdown", .at = {540.0f, 1300.0f}, .size = {860.0f, 100.0f}, .fontSize = 60.0f});
    overlay->hint = UiLabel(world, f,
                            {.name = "AdHint",
                             .at = {540.0f, 1560.0f},
                             .size = {1000.0f, 80.0f},
                             .fontSize = 44.0f,
                             .color = Color::Hex(0xFFD23F)});

    GameObject* close = UiNode(world, f, {.name = "AdCloseButton", .at = {970.0f, 110.0f}, .size = {130.0f, 130.0f}});
    Image* face = UiPaint(close, Color(0, 0, 0, 0.55f), 65.0f, true);
    face->outlineColor = Color(1, 1, 1, 1);
    face->outlineWidth = 6.0f;
    UiLabel(
        world, &close->transform(),
        {.name = "AdCloseLabel", .text = "\u2715", .at = {65.0f, 65.0f}, .size = {130.0f, 130.0f}, .fontSize = 70.0f});
    overlay->closeButton = close->AddComponent<Button>();
    AdOverlay* self = overlay;
    // The tap only asks the SDK to close; the panel goes away when a later Refresh() finds no ad
    // showing.
    overlay->closeButton->AddListener([self] {
        if (self->sdk) self->sdk->Close();
    });
    close->SetActive(false);
    // Must match the initial fullScreenOn_ of false. Refresh() switches the panel only on a
    // change, so one left active here would cover the game until an ad had come and gone.
    overlay->fullScreen->SetActive(false);
    return overlay;
}

}  // namespace snackline
