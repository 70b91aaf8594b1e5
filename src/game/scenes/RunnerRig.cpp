// The runner rig of the main scene: the runner with its look, hand-and-pan mount, first chain slot,
// money bundle and over-head cash text, the chain parent, and the three cameras.
#include "game/scenes/RunnerRig.h"

#include "game/core/CourseGeometry.h"
#include "game/core/TagsManager.h"
#include "game/runner/MyManualTranslate.h"
#include "game/runner/PlayerController.h"
#include "game/runner/TouchSteering.h"
#include "game/templates/Build.h"

namespace snackline {

using namespace build;
using platform::World;

// Assembles the player object with everything its controller points to, and returns that
// controller. The look, the mount, the first slot, the bundle and the cash text hang under the
// runner and move with it; the chain and the unpicked items get parents of their own outside it,
// so they do not inherit its movement. The controller's fields are filled as each piece is made,
// and the cameras come last, aimed at the finished runner.
PlayerController* BuildRunner(World& world) {
    GameObject* runner = world.CreateObject("Player");
    runner->tag = TagsManager::player;
    auto* box = runner->AddComponent<platform::BoxCollider>();
    box->SetTrigger(true);
    // Centred at half its height, the box stands on the runner's floor level. In depth it runs
    // from 0.4 - 1.1 = -0.7 to 1.5, so it reaches further ahead than behind.
    box->SetCenter(Vector3(0, course::kRunnerBoxHeight / 2, 0.4f));
    box->SetSize(Vector3(2.2f, course::kRunnerBoxHeight, 2.2f));
    auto* pc = runner->AddComponent<PlayerController>();
    pc->speedForward = 10.0f;
    pc->maxItemSpeed = 10.0f;
    pc->collisionRevert = 4.0f;
    auto* steer = runner->AddComponent<MyManualTranslate>();
    steer->damping = 10.0f;
    runner->AddComponent<TouchSteering>()->steering = steer;

    // The runner: a chef in white with a red scarf.
    Part(world, &runner->transform(), "Legs", PrimitiveType::Capsule, Color::Hex(0x2B3A55), Vector3(0, 0.7f, 0),
         Vector3(0.8f, 1.4f, 0.6f));
    Part(world, &runner->transform(), "Body", PrimitiveType::Capsule, Color::Hex(0xFFFFFF), Vector3(0, 1.75f, 0),
         Vector3(1.1f, 1.3f, 0.8f));
    Part(world, &runner->transform(), "Scarf", PrimitiveType::Torus, Color::Hex(0xE53935), Vector3(0, 2.3f, 0),
         Vector3(0.7f, 0.2f, 0.7f));
    Part(world, &runner->transform(), "Head", PrimitiveType::Sphere, Color::Hex(0xF2C29B), Vector3(0, 2.75f, 0),
         Vector3(0.75f));
    Part(world, &runner->transform(), "Hat", PrimitiveType::Cylinder, Color::Hex(0xFFFFFF), Vector3(0, 3.3f, 0),
         Vector3(0.7f, 0.5f, 0.7f));
    Part(world, &runner->transform(), "HatTop", PrimitiveType::Sphere, Color::Hex(0xFFFFFF), Vector3(0, 3.6f, 0),
         Vector3(0.9f, 0.5f, 0.9f));
    // The arms are long in z instead of y, so they point forward, towards the mount at z 1.0.
    Part(world, &runner->transform(), "ArmL", PrimitiveType::Capsule, Color::Hex(0xFFFFFF), Vector3(-0.55f, 1.6f, 0.5f),
         Vector3(0.28f, 0.28f, 1.0f));
    Part(world, &runner->transform(), "ArmR", PrimitiveType::Capsule, Color::Hex(0xFFFFFF), Vector3(0.55f, 1.6f, 0.5f),
         Vector3(0.28f, 0.28f, 1.0f));
    GameObject* mount = Group(world, &runner->transform(), "HandPanParent", Vector3(-0.75f, 1.35f, 1.0f));
    pc->handPanParent = &mount->transform();
    // A child of the runner, so the first chain position moves with it; the distance ahead comes
    // from the shared course constant.
    pc->initialItemPos =
        &Marker(world, &runner->transform(), "InitialItemPos", Vector3(0, 1.05f, course::kFirstSlotAhead))->transform();
    GameObject* bundle = Group(world, &runner->transform(), "MoneyBundle", Vector3(0, 1.6f, 0.9f));
    // Bills 0.15 thick are stacked every 0.18, leaving gaps of 0.03, and each is turned 8 degrees
    // more than the one below: 0, 8, 16, 24.
    for (int i = 0; i < 4; ++i)
        Part(world, &bundle->transform(), "Bills", PrimitiveType::Cube, Color::Hex(0x43A047), Vector3(0, 0.18f * i, 0),
             Vector3(1.0f, 0.15f, 0.6f), Vector3(0, 8.0f * i, 0));
    // The stack is complete but hidden, and the controller gets it as one object to switch.
    bundle->SetActive(false);
    pc->moneyBundle = bundle;
    GameObject* overhead = Group(world, &runner->transform(), "PlayerOverheadCanvas", Vector3(0, 4.4f, 0));
    pc->cashInHandValueTXT =
        Label(world, &overhead->transform(), "Cash", "$0", Vector3(0.0f), 0.7f, Color::Hex(0x43E05A));

    GameObject* chain = world.CreateObject("SeriesParent");
    chain->AddComponent<SeriesParent>();
    pc->parent = chain;
    pc->unpickedParent = world.CreateObject("UnpickedParent");

    // The three cameras share the runner as follow and look target and differ in offsets, blend
    // time and starting state. The active flag is set last, once the targets and offsets are in
    // place.
    auto camera = [&](const char* name, Vector3 offset, Vector3 look, float blend, bool active) {
        GameObject* go = world.CreateObject(name);
        auto* cam = go->AddComponent<platform::VirtualCamera>();
        cam->SetFollow(&runner->transform());
        cam->SetLookAt(&runner->transform());
        cam->followOffset = offset;
        cam->lookOffset = look;
        cam->blendTime = blend;
        go->SetActive(active);
        return cam;
    };
    // The one camera that starts active. With the runner at z 20 it belongs at z 11, 10 up,
    // looking at z 29, so the track ahead fills the view. Its zero blend time differs from the 1.0
    // and 0.35 of the two that start switched off.
    pc->followCamera = camera("FollowCamera", Vector3(0, 10.0f, -9.0f), Vector3(0, 0, 9.0f), 0.0f, true);
    pc->distributionCamera =
        camera("DistributionCamera", Vector3(14.0f, 8.0f, -1.0f), Vector3(-1.5f, 1.0f, 2.5f), 1.0f, false);
    pc->moneyMeterCamera = camera("MoneyMeterCamera", Vector3(2.0f, 4.0f, -14.0f), Vector3(0, 2.0f, 0), 0.35f, false);
    return pc;
}

}  // namespace snackline
