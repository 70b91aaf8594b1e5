// The runner rig of the main scene, one template: the runner with its look, hand-and-pan mount (the
// controller equips the record's hand and pan there when the level is set up), first chain slot, money
// bundle and over-head cash text, the chain parent, and the three cameras. The chain parent and the
// cameras must not move with the runner, so they are its siblings under the rig's root.
#include "game/core/CourseGeometry.h"
#include "game/core/TagsManager.h"
#include "game/runner/MyManualTranslate.h"
#include "game/runner/PlayerController.h"
#include "game/runner/TouchSteering.h"
#include "game/templates/Build.h"
#include "game/templates/TemplateLibrary.h"

namespace snackline {

using namespace build;
using platform::World;

namespace {

GameObject* BuildRunnerRig(World& world, Transform* parent, const TemplateParams&) {
    // The root is a side object: its serial comes from the side range, so every object of the rig, and
    // every one built after it, keeps the serial (and so the name in the events stream) it had before the
    // rig had a root.
    world.BeginSideObjects();
    GameObject* rig = world.CreateObject("RunnerRig", parent);
    world.EndSideObjects();
    Transform* under = &rig->transform();

    GameObject* runner = world.CreateObject("Player", under);
    runner->tag = TagsManager::player;
    auto* box = runner->AddComponent<platform::BoxCollider>();
    box->SetTrigger(true);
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
    Part(world, &runner->transform(), "ArmL", PrimitiveType::Capsule, Color::Hex(0xFFFFFF), Vector3(-0.55f, 1.6f, 0.5f),
         Vector3(0.28f, 0.28f, 1.0f));
    Part(world, &runner->transform(), "ArmR", PrimitiveType::Capsule, Color::Hex(0xFFFFFF), Vector3(0.55f, 1.6f, 0.5f),
         Vector3(0.28f, 0.28f, 1.0f));
    GameObject* mount = Group(world, &runner->transform(), "HandPanParent", Vector3(-0.75f, 1.35f, 1.0f));
    pc->handPanParent = &mount->transform();
    pc->initialItemPos =
        &Marker(world, &runner->transform(), "InitialItemPos", Vector3(0, 1.05f, course::kFirstSlotAhead))->transform();
    GameObject* bundle = Group(world, &runner->transform(), "MoneyBundle", Vector3(0, 1.6f, 0.9f));
    for (int i = 0; i < 4; ++i)
        Part(world, &bundle->transform(), "Bills", PrimitiveType::Cube, Color::Hex(0x43A047), Vector3(0, 0.18f * i, 0),
             Vector3(1.0f, 0.15f, 0.6f), Vector3(0, 8.0f * i, 0));
    bundle->SetActive(false);
    pc->moneyBundle = bundle;
    GameObject* overhead = Group(world, &runner->transform(), "PlayerOverheadCanvas", Vector3(0, 4.4f, 0));
    pc->cashInHandValueTXT =
        Label(world, &overhead->transform(), "Cash", "$0", Vector3(0.0f), 0.7f, Color::Hex(0x43E05A));
    pc->cashInHandValueTXT->givenWay = true;  // what the player carries reads over every sign it passes

    GameObject* chain = world.CreateObject("SeriesParent", under);
    chain->AddComponent<SeriesParent>();
    pc->parent = chain;
    pc->unpickedParent = world.CreateObject("UnpickedParent", under);

    auto camera = [&](const char* name, Vector3 offset, Vector3 look, float blend, bool active) {
        GameObject* go = world.CreateObject(name, under);
        auto* cam = go->AddComponent<platform::VirtualCamera>();
        cam->SetFollow(&runner->transform());
        cam->SetLookAt(&runner->transform());
        cam->followOffset = offset;
        cam->lookOffset = look;
        cam->blendTime = blend;
        go->SetActive(active);
        return cam;
    };
    pc->followCamera = camera("FollowCamera", Vector3(0, 10.0f, -9.0f), Vector3(0, 0, 9.0f), 0.0f, true);
    pc->distributionCamera =
        camera("DistributionCamera", Vector3(14.0f, 8.0f, -1.0f), Vector3(-1.5f, 1.0f, 2.5f), 1.0f, false);
    pc->moneyMeterCamera = camera("MoneyMeterCamera", Vector3(2.0f, 4.0f, -14.0f), Vector3(0, 2.0f, 0), 0.35f, false);
    return rig;
}

}  // namespace

void RegisterRunnerTemplates(std::map<std::string, TemplateInfo>& table) {
    table["RunnerRig"] = {BuildRunnerRig, {}};
}

}  // namespace snackline
