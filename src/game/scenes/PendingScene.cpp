// Pending scenes and the start-up scene.
#include "game/scenes/PendingScene.h"

#include "game/ads/AdsManager.h"
#include "game/scenes/GameContext.h"

namespace snackline {

void PendingSceneReturnToMain::Start() {
    world().log.Info("The " + sceneName + " scene is not built yet; back to Main");
    world().LoadScene("Main");
}

void AddPendingScene(platform::World& world, const std::string& sceneName) {
    world.CreateObject(sceneName)->AddComponent<PendingSceneReturnToMain>()->sceneName = sceneName;
}

void StartupSceneSwitch::Start() {
    Invoke("LoadNextScene", 2.0f, [this] {
        if (world().sceneList().size() >= 2) world().LoadScene(1);
    });
}

void AddStartupScene(platform::World& world, GameContext& context) {
    auto* ads = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
    LoadAdsSettings(context.contentDir + "/ads.json", world.log).ApplyTo(*ads);
    if (ads->accountName != AdsManager::Account::None &&
        ads->splashSceneSwitch == AdsManager::SplashSceneSwitcher::Enable)
        return;
    world.log.Error(
        "Start-up: the ads settings give no store account or no splash switch; the next scene loads in 2 s "
        "without the ads manager");
    world.CreateObject("StartupSceneSwitch")->AddComponent<StartupSceneSwitch>();
}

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
