// The cross-promotion's panel and banner.
#include "game/promo/CrossPromotionView.h"

#include "game/ads/AdOverlay.h"
#include "game/promo/CrossPromotionManager.h"
#include "game/promo/PromoSettings.h"
#include "platform/UiBuild.h"

namespace snackline {

namespace {
// Over the network ad overlay: the promotion and the network never show an ad at once.
constexpr int kPromoOrder = 1001;
}  // namespace

// The manager goes on the canvas root and not on the banner or the panel, so switching either of
// those off leaves the manager's own object active. The button handlers capture the raw manager
// pointer; they sit below the same root that carries it.
CrossPromotionManager* BuildCrossPromotionView(platform::World& world, const PromoSettings& settings,
                                               const std::string& packageIdentifier, bool bannerAtTop) {
    using namespace platform;
    GameObject* root = UiCanvas(world, "CrossPromotion", kPromoOrder);
    auto* promo = root->AddComponent<CrossPromotionManager>();
    promo->_plistLink = settings.plistLink;
    promo->_accountName = settings.accountName;
    promo->packageIdentifier = packageIdentifier;
    Transform* r = &root->transform();

    // The banner: the picture fills the strip (its shape kept), on a light ground that takes the taps.
    const float stripY = bannerAtTop ? kBannerStripHeight / 2.0f : kReferenceHeight - kBannerStripHeight / 2.0f;
    // The position is the strip's centre, with y growing downwards: half a strip height from the
    // top edge, or as far above the bottom one. A strip 200 high would be centred at y = 100 when
    // it is at the top.
    GameObject* banner = UiNode(world, r,
                                {.name = "CrossPromotionBanner",
                                 .at = {kReferenceWidth / 2.0f, stripY},
                                 .size = {kReferenceWidth, kBannerStripHeight}});
    promo->_bannerADPicture = UiPaint(banner, Color(1, 1, 1, 1), 0.0f, true);
    banner->AddComponent<Button>()->AddListener([promo] { promo->OnCrossPromotionBannerClicked(); });
    banner->SetActive(false);

    // The interstitial panel over a dark backdrop that takes every tap.
    GameObject* panel = UiStretched(world, r, "CrossPromotionInterstitial");
    UiPaint(panel, Color(0.04f, 0.05f, 0.09f, 0.94f), 0.0f, true);
    Transform* p = &panel->transform();
    UiPaint(UiNode(world, p, {.name = "CrossPromotionMark", .at = {110.0f, 110.0f}, .size = {120.0f, 72.0f}}),
            Color::Hex(0xFFC83D), 14.0f);
    UiLabel(world, p,
            {.name = "CrossPromotionMarkText",
             .text = "AD",
             .at = {110.0f, 110.0f},
             .size = {120.0f, 72.0f},
             .fontSize = 46.0f});
    // The box spans x 60 to 1020 and y 230 to 1570 (900 plus or minus 670). That leaves it clear
    // of the close button, which ends at y 175, and of the GET IT button, which starts at y 1645;
    // resizing it means checking both. It is also the size the manager decodes the picture for.
    GameObject* picture =
        UiNode(world, p, {.name = "CrossPromotionPicture", .at = {540.0f, 900.0f}, .size = {960.0f, 1340.0f}});
    promo->interstitialADImage = UiPaint(picture, Color(1, 1, 1, 1), 0.0f, true);
    picture->AddComponent<Button>()->AddListener([promo] { promo->OnCrossPromotionInterstitialADClicked(); });

    GameObject* get =
        UiNode(world, p, {.name = "CrossPromotionGetButton", .at = {540.0f, 1720.0f}, .size = {560.0f, 150.0f}});
    Image* getFace = UiPaint(get, Color::Hex(0x2BB673), 75.0f, true);
    getFace->outlineColor = Color(1, 1, 1, 1);
    getFace->outlineWidth = 6.0f;
    // A child's position counts from its parent's corner, not its centre: {280, 75} is half of the
    // button's 560 by 150, so the label covers the button exactly.
    UiLabel(world, &get->transform(),
            {.name = "CrossPromotionGetLabel",
             .text = "GET IT",
             .at = {280.0f, 75.0f},
             .size = {560.0f, 150.0f},
             .fontSize = 72.0f});
    get->AddComponent<Button>()->AddListener([promo] { promo->OnCrossPromotionInterstitialADClicked(); });

    GameObject* close =
        UiNode(world, p, {.name = "CrossPromotionClose", .at = {970.0f, 110.0f}, .size = {130.0f, 130.0f}});
    Image* closeFace = UiPaint(close, Color(0, 0, 0, 0.55f), 65.0f, true);
    closeFace->outlineColor = Color(1, 1, 1, 1);
    closeFace->outlineWidth = 6.0f;
    UiLabel(world, &close->transform(),
            {.name = "CrossPromotionCloseLabel",
             .text = "\u2715",
             .at = {65.0f, 65.0f},
             .size = {130.0f, 130.0f},
             .fontSize = 70.0f});
    close->AddComponent<Button>()->AddListener([promo] { promo->OnCrossPromotionInterstitialADClosed(); });
    // Backdrop, picture and buttons all hang under this one object, so a single switch shows or
    // hides the whole interstitial.
    promo->interstitialADPanel = panel;
    panel->SetActive(false);
    return promo;
}

}  // namespace snackline
