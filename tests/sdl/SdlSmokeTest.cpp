// Smoke check of the desktop backend under a virtual display: a small scene (ground, coloured
// primitives, a blend-shape mesh, a translucent box, particles, a picture on a quad, a world label, a
// model picture, and a second one of the same size drawn in the same frame), a canvas with a half-filled rounded image,
// buttons, toggles, a slider and texts, and a short sound. After 30 frames the screenshot must show the primitives
// where the camera puts them, the texts with their outline and the fill; a mouse swipe that starts on a strip's button
// moves the strip. Usage: SdlSmokeTest OUT.png [--frames N] [--objects N] [--msaa N] [--window WxH] (more than 30
// frames: prints the median frame time; a window that is not 9:16 checks the letterbox, and that a drag starting in its
// bars moves the pointer)
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/gl/Letterbox.h"
#include "platform/sdl/SdlBackend.h"
#include "sdl/PngRead.h"

using namespace platform;

namespace {

using testing_support::Png;
using testing_support::ReadPng;

// Hands back the object with its MeshRenderer already on it, so a caller can reach through
// GetComponent for what has no parameter here, such as the texture or the unlit flag.
GameObject* Shape(World& w, PrimitiveType type, Color c, Vector3 pos, Vector3 scale = Vector3(1.0f)) {
    GameObject* go = w.CreateObject("shape");
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = type;
    r->material.color = c;
    return go;
}

// cx and cy give the element's centre in reference pixels from the parent's top left corner: the
// PLAY label at (300, 90) sits in the middle of its 600 by 180 button. The rectangle is placed
// before T is added, and the new component is returned for further settings.
template <class T>
T* UiElement(World& w, Transform* parent, float cx, float cy, float width, float height) {
    GameObject* go = w.CreateObject("ui", parent);
    go->AddComponent<RectTransform>()->Place(cx, cy, width, height);
    return go->AddComponent<T>();
}

// BuildScene places the camera and the shapes from these constants and Project computes the
// expected pixels from the same ones. Moving something here moves both; a literal changed in one
// place alone would make the pixel checks look at the wrong spot.
const Vector3 kCameraPos{0.0f, 4.5f, -6.0f}, kCameraTarget{0.0f, 0.5f, 3.0f};
const Vector3 kRedCube{-1.6f, 0.5f, 1.0f}, kYellowSphere{1.6f, 0.5f, 1.0f}, kLabel{2.0f, 3.2f, 7.0f},
    kCoveredLabel{-0.4f, 3.4f, 7.0f};
// The vertical angle in degrees, as glm::perspective takes it after conversion to radians.
constexpr float kFov = 55.0f;

// Declared ahead because BuildScene needs the label's place on the screen to lay an interface
// element over it.
glm::vec2 Project(const Vector3& p, const GameArea& a);

// Returns the clip its speaker plays.
ClipRef BuildScene(World& w, int extraObjects, const GameArea& area) {
    Shape(w, PrimitiveType::Quad, Color::Hex(0xF4EEDD), {0, 0, 10}, {8, 1, 40})
        ->GetComponent<MeshRenderer>()
        ->material.mainTexture = "checker";
    // A sign: red on the left, blue on the right, a white band at the top, facing the camera.
    std::vector<uint8_t> sign(32 * 16 * 4, 255);
    for (int y = 3; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &sign[(y * 32 + x) * 4];
            p[0] = x < 16 ? 230 : 30;
            p[1] = 40;
            p[2] = x < 16 ? 40 : 230;
        }
    w.pictures.AddImage("sign", 32, 16, std::move(sign));
    GameObject* board = Shape(w, PrimitiveType::Quad, Color(1, 1, 1, 1), {-2.6f, 2.6f, 6.0f}, {2.0f, 1.0f, 1.0f});
    board->transform().SetLocalRotation(EulerDegrees({-90.0f, 0.0f, 0.0f}));
    board->GetComponent<MeshRenderer>()->material.mainTexture = "sign";
    board->GetComponent<MeshRenderer>()->material.unlit = true;
    Shape(w, PrimitiveType::Cube, Color::Hex(0xFF7043), {-4.2f, 0.2f, 10}, {0.3f, 0.4f, 40});
    Shape(w, PrimitiveType::Cube, Color::Hex(0xFF7043), {4.2f, 0.2f, 10}, {0.3f, 0.4f, 40});
    Shape(w, PrimitiveType::Cube, Color::Hex(0xE53935), kRedCube);
    Shape(w, PrimitiveType::Sphere, Color::Hex(0xFDD835), kYellowSphere);
    Shape(w, PrimitiveType::Cylinder, Color::Hex(0x43A047), {0.0f, 0.5f, 2.2f});
    Shape(w, PrimitiveType::Cone, Color::Hex(0xFB8C00), {-1.6f, 0.5f, 4.0f});
    Shape(w, PrimitiveType::Capsule, Color::Hex(0x8E24AA), {0.0f, 0.5f, 4.0f});
    Shape(w, PrimitiveType::Torus, Color::Hex(0xEC407A), {1.6f, 0.3f, 4.0f}, {1.2f, 1.2f, 1.2f});
    Shape(w, PrimitiveType::Disc, Color::Hex(0x1E88E5), {0.0f, 0.02f, -1.5f}, {1.5f, 1, 1.5f});
    Shape(w, PrimitiveType::Cube, Color(0.2f, 0.6f, 1.0f, 0.45f), {0.0f, 1.2f, 7.0f}, {6.0f, 2.4f, 0.3f});

    GameObject* sign3d = w.CreateObject("label");
    sign3d->transform().SetLocalPosition(kLabel);
    auto* labelText = sign3d->AddComponent<Text>();
    labelText->text = "GO";
    labelText->fontSize = 100;  // one world unit

    // A red label whose left half lies under a translucent dark pill of the interface.
    GameObject* covered = w.CreateObject("covered label");
    covered->transform().SetLocalPosition(kCoveredLabel);
    auto* coveredText = covered->AddComponent<Text>();
    coveredText->text = "$270";
    coveredText->fontSize = 60;
    coveredText->color = Color::Hex(0xFF2020);

    GameObject* blob = w.CreateObject("blob");
    blob->transform().SetLocalPosition({-1.0f, 0.5f, 2.6f});
    auto* skinned = blob->AddComponent<SkinnedMeshRenderer>();
    skinned->mesh = PrimitiveType::Sphere;
    skinned->material.color = Color::Hex(0x00ACC1);
    skinned->blendShapes = {{"squash", {1.5f, 0.5f, 1.5f}, {0.0f, -0.25f, 0.0f}},
                            {"lift", {1, 1, 1}, {0.0f, 1.5f, 0.0f}}};
    skinned->SetBlendShapeWeight(0, 60.0f);
    skinned->SetBlendShapeWeight(1, 40.0f);

    GameObject* burst = w.CreateObject("burst");
    burst->transform().SetLocalPosition({1.0f, 1.0f, 2.5f});
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->startColor = Color::Hex(0xFFEB3B);
    ps->duration = 5.0f;
    ps->count = 24;
    ps->Play();

    for (int i = 0; i < extraObjects; ++i)
        Shape(w, static_cast<PrimitiveType>(i % 6), Color::Hex(0x66BB6A + 977 * i),
              {-3.5f + (i % 8), 0.3f, 9.0f + (i / 8) * 1.5f}, Vector3(0.6f));

    GameObject* model = w.CreateObject("model");
    model->SetActive(false);
    auto* part = w.CreateObject("bun", &model->transform());
    part->AddComponent<MeshRenderer>()->mesh = PrimitiveType::Sphere;
    part->GetComponent<MeshRenderer>()->material.color = Color::Hex(0xF9A825);
    part->transform().SetLocalScale({1.0f, 0.6f, 1.0f});
    w.pictures.AddModel("bun", CaptureModel(*model), 128);
    // A second model of the same size, drawn in the same frame: each picture shows its own model.
    part->GetComponent<MeshRenderer>()->material.color = Color::Hex(0x3949AB);
    w.pictures.AddModel("berry", CaptureModel(*model), 128);

    GameObject* target = w.CreateObject("look");
    target->transform().SetLocalPosition(kCameraTarget);
    GameObject* cam = w.CreateObject("camera");
    cam->transform().SetLocalPosition(kCameraPos);
    auto* vc = cam->AddComponent<VirtualCamera>();
    vc->SetLookAt(&target->transform());
    vc->fieldOfView = kFov;

    GameObject* canvas = w.CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    Transform* root = &canvas->transform();
    auto* fill = UiElement<Image>(w, root, 540, 1320, 800, 60);
    fill->color = Color::Hex(0x7CB342);
    fill->cornerRadius = 30;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.5f;
    fill->outlineColor = Color(1, 1, 1, 1);
    fill->outlineWidth = 6;
    auto* dial = UiElement<Image>(w, root, 920, 160, 200, 200);
    dial->color = Color::Hex(0xFFCA28);
    dial->cornerRadius = 100;
    dial->fillMethod = FillMethod::Radial360;
    dial->fillAmount = 0.7f;
    // An opaque cover over the dial's lower half, as a win panel's dial has: the renderer leaves out what
    // it hides, and nothing of what shows.
    UiElement<Image>(w, root, 920, 220, 220, 120)->color = Color::Hex(0x263238);
    auto* pic = UiElement<Image>(w, root, 160, 160, 200, 200);
    pic->sprite.name = "bun";
    UiElement<Image>(w, root, 160, 420, 200, 200)->sprite.name = "berry";

    auto* buttonImage = UiElement<Image>(w, root, 540, 1600, 600, 180);
    buttonImage->color = Color::Hex(0x43A047);
    buttonImage->cornerRadius = 60;
    buttonImage->gameObject().AddComponent<Button>();
    auto* label = UiElement<Text>(w, &buttonImage->transform(), 300, 90, 600, 180);
    label->text = "PLAY";
    label->fontSize = 96;

    auto* title = UiElement<Text>(w, root, 540, 160, 700, 140);
    title->text = "LEVEL 7";
    title->fontSize = 110;
    title->outlineWidth = 8;

    const Vector2 labelAt = area.ToReference(Project(kCoveredLabel, area).x, Project(kCoveredLabel, area).y);
    UiElement<Image>(w, root, labelAt.x - 150, labelAt.y, 300, 140)->color = Color(0.1f, 0.1f, 0.2f, 0.55f);

    auto* toggle = UiElement<Toggle>(w, root, 540, 1440, 200, 90);
    toggle->isOn = true;
    auto* mute = UiElement<Image>(w, root, 120, 1440, 110, 110);
    mute->color = Color::Hex(0x29B6F6);
    mute->cornerRadius = 24;
    mute->gameObject().AddComponent<Toggle>()->isOn = false;
    auto* track = UiElement<Image>(w, root, 880, 1440, 240, 24);
    track->color = Color::Hex(0x546E7A);
    track->cornerRadius = 12;
    track->gameObject().AddComponent<Slider>()->SetValue(0.3f);
    auto* locked = UiElement<Image>(w, root, 540, 1800, 400, 100);
    locked->color = Color::Hex(0xE53935);
    locked->cornerRadius = 50;
    locked->gameObject().AddComponent<Button>()->interactable = false;
    auto* lockedLabel = UiElement<Text>(w, &locked->transform(), 200, 50, 400, 100);
    lockedLabel->text = "LOCKED";
    lockedLabel->fontSize = 56;

    // Made on demand, by its first play.
    auto clip = std::make_shared<AudioClip>("beep", 44100 / 5, [] {
        std::vector<int16_t> beep;
        for (int i = 0; i < 44100 / 5; ++i)
            beep.push_back(static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / 44100)));
        return beep;
    });
    GameObject* speaker = w.CreateObject("speaker");
    auto* source = speaker->AddComponent<AudioSource>();
    source->clip = clip;
    source->Play();
    return clip;
}

// Where the renderer puts a world point: the same camera, left-handed view, 9:16 game area.
glm::vec2 Project(const Vector3& p, const GameArea& a) {
    // glm::lookAt builds a right-handed view, in which a camera looking along +z has +x on its
    // left. The mirroring in x turns that round, so the red cube at x = -1.6 lands on the left of
    // the picture.
    const glm::mat4 view =
        glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * glm::lookAt(kCameraPos, kCameraTarget, {0, 1, 0});
    // The aspect is fixed because the game area keeps 9:16 in a window of another shape. The near
    // and far distances do not influence x and y.
    const glm::mat4 proj = glm::perspective(glm::radians(kFov), 9.0f / 16.0f, 0.2f, 1000.0f);
    const glm::vec4 c = proj * view * glm::vec4(p, 1.0f);
    // Clip coordinates run from -1 to 1 with y up, pixels run downwards, hence the minus sign for
    // y. The camera target projects to (0, 0) and so to the middle of the area: (270, 480) in a
    // 540x960 window. The point must lie in front of the camera, since c.w is the divisor.
    return {a.x + (c.x / c.w * 0.5f + 0.5f) * a.w, a.y + (0.5f - c.y / c.w * 0.5f) * a.h};
}

// Queues a left-button mouse event at window position (x, y), as a user's mouse would.
void PushMouse(Uint32 type, int x, int y) {
    // The event just enters SDL's queue; callers follow it with world.Step so that the backend
    // picks it up.
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// A page strip as the shop has one: it takes drags, including those that start on its buttons.
class DragStrip : public Component {
public:
    float dragged = 0.0f;  // reference pixels, at the end of the last drag
    int ends = 0;
    bool ReceivesPointer() const override { return true; }
    bool HandlesDrag() const override { return true; }
    // Measures from where the press began, not from the previous event, so the value is the whole
    // distance so far and is negative for a swipe to the left.
    void OnDrag(PointerEventData& e) override { dragged = e.position.x - e.pressPosition.x; }
    void OnEndDrag(PointerEventData& e) override {
        dragged = e.position.x - e.pressPosition.x;
        ++ends;
    }
};

int failures = 0;
// Records a failure and carries on, so one run can report several. The counter decides main's exit
// code and whether the pixel checks are reached.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    }
}

// Counts pixels in a reference-space rectangle that satisfy pred.
template <class Pred>
int CountIn(const Png& png, const GameArea& a, float x0, float y0, float x1, float y1, Pred pred) {
    // Reference coordinates become pixels first, so the same rectangle fits other window sizes: at
    // scale 0.5, x = 190 to 890 spans 350 pixels. The right and bottom edges are excluded. Nothing
    // clamps the rectangle, so it must lie inside the picture.
    const Vector2 p0 = a.ToPixels({x0, y0}), p1 = a.ToPixels({x1, y1});
    int n = 0;
    for (int y = static_cast<int>(p0.y); y < static_cast<int>(p1.y); ++y)
        for (int x = static_cast<int>(p0.x); x < static_cast<int>(p1.x); ++x)
            if (pred(png.At(x, y))) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "sdl_smoke.png";
    int frames = 30, extra = 0, msaa = 4, width = 540, height = 960;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) frames = std::max(30, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--objects")) extra = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--msaa")) msaa = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--window")) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    }
    std::optional<SdlBackend> holder(std::in_place);  // closed before the picture is checked, and timed
    SdlBackend& backend = *holder;
    SdlOptions options;
    options.vsync = false;
    options.msaa = msaa;
    options.width = width;
    options.height = height;
    options.screenshotPath = out;
    options.screenshotFrame = 30;
    std::string error;
    std::remove(out.c_str());
    if (!backend.Init(options, &error)) {
        std::fprintf(stderr, "FAIL: backend: %s\n", error.c_str());
        return 1;
    }
    {
        World world(backend);
        world.log.echoToStderr = true;
        const ClipRef beep = BuildScene(world, extra, backend.gameArea());
        const auto prepared =
            std::make_shared<AudioClip>("prepared", 441, [] { return std::vector<int16_t>(441, 99); });
        world.audio.Prepare(std::vector<ClipRef>{prepared});
        Check(!prepared->hasSamples(), "a clip prepared is synthesised before the first frame");
        Check(beep->hasSamples(), "playing a clip did not synthesise it");
        std::vector<double> ms;
        for (int f = 0; f < frames; ++f) {
            if (f == 25) world.input.QueuePointer(PointerAction::Down, {540, 1600});  // the button shows pressed
            if (f == 0) backend.RequestScreenshot(out + ".warming.png");  // the renderer warms up from frame 1
            const auto t0 = std::chrono::steady_clock::now();
            world.Step(1.0f / 60.0f);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        Check(prepared->hasSamples(),
              "a clip prepared with audio open was not synthesised in the frames after the first");
        std::sort(ms.begin() + 1, ms.end());
        if (frames > 30)
            std::printf("frame time median %.2f ms, p90 %.2f ms over %d frames (%zu objects)\n",
                        ms[1 + (ms.size() - 1) / 2], ms[1 + (ms.size() - 1) * 9 / 10], frames, world.objectCount());
        const GameArea& a = backend.gameArea();
        if (a.x > 0 || a.y > 0) {
            // The whole window is the touch surface: a drag that starts in a bar is a drag.
            const int x0 = a.x > 0 ? a.x / 2 : width / 2, y0 = a.y > 0 ? a.y / 2 : height / 2;
            world.input.QueuePointer(PointerAction::Up, {540, 1600});  // the button's press ends
            world.Step(1.0f / 60.0f);
            PushMouse(SDL_MOUSEBUTTONDOWN, x0, y0);
            world.Step(1.0f / 60.0f);
            Check(world.input.pointerHeld(), "a press in the bars is not a press");
            PushMouse(SDL_MOUSEMOTION, x0 + 40, y0);
            world.Step(1.0f / 60.0f);
            Check(std::abs(world.input.fingerDelta().x - 40 / a.scale) < 1.0f,
                  "a drag in the bars does not move the pointer as one inside does");
            PushMouse(SDL_MOUSEBUTTONUP, x0 + 40, y0);
            world.Step(1.0f / 60.0f);
            Check(!world.input.pointerHeld(), "a release in the bars is not a release");
        }
        // A swipe with the mouse that starts on a button of a strip moves the strip and clicks nothing; a
        // click on the same button clicks it.
        {
            world.input.QueuePointer(PointerAction::Up, {540, 1600});
            world.Step(1.0f / 60.0f);
            GameObject* canvas = world.CreateObject("swipe canvas");
            canvas->AddComponent<Canvas>()->sortingOrder = 50;
            canvas->AddComponent<RectTransform>()->Stretch();
            GameObject* stripObject = world.CreateObject("strip", &canvas->transform());
            stripObject->AddComponent<RectTransform>()->Place(540, 700, 1080, 400);
            stripObject->AddComponent<Image>()->color = Color(1, 1, 1, 0.01f);
            auto* strip = stripObject->AddComponent<DragStrip>();
            GameObject* tileObject = world.CreateObject("tile", &stripObject->transform());
            auto* tileRect = tileObject->AddComponent<RectTransform>();
            tileRect->Place(540, 200, 200, 200);
            tileObject->AddComponent<Image>();
            int clicks = 0;
            tileObject->AddComponent<Button>()->AddListener([&clicks] { ++clicks; });
            world.Step(1.0f / 60.0f);
            const GameArea& g = backend.gameArea();
            const Vector2 at = g.ToPixels(tileRect->ScreenRect().center());
            const int x = static_cast<int>(at.x), y = static_cast<int>(at.y), step = static_cast<int>(60 * g.scale);
            PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
            world.Step(1.0f / 60.0f);
            for (int i = 1; i <= 5; ++i) {
                PushMouse(SDL_MOUSEMOTION, x - i * step, y);
                world.Step(1.0f / 60.0f);
            }
            PushMouse(SDL_MOUSEBUTTONUP, x - 5 * step, y);
            world.Step(1.0f / 60.0f);
            Check(strip->ends == 1, "a swipe starting on a strip's button does not reach the strip");
            Check(std::abs(strip->dragged + 5 * step / g.scale) < 2.0f, "the strip does not follow the mouse");
            Check(clicks == 0, "a swipe clicks the button it started on");
            PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
            world.Step(1.0f / 60.0f);
            PushMouse(SDL_MOUSEBUTTONUP, x, y);
            world.Step(1.0f / 60.0f);
            Check(clicks == 1 && strip->ends == 1, "a click on a strip's button is not a click");
            world.Destroy(canvas);
            world.Step(1.0f / 60.0f);
        }
        // A panel of many new texts at once: the frames that are only shown make some of them a frame (the
        // rest wait a frame or two), a pictured frame draws them all, and before long every live frame does.
        {
            constexpr int kTexts = 24;
            auto makePanel = [&](const std::string& suffix) {
                GameObject* panel = world.CreateObject("text panel");
                panel->AddComponent<Canvas>()->sortingOrder = 50;
                panel->AddComponent<RectTransform>()->Stretch();
                for (int i = 0; i < kTexts; ++i) {
                    auto* t =
                        UiElement<Text>(world, &panel->transform(), 270 + 540 * (i % 2), 300 + 60 * (i / 2), 500, 56);
                    t->text = "NEW TEXT " + std::to_string(i) + suffix;
                    t->fontSize = 30 + i;  // each at a size of its own
                }
                return panel;
            };
            auto panelTexts = [&] {
                const auto drawn = backend.DrawnTexts();
                return std::count_if(drawn.begin(), drawn.end(),
                                     [](const DrawnText& d) { return d.text.rfind("NEW TEXT ", 0) == 0; });
            };
            GameObject* panel = makePanel("");
            world.Step(1.0f / 60.0f);
            Check(panelTexts() >= 1, "a live frame makes none of the new texts");
            Check(backend.WriteScreenshot(world, out + ".texts.png") && panelTexts() == kTexts,
                  "a pictured frame does not draw every text");
            world.Destroy(panel);
            world.Step(1.0f / 60.0f);
            panel = makePanel("!");
            long live = 0;
            for (int f = 0; f < 30 && live < kTexts; ++f) {
                world.Step(1.0f / 60.0f);
                live = panelTexts();
            }
            Check(live == kTexts, "new texts are still missing from live frames after half a second");
            world.Destroy(panel);
            world.Step(1.0f / 60.0f);
        }
        // An opaque element over the whole game area hides the 3D view, which is then not drawn at all;
        // one that lets anything through does not.
        GameObject* top = world.CreateObject("cover canvas");
        top->AddComponent<Canvas>()->sortingOrder = 100;
        top->AddComponent<RectTransform>()->Stretch();
        GameObject* coverObject = world.CreateObject("cover", &top->transform());
        coverObject->AddComponent<RectTransform>()->Stretch();
        auto* cover = coverObject->AddComponent<Image>();
        struct CoverCase {
            const char* what;
            float alpha, cornerRadius;
            bool active, hides;
        };
        for (const CoverCase& c : {CoverCase{"an opaque full-screen image", 1.0f, 0.0f, true, true},
                                   CoverCase{"an almost opaque one", 0.99f, 0.0f, true, false},
                                   CoverCase{"one with rounded corners", 1.0f, 40.0f, true, false},
                                   CoverCase{"an inactive one", 1.0f, 0.0f, false, false}}) {
            cover->color = Color(0.2f, 0.1f, 0.3f, c.alpha);
            cover->cornerRadius = c.cornerRadius;
            coverObject->SetActive(c.active);
            world.Step(1.0f / 60.0f);
            if (backend.sceneDrawn() == c.hides)
                std::fprintf(stderr, "FAIL: the 3D view %s under %s\n", c.hides ? "is drawn" : "is not drawn", c.what);
            failures += backend.sceneDrawn() == c.hides ? 1 : 0;
        }
        world.Destroy(top);
        Check(msaa > 0 ? backend.samples() > 0 && backend.samples() <= msaa : backend.samples() == 0,
              "the frame does not have the samples asked for");
        Check(backend.audioOpen(), "audio did not open (SDL_AUDIODRIVER=dummy should work)");
        Check(backend.screenshotWritten(), "screenshot not written");
        Check(world.screen.width == width && world.screen.height == height, "screen size is not the drawable size");
        // Once the game asks to quit, the window leaves the screen in that very frame, before anything
        // of the shutdown.
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        world.RequestQuit();
        world.Step(1.0f / 60.0f);
        Check(!backend.windowShown() && window && (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) != 0,
              "the window is still shown after the quit");
    }
    // And the rest of it (the sound device, GL, SDL) is quick too: no waiting on a window already gone.
    const auto closing = std::chrono::steady_clock::now();
    holder.reset();
    const double closed = std::chrono::duration<double>(std::chrono::steady_clock::now() - closing).count();
    if (closed >= 0.5) std::fprintf(stderr, "FAIL: closing the backend took %.2f s\n", closed);
    failures += closed >= 0.5 ? 1 : 0;

    Png png;
    if (!ReadPng(out, png)) {
        std::fprintf(stderr, "FAIL: cannot read %s\n", out.c_str());
        return 1;
    }
    Check(png.w == width && png.h == height, "screenshot size");
    const GameArea area = GameArea::Fit(png.w, png.h);
    const float k = area.scale * area.scale * 4;  // pixel counts below are for a 540x960 window
    if (failures) return 1;
    const uint8_t* first = png.At(0, 0);
    bool uniform = true;
    for (size_t i = 0; i < png.rgba.size() && uniform; i += 4) uniform = std::memcmp(first, &png.rgba[i], 3) == 0;
    Check(!uniform, "screenshot is one colour");

    auto around = [&](const Vector3& p, int r, auto pred) {
        const glm::vec2 c = Project(p, area);
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                n += pred(png.At(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy)) ? 1 : 0;
        return n;
    };
    auto near = [&](const Vector3& p, auto pred) { return around(p, 3, pred) > 40; };
    Check(near(kRedCube, [](const uint8_t* p) { return p[0] > 150 && p[1] < 110 && p[2] < 110; }),
          "red cube not on the left");
    Check(near(kYellowSphere, [](const uint8_t* p) { return p[0] > 180 && p[1] > 150 && p[2] < 110; }),
          "yellow sphere not on the right");
    const int labelR = static_cast<int>(12 * area.scale * 2);
    Check(around(kLabel, labelR, [](const uint8_t* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }) > 10 &&
              around(kLabel, labelR, [](const uint8_t* p) { return p[0] + p[1] + p[2] < 300; }) > 10,
          "world label missing");
    // The interface hides world labels wherever it is at least half opaque; beside it they show.
    const glm::vec2 lp = Project(kCoveredLabel, area);
    const Vector2 labelRef = area.ToReference(lp.x, lp.y);
    auto red = [](const uint8_t* p) { return p[0] > p[1] + 60 && p[0] > p[2] + 60; };
    Check(CountIn(png, area, labelRef.x - 290, labelRef.y - 60, labelRef.x - 10, labelRef.y + 60, red) == 0,
          "a world label shows through the interface");
    Check(CountIn(png, area, labelRef.x + 10, labelRef.y - 30, labelRef.x + 150, labelRef.y + 30, red) > 50 * k,
          "the uncovered half of the covered label is missing");
    const int light =
        CountIn(png, area, 190, 90, 890, 230, [](const uint8_t* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; });
    const int dark =
        CountIn(png, area, 190, 90, 890, 230, [](const uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] < 70; });
    Check(light > 500 * k && dark > 500 * k, "title text (white with a dark outline) missing");
    auto green = [](const uint8_t* p) { return p[1] > p[0] + 40 && p[1] > p[2] + 40; };
    Check(CountIn(png, area, 180, 1300, 500, 1340, green) > 1000 * k, "left half of the filled bar missing");
    Check(CountIn(png, area, 600, 1300, 900, 1340, green) == 0, "right half of the filled bar should be empty");
    Check(CountIn(png, area, 260, 1520, 820, 1680, green) > 5000 * k, "button missing");
    Check(CountIn(png, area, 80, 80, 240, 240, [](const uint8_t* p) { return p[0] > 180 && p[1] > 120 && p[2] < 90; }) >
              500 * k,
          "model picture missing");
    auto blue = [](const uint8_t* p) { return p[2] > 120 && p[2] > p[0] + 50 && p[1] < 120; };
    Check(CountIn(png, area, 80, 340, 240, 500, blue) > 500 * k &&
              CountIn(png, area, 80, 340, 240, 500,
                      [](const uint8_t* p) { return p[0] > 180 && p[1] > 120 && p[2] < 90; }) == 0,
          "a second model picture of the same size shows another model");
    auto yellow = [](const uint8_t* p) { return p[0] > 200 && p[1] > 160 && p[2] < 110; };
    Check(CountIn(png, area, 930, 150, 1010, 159, yellow) > 150 * k, "the dial's part just above its cover is missing");
    Check(CountIn(png, area, 822, 162, 1018, 258, yellow) == 0 &&
              CountIn(png, area, 822, 162, 1018, 258,
                      [](const uint8_t* p) { return p[0] < 60 && p[1] < 70 && p[2] < 80; }) > 4000 * k,
          "the cover over the dial's lower half does not hide it");
    // The renderer's warm-up in the first frames draws into the game area's top left pixel, invisibly:
    // there it is the sky's colour, as its neighbour is.
    Png warming;
    if (ReadPng(out + ".warming.png", warming)) {
        const uint8_t* corner = warming.At(area.x, area.y);
        const uint8_t* beside = warming.At(area.x + 2, area.y);
        Check(std::abs(corner[0] - beside[0]) <= 3 && std::abs(corner[1] - beside[1]) <= 3 &&
                  std::abs(corner[2] - beside[2]) <= 3,
              "the warm-up shows in the game area's corner pixel");
    } else {
        Check(false, "the screenshot taken while warming up is missing");
    }
    if (area.x > 0)
        Check(CountIn(png, area, -area.x / area.scale, 0, -1, 1920,
                      [](const uint8_t* p) { return p[0] + p[1] + p[2] > 0; }) == 0,
              "the bars beside the game area are not black");
    if (failures == 0) std::printf("sdl smoke: ok (%s)\n", out.c_str());
    return failures ? 1 : 0;
}
