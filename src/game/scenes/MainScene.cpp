// Main scene layout: the game manager with its scene values, the runner rig from its template, and the interface.
#include "game/scenes/MainScene.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/runner/PlayerController.h"
#include "game/scenes/GameContext.h"
#include "game/scenes/MainSceneUi.h"
#include "game/templates/Build.h"
#include "game/templates/TemplateLibrary.h"
#include "game/ui/UIManager.h"

namespace snackline {

using namespace build;
using platform::World;

// Assembles the main scene in dependency order: the game manager and its level parent, then the
// runner rig, then the interface, which needs the manager and the canvas above the runner.
// Manager, player controller and interface end up pointing at one another.
void BuildMainScene(World& world, GameContext& context) {
    GameObject* gmObject = world.CreateObject("GameManager");
    auto* gm = gmObject->AddComponent<GameManager>();
    gm->newItemAfterEveryNLevels = 10;
    gm->giveRewardAfterEveryNLevels = 2;
    gm->levelParent = world.CreateObject("LevelParent");
    gmObject->AddComponent<LevelManager>();

    GameObject* rig = TemplateLibrary::Instantiate(world, "RunnerRig");
    PlayerController* pc = rig ? rig->GetComponentInChildren<PlayerController>() : nullptr;
    GameObject* overhead = nullptr;
    // A rig that is absent or has no PlayerController is tolerated: the links are skipped and the
    // interface gets a null overhead canvas. Otherwise that canvas is the parent of the runner's
    // cash text.
    if (pc) {
        pc->gameManager = platform::Ref<GameManager>(gm);
        gm->playerController = pc;
        if (pc->cashInHandValueTXT && pc->cashInHandValueTXT->gameObject().transform().parent())
            overhead = &pc->cashInHandValueTXT->gameObject().transform().parent()->gameObject();
    }
    gm->uiManager = BuildMainSceneUi(world, gm, overhead, context.contentDir);
}

}  // namespace snackline
