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

void AddStartupScene(platform::World& world, GameContext& context) {
    auto* ads = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
    LoadAdsSettings(context.contentDir + "/ads.json", world.log).ApplyTo(*ads);
}

}  // namespace snackline
