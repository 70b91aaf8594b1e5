// The pause, the first-run hint and the accessibility settings in a real window under Xvfb: the main
// scene is driven by taps on its named buttons through the start panel, the settings, a run (the drag
// hint; a row of every gate kind and every hurdle placed ahead), the pause panel and its two questions,
// and the win panel with its multiplier dial, the no-video notice over it and the video question with a
// usual and the longest texts it can carry.
// Each picture is written to the output folder and checked:
// - every text drawn keeps its contrast (the 2nd and 98th percentile luminance of its box at least
//   3:1) in the picture as it is and under simulated protanopia, deuteranopia and tritanopia;
// - the interface texts lie inside the 9:16 game area and none overlaps another.
// Usage: AccessShots <content dir> <out dir> [--setting NAME]...   (exit 0 when every check passes)
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/core/TagsManager.h"
#include "game/flow/GameManager.h"
#include "game/save/AccessSettings.h"
#include "game/scenes/GameContext.h"
#include "game/templates/TemplateLibrary.h"
#include "game/ui/Rewards.h"
#include "game/ui/UIManager.h"
#include "platform/World.h"
#include "platform/sdl/SdlBackend.h"
#include "sdl/PngRead.h"

using namespace platform;

namespace {

using testing_support::Png;
using testing_support::ReadPng;

using Matrix = std::array<float, 9>;
// Simulated colour vision at full severity (Machado, Oliveira and Fernandes 2009), on linear RGB.
struct Vision {
    const char* name;
    Matrix m;
};
const Vision kVisions[] = {
    {"normal", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {"protanopia",
     {0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f}},
    {"deuteranopia",
     {0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f}},
    {"tritanopia",
     {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f}},
};

float Linear(uint8_t v) {
    const float c = v / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Relative luminance of a pixel as the vision sees it.
float Luminance(const uint8_t* px, const Matrix& m) {
    const float r = Linear(px[0]), g = Linear(px[1]), b = Linear(px[2]);
    auto ch = [&](int row) { return std::clamp(m[row * 3] * r + m[row * 3 + 1] * g + m[row * 3 + 2] * b, 0.0f, 1.0f); };
    return 0.2126f * ch(0) + 0.7152f * ch(1) + 0.0722f * ch(2);
}

constexpr float kMinContrast = 3.0f;

struct Shots {
    SdlBackend& sdl;
    World& world;
    std::filesystem::path out;
    int failures = 0;
    int checked = 0;

    void Expect(bool ok, const char* what) {
        if (ok) return;
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
    }
    GameObject* Find(const std::string& name) {
        GameObject* go = world.FindObject(name);
        if (!go || !go->activeInHierarchy()) {
            std::fprintf(stderr, "FAIL: %s is not on screen\n", name.c_str());
            ++failures;
            return nullptr;
        }
        return go;
    }
    void Tap(const std::string& name) {
        GameObject* go = Find(name);
        if (!go) return;
        const Vector2 at = go->GetComponent<RectTransform>()->ScreenRect().center();
        world.input.QueuePointer(PointerAction::Down, at);
        Step(1);
        world.input.QueuePointer(PointerAction::Up, at);
        Step(1);
    }
    void Shoot(const std::string& name) {
        const std::string path = (out / (name + ".png")).string();
        Png png;
        if (!sdl.WriteScreenshot(world, path) || !ReadPng(path, png)) {
            std::fprintf(stderr, "FAIL: no picture of %s\n", name.c_str());
            ++failures;
            return;
        }
        CheckContrast(name, png);
        CheckLayout(name);
    }

    void CheckContrast(const std::string& shot, const Png& png) {
        for (const DrawnText& t : sdl.DrawnTexts()) {
            if (t.color.a < 0.99f || t.half.y < 6.0f) continue;  // fading, or too small to read anyway
            const int x0 = std::max(0, static_cast<int>(t.centre.x - t.half.x));
            const int x1 = std::min(png.w, static_cast<int>(t.centre.x + t.half.x));
            const int y0 = std::max(0, static_cast<int>(t.centre.y - t.half.y));
            const int y1 = std::min(png.h, static_cast<int>(t.centre.y + t.half.y));
            if (x1 - x0 < 4 || y1 - y0 < 4) continue;
            ++checked;
            for (const Vision& v : kVisions) {
                std::vector<float> l;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        l.push_back(Luminance(&png.rgba[(static_cast<size_t>(y) * png.w + x) * 4], v.m));
                std::sort(l.begin(), l.end());
                const float lo = l[l.size() / 50], hi = l[l.size() - 1 - l.size() / 50];
                const float contrast = (hi + 0.05f) / (lo + 0.05f);
                if (contrast < kMinContrast && std::getenv("ACCESS_SHOTS_DEBUG"))
                    std::fprintf(stderr, "  box %d..%d x %d..%d lo %.3f hi %.3f\n", x0, x1, y0, y1, lo, hi);
                if (contrast < kMinContrast) {
                    std::fprintf(stderr, "FAIL: %s: \"%s\" has contrast %.2f under %s\n", shot.c_str(), t.text.c_str(),
                                 contrast, v.name);
                    ++failures;
                }
            }
        }
    }

    void CheckLayout(const std::string& shot) {
        const GameArea& a = sdl.gameArea();
        const std::vector<DrawnText> texts = sdl.DrawnTexts();
        std::vector<const DrawnText*> ui;
        for (const DrawnText& t : texts)
            if (!t.worldLabel && t.color.a > 0.0f) ui.push_back(&t);
        constexpr float kSlack = 2.0f;  // pixels of antialiasing
        for (size_t i = 0; i < ui.size(); ++i) {
            const DrawnText& t = *ui[i];
            if (t.centre.x - t.half.x < a.x - kSlack || t.centre.x + t.half.x > a.x + a.w + kSlack ||
                t.centre.y - t.half.y < a.y - kSlack || t.centre.y + t.half.y > a.y + a.h + kSlack) {
                std::fprintf(stderr, "FAIL: %s: \"%s\" reaches out of the game area\n", shot.c_str(), t.text.c_str());
                ++failures;
            }
            for (size_t j = i + 1; j < ui.size(); ++j) {
                const DrawnText& u = *ui[j];
                if (std::abs(t.centre.x - u.centre.x) + kSlack < t.half.x + u.half.x &&
                    std::abs(t.centre.y - u.centre.y) + kSlack < t.half.y + u.half.y) {
                    std::fprintf(stderr, "FAIL: %s: \"%s\" overlaps \"%s\"\n", shot.c_str(), t.text.c_str(),
                                 u.text.c_str());
                    ++failures;
                }
            }
        }
    }
};

void PushKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
}

// Every gate kind and every hurdle in rows ahead of the runner, where the follow camera sees them.
void PlaceEveryGateAndHurdle(World& world) {
    auto* gm = snackline::GameManager::Instance();
    if (!gm || !gm->levelParent) return;
    Transform* level = &gm->levelParent->transform();
    for (Transform* c : level->children()) world.Destroy(&c->gameObject());
    world.BeginBuild();
    float z = 14.0f;
    int i = 0;
    for (const std::string_view tag : snackline::TagsManager::GateTags()) {
        const snackline::TemplateInfo* info = snackline::TemplateLibrary::Find("Gate");
        snackline::TemplateParams p;
        p.tag = tag;
        GameObject* g = info->build(world, level, p);
        g->transform().SetLocalPosition({i % 2 ? 2.0f : -2.0f, 0.0f, z});
        z += i % 2 ? 7.0f : 0.0f;
        ++i;
    }
    z += 4.0f;
    for (const char* name : {"BreakSeriesHurdle", "TakeAwayHurdle", "HammerHurdle", "SellHurdle"}) {
        GameObject* h = snackline::TemplateLibrary::Find(name)->build(world, level, {});
        h->transform().SetLocalPosition({0.0f, 0.0f, z});
        z += 8.0f;
    }
    world.EndBuild();
    if (gm->uiManager && gm->uiManager->onAccessChanged) gm->uiManager->onAccessChanged();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <content dir> <out dir> [--setting NAME]...\n", argv[0]);
        return 2;
    }
    const std::string content = argv[1];
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    const std::filesystem::path data = out / "data";
    std::filesystem::remove_all(data);

    SdlBackend sdl;
    SdlOptions options;
    options.vsync = false;
    options.width = 720;
    options.height = 1280;
    std::string error;
    if (!sdl.Init(options, &error)) {
        std::fprintf(stderr, "SKIP: no window (%s)\n", error.c_str());
        return 77;
    }
    World world(sdl);
    world.log.echoToStderr = false;
    world.device.Seed(5);
    world.device.SetPersistentDataPath(data);
    for (int i = 3; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--setting") {
            const snackline::AccessSettingInfo* info = snackline::FindAccessSetting(argv[i + 1]);
            if (!info) {
                std::fprintf(stderr, "unknown setting %s\n", argv[i + 1]);
                return 2;
            }
            snackline::SetOn(world.device, info->setting, true);
        }
    snackline::ApplyAccessSettings(world);
    std::unique_ptr<snackline::GameContext> context = snackline::MakeGameContext(content, world.log);
    if (!context) {
        std::fprintf(stderr, "FAIL: the content folder %s cannot be read\n", content.c_str());
        return 1;
    }
    snackline::RegisterScenes(world, *context);
    int main = -1;
    for (const SceneInfo& s : world.sceneList())
        if (s.name == "Main") main = s.buildIndex;
    world.LoadSceneImmediately(main);

    Shots shots{sdl, world, out};
    shots.Step(30);
    shots.Shoot("start");
    shots.Tap("SettingsButton");
    shots.Step(5);
    shots.Shoot("settings");
    shots.Tap("SettingsCloseButton");
    PlaceEveryGateAndHurdle(world);
    shots.Tap("StartButton");
    shots.Step(40);
    shots.Shoot("run");
    shots.Tap("PauseButton");
    shots.Step(5);
    shots.Shoot("pause");
    shots.Tap("PauseHomeButton");
    shots.Shoot("home-question");
    shots.Tap("HomeConfirmNo");
    shots.Tap("QuitButton");
    shots.Shoot("quit-question");
    shots.Tap("QuitConfirmNo");
    shots.Tap("ResumeButton");
    shots.Step(5);
    shots.Expect(!world.paused(), "the run resumes");
    // The window's own events: Escape pauses and resumes, losing the focus pauses.
    PushKey(SDLK_ESCAPE);
    shots.Step(2);
    shots.Expect(world.paused() && shots.Find("PausePanel"), "Escape pauses the run");
    PushKey(SDLK_ESCAPE);
    shots.Step(2);
    shots.Expect(!world.paused() && !sdl.QuitRequested(), "Escape again resumes it");
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    shots.Step(2);
    shots.Expect(world.paused(), "losing the focus pauses the run");
    shots.Tap("ResumeButton");
    shots.Step(2);
    // The level's end as the money meter ends it: the win sequence (an interstitial first, which closes
    // itself here) and the win panel with its dial.
    if (auto* gm = snackline::GameManager::Instance()) {
        gm->GameOver();
        gm->LevelComplete();
    }
    for (int i = 0; i < 60 * 30 && !(world.FindObject("WinPanel") && world.FindObject("WinPanel")->activeInHierarchy());
         ++i)
        shots.Step(1);
    shots.Step(60);
    if (shots.Find("WinPanel")) shots.Shoot("win");
    // The claim with no video (this world has no ads): the notice over the win panel. Then the video
    // question with a usual text and the longest it can carry.
    shots.Tap("ClaimButton");
    shots.Step(20);
    shots.Shoot("no-video");
    if (auto* gm = snackline::GameManager::Instance(); gm && gm->uiManager) {
        const std::pair<const char*, std::string> questions[] = {
            {"claim-question", snackline::MultiplierVideoQuestion(3, 150)},
            {"longest-claim-question", snackline::MultiplierVideoQuestion(5, std::numeric_limits<int32_t>::max())},
            {"unlock-question", snackline::UnlockVideoQuestion("hand", 2, 3)}};
        for (const auto& [name, question] : questions) {
            gm->uiManager->ShowConfirmation(question, {});
            shots.Step(5);
            shots.Shoot(name);
        }
    }
    world.Quit();
    if (shots.failures > 0) return 1;
    std::printf("access shots ok: %d texts checked under 4 visions\n", shots.checked);
    return 0;
}
