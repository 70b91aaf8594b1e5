// Sandbox scene layout: scene values of the generator, the swerve rig, its camera and the key help.
#include "game/scenes/SandboxScene.h"
#include "game/core/CourseGeometry.h"

#include "game/content/SandboxLayout.h"
#include "game/runner/LevelGenerator.h"
#include "game/runner/StayOnTrack.h"
#include "game/runner/SwerveTest.h"
#include "game/templates/Build.h"
#include "game/templates/TemplateLibrary.h"
#include "platform/World.h"

namespace snackline {

using namespace build;
using platform::World;

namespace {

// A designers' tool, not a screen of the game: back (Escape) closes the program where it can close.
class SandboxBack : public platform::Component {
public:
    bool OnBackRequested() override {
        if (!world().backend().CanQuit()) return false;
        world().RequestQuit();
        return true;
    }
};

// R puts the rig back where it started, facing down the track, with the body on the centre line.
class SandboxReset : public platform::Component {
public:
    SwerveTest* rig = nullptr;
    Vector3 start{0.0f};
    void Update() override {
        if (!rig || !world().input.GetKeyDown(platform::Key::R)) return;
        rig->parent->SetLocalPosition(start);
        rig->parent->SetLocalRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        if (!rig->rb) return;
        rig->rb->transform().SetLocalPosition(Vector3(0.0f));
        rig->rb->SetPosition(platform::Vector2(start.x, start.y));
    }
};

// The rig: a crash-test figure the runner's size on a 2D body, and an arrow on the floor that shows
// where forward is. The camera hangs off the body, so it follows swerves and turns alike.
SwerveTest* BuildRig(World& world, Transform* track) {
    GameObject* rig = world.CreateObject("SwerveRig");
    rig->transform().SetLocalPosition(Vector3(0, 0, 2.0f));
    auto* swerve = rig->AddComponent<SwerveTest>();
    swerve->speed = 5.0f;  // forward at 10 a second, as fast as the runner
    swerve->minX = -3.5f;  // the body stays half its width inside the rails
    swerve->maxX = 3.5f;
    swerve->parent = &rig->transform();
    auto* onTrack = rig->AddComponent<StayOnTrack>();
    onTrack->track = track;
    onTrack->holdAtEdge = true;  // no driving off into the sky

    GameObject* body = world.CreateObject("Body", &rig->transform());
    auto* rb = body->AddComponent<platform::Rigidbody2D>();
    rb->SetBodyType(platform::BodyType2D::Kinematic);
    rb->SetGravityScale(0.0f);
    auto* box = body->AddComponent<platform::BoxCollider2D>();
    box->size = {1.4f, course::kRunnerBoxHeight};
    box->offset = {0.0f, course::kRunnerBoxHeight / 2};
    swerve->rb = rb;
    onTrack->probe = &body->transform();
    onTrack->edgeInset = 0.5f;  // the figure's middle stays this far inside the rails' foot
    auto* reset = rig->AddComponent<SandboxReset>();
    reset->rig = swerve;
    reset->start = rig->transform().localPosition();

    const Color yellow = Color::Hex(0xFFC928), ink = Color::Hex(0x22252B);
    Part(world, &body->transform(), "Legs", PrimitiveType::Capsule, ink, Vector3(0, 0.7f, 0),
         Vector3(0.8f, 1.4f, 0.6f));
    Part(world, &body->transform(), "Torso", PrimitiveType::Capsule, yellow, Vector3(0, 1.75f, 0),
         Vector3(1.1f, 1.3f, 0.8f));
    Part(world, &body->transform(), "Head", PrimitiveType::Sphere, yellow, Vector3(0, 2.75f, 0), Vector3(0.75f));
    Part(world, &body->transform(), "Visor", PrimitiveType::Cube, ink, Vector3(0, 2.8f, 0.3f),
         Vector3(0.55f, 0.18f, 0.2f));
    Part(world, &body->transform(), "Arrow", PrimitiveType::Cube, Color::Hex(0xFF7A1A), Vector3(0, 0.03f, 1.6f),
         Vector3(0.9f, 0.04f, 0.9f), Vector3(0, 45.0f, 0));

    auto* camera = world.CreateObject("FollowCamera")->AddComponent<platform::VirtualCamera>();
    camera->SetFollow(&Marker(world, &body->transform(), "CameraSpot", Vector3(0, 10.0f, -9.0f))->transform());
    camera->SetLookAt(&Marker(world, &body->transform(), "CameraAim", Vector3(0, 0, 9.0f))->transform());
    camera->followOffset = Vector3(0.0f);
    camera->blendTime = 0.0f;
    return swerve;
}

void Caption(World& world, Transform* canvas, const std::string& name, const std::string& text, float cy, float size,
             Color color) {
    GameObject* go = world.CreateObject(name, canvas);
    go->AddComponent<platform::RectTransform>()->Place(540.0f, cy, 1000.0f, size * 1.6f);
    auto* t = go->AddComponent<platform::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->outlineWidth = size / 14.0f;
}

}  // namespace

SandboxScene BuildSandboxScene(World& world, const std::string& contentDir) {
    std::vector<ContentProblem> problems;
    const SandboxLayout layout = ReadSandboxLayout(contentDir, TemplateLibrary::Lookup(), problems);
    for (const ContentProblem& p : problems) world.log.Error("Sandbox: " + p.ToString());
    if (!layout.found) world.log.Error("Sandbox: " + contentDir + "/sandbox.json is missing; no track is laid");

    SandboxScene scene;
    Transform* track = &world.CreateObject("LevelParent")->transform();
    scene.generator = world.CreateObject("LevelGenerator")->AddComponent<LevelGenerator>();
    scene.generator->levelParent = track;
    // The track begins behind the rig, so that the camera sees no edge of it.
    scene.generator->poser = &Marker(world, nullptr, "Poser", Vector3(0, 0, -10.0f))->transform();
    for (const std::string& name : layout.chunks) scene.generator->chunks.push_back(TemplateLibrary::Get(name));
    scene.rig = BuildRig(world, track);

    GameObject* canvas = world.CreateObject("SandboxCanvas");
    canvas->AddComponent<SandboxBack>();
    canvas->AddComponent<platform::RectTransform>()->Stretch();
    canvas->AddComponent<platform::Canvas>()->sortingOrder = 10;
    Caption(world, &canvas->transform(), "Title", "SANDBOX", 150.0f, 110.0f, Color::Hex(0xFFD21F));
    Caption(world, &canvas->transform(), "Keys", "\u2191\u2193 drive  \u2190\u2192 swerve  A D turn  R start", 1800.0f,
            44.0f, Color::Hex(0xFFFFFF));
    return scene;
}

}  // namespace snackline
