// The start-up scene: the title card, and the way on when the ads manager will not take it.
#include "game/scenes/StartupScene.h"

#include "game/ads/AdOverlay.h"
#include "game/ads/AdsManager.h"
#include "game/promo/CrossPromotionManager.h"
#include "game/scenes/GameContext.h"
#include "platform/UiBuild.h"

namespace snackline {

using platform::Color;

namespace {

// The title card: the game's name over a pizza-like disc, on a warm background. The banner may load while
// it shows: the card keeps to the screen less the banner's strip (at its edge, only the backdrop lies under
// it), so that the banner sits beside the card instead of covering its foot.
void BuildTitleCard(platform::World& world, const GameContext& context) {
    using namespace platform;
    GameObject* root = UiCanvas(world, "StartupCanvas", 0);
    Transform* r = &root->transform();
    // From the ads settings: the ads manager, built with the services just before this scene, registers
    // itself only once the scene is built. No simulated SDK, no ads, no banner.
    const bool banner = context.adsSdk != nullptr;
    const bool atTop = context.adsSettings.bannerPlacement.value_or(AdsManager::BannerPlacement::Bottom) ==
                       AdsManager::BannerPlacement::Top;
    const float top = banner && atTop ? kBannerStripHeight : 0.0f;
    const float bottom = banner && !atTop ? kBannerStripHeight : 0.0f;
    const float bandTop = 1080.0f + top, bandBottom = 1920.0f - bottom;
    UiPaint(UiStretched(world, r, "Background"), Color::Hex(0xFF9F1C));
    UiPaint(UiNode(world, r,
                   {.name = "BackgroundBand",
                    .at = {540.0f, (bandTop + bandBottom) / 2.0f},
                    .size = {1080.0f, bandBottom - bandTop}}),
            Color::Hex(0xF25F5C));
    UiPaint(UiNode(world, r, {.name = "LogoCrust", .at = {540.0f, 760.0f + top}, .size = {560.0f, 560.0f}}),
            Color::Hex(0xE8A33D), 280.0f);
    UiPaint(UiNode(world, r, {.name = "LogoSauce", .at = {540.0f, 760.0f + top}, .size = {470.0f, 470.0f}}),
            Color::Hex(0xD7263D), 235.0f);
    UiPaint(UiNode(world, r, {.name = "LogoCheese", .at = {540.0f, 760.0f + top}, .size = {420.0f, 420.0f}}),
            Color::Hex(0xFFD23F), 210.0f);
    const float toppings[][2] = {{430, 660}, {640, 690}, {520, 860}, {660, 840}, {410, 820}, {545, 620}};
    for (const auto& t : toppings)
        UiPaint(UiNode(world, r, {.name = "LogoTopping", .at = {t[0], t[1] + top}, .size = {70.0f, 70.0f}}),
                Color::Hex(0xB3202F), 35.0f);
    Text* title = UiLabel(world, r,
                          {.name = "Title",
                           .text = "SNACKLINE",
                           .at = {540.0f, 1220.0f + top},
                           .size = {1040.0f, 220.0f},
                           .fontSize = 150.0f,
                           .color = Color::Hex(0xFFFFFF)});
    title->outlineWidth = 12.0f;
    UiLabel(world, r,
            {.name = "Subtitle",
             .text = "RUN. STACK. SERVE.",
             .at = {540.0f, 1380.0f + top},
             .size = {900.0f, 100.0f},
             .fontSize = 60.0f,
             .color = Color::Hex(0xFFF4DF)});
    UiLabel(world, r,
            {.name = "Publisher",
             .text = "Snackline Games",
             .at = {540.0f, 1660.0f + top},
             .size = {800.0f, 80.0f},
             .fontSize = 44.0f,
             .color = Color::Hex(0xFFF4DF)});
}

}  // namespace

void CrossPromotionStart::Start() {
    // Looks the manager up when the scene starts; without one, nothing is loaded.
    if (CrossPromotionManager* promo = CrossPromotionManager::Instance()) promo->LoadCrossPromotionDataFromServer();
}

void StartupSceneSwitch::Start() {
    Invoke("LoadNextScene", 2.0f, [this] {
        // Scene 1 is the second in the list. With fewer than two scenes the title card simply
        // stays.
        if (world().sceneList().size() >= 2) world().LoadScene(1);
    });
}

void AddStartupScene(platform::World& world, GameContext& context) {
    BuildTitleCard(world, context);
    world.CreateObject("StartupBack")->AddComponent<StartupBack>();
    if (!context.promo.plistLink.empty())
        world.CreateObject("CrossPromotionStart")->AddComponent<CrossPromotionStart>();
    // A setting left out is the manager's default: no store account, the splash switch off.
    const AdsSettings& ads = context.adsSettings;
    const bool account = ads.accountName.value_or(AdsManager::Account::None) != AdsManager::Account::None;
    const bool splash = ads.splashSceneSwitch.value_or(AdsManager::SplashSceneSwitcher::Disable) ==
                        AdsManager::SplashSceneSwitcher::Enable;
    if (account && splash) return;
    world.log.Error(std::string("Start-up: ") +
                    (account ? "the ads settings' splash switch (splashSceneSwitch) is not Enable"
                             : "the ads settings name no store account (accountName None), so there are no ads") +
                    "; the next scene loads in 2 s without the ads manager");
    world.CreateObject("StartupSceneSwitch")->AddComponent<StartupSceneSwitch>();
}

// Reports the same two conditions that make AddStartupScene use its fallback. A setting left out
// counts as None or Disable, and the checks are independent, so empty settings give two problems.
std::vector<ContentProblem> CheckStartupSettings(const AdsSettings& settings, const std::string& file) {
    std::vector<ContentProblem> problems;
    if (settings.accountName.value_or(AdsManager::Account::None) == AdsManager::Account::None)
        problems.push_back({file, "accountName",
                            "must name a store account: without one there are no ads, and the "
                            "start-up scene moves on only by its fallback"});
    if (settings.splashSceneSwitch.value_or(AdsManager::SplashSceneSwitcher::Disable) !=
        AdsManager::SplashSceneSwitcher::Enable)
        problems.push_back({file, "splashSceneSwitch",
                            "must be \"Enable\": the ads manager is what moves on from "
                            "the start-up scene"});
    return problems;
}

}  // namespace snackline
