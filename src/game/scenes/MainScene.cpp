// Main scene layout: scene values of the runner, cameras and game manager live here.
#include "game/scenes/MainScene.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/runner/PlayerController.h"
#include "game/scenes/GameContext.h"
#include "game/scenes/MainSceneUi.h"
#include "game/scenes/RunnerRig.h"
#include "game/templates/Build.h"
#include "game/ui/UIManager.h"

namespace snackline {

using namespace build;
using platform::World;

// Assembles the level scene in dependency order: the game manager comes first, the runner is then
// linked to it in both directions, and the interface comes last because its builder needs the
// manager and the canvas that holds the runner's cash text.
void BuildMainScene(World& world, GameContext& context) {
    GameObject* gmObject = world.CreateObject("GameManager");
    auto* gm = gmObject->AddComponent<GameManager>();
    gm->newItemAfterEveryNLevels = 10;
    gm->giveRewardAfterEveryNLevels = 2;
    gm->levelParent = world.CreateObject("LevelParent");
    gmObject->AddComponent<LevelManager>();

    PlayerController* pc = BuildRunner(world);
    pc->gameManager = platform::Ref<GameManager>(gm);
    gm->playerController = pc;
    // The overhead canvas is reached as the parent of the cash text, so moving that text under
    // another object changes what the interface receives. A text without a parent gives null.
    gm->uiManager = BuildMainSceneUi(world, gm,
                                     pc->cashInHandValueTXT->gameObject().transform().parent()
                                         ? &pc->cashInHandValueTXT->gameObject().transform().parent()->gameObject()
                                         : nullptr,
                                     context.contentDir);
}

}  // namespace snackline
