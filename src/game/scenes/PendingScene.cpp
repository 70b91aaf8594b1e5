// Pending scenes.
#include "game/scenes/PendingScene.h"

namespace snackline {

// Sends a scene without content back to Main: AddPendingScene stores the name on the component,
// and Start logs it before asking for the load.
void PendingSceneReturnToMain::Start() {
    world().log.Info("The " + sceneName + " scene is not built yet; back to Main");
    world().LoadScene("Main");
}

void AddPendingScene(platform::World& world, const std::string& sceneName) {
    world.CreateObject(sceneName)->AddComponent<PendingSceneReturnToMain>()->sceneName = sceneName;
}

}  // namespace snackline
