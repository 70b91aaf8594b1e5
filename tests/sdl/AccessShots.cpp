// Every screen's texts in a real window under Xvfb, in portrait at 9:16 and at the tallest phone shape
// (19.5:9), the window resized between the two in one process. The main scene is driven by taps on its
// named buttons through the start panel, the settings, a run (the drag hint; a row of every gate kind and
// every hurdle placed ahead, one by the track's edge), the pause panel and its two questions, the win
// panel with its dial, the no-video notice over it and the video question with a usual and the longest
// texts it can carry; a second run from just before the finish through the money meter's climb and the
// win panel's whole entrance; the shop, every tab and every page (swiped); the stacking game while the rod
// swings, and its result panel.
// Only the frames pictured are drawn. Each picture is written to the output folder and checked:
// - every text drawn keeps its contrast (the 2nd and 98th percentile luminance of its box at least
//   3:1) in the picture as it is and under simulated protanopia, deuteranopia and tritanopia, and an
//   interface text's own colour stands out from the plate it sits on (its outline alone is too thin);
// - the interface texts lie inside the game area, inside their button, card or plate, none overlaps
//   another and nothing small is drawn over part of one; the world labels (gates, hurdles, FINISH, the
//   meter's prices) lie inside the game area and clear of the interface's texts and the cash over the
//   chef's head.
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

#include "game/activity/StackingActivityManager.h"
#include "game/core/TagsManager.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerController.h"
#include "game/save/AccessSettings.h"
#include "game/scenes/GameContext.h"
#include "game/shop/PageSwiper.h"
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
// A text's fill against its plate: below this the letters read only by their outline.
constexpr float kMinPlateContrast = 1.5f;

float ColorLuminance(const Color& c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

struct Shots {
    SdlBackend& sdl;
    World& world;
    std::filesystem::path out;
    std::string size;  // the window's, as WxH: the folder of its pictures
    int failures = 0;
    int checked = 0;
    int pictures = 0;

    void Fail(const std::string& shot, const std::string& what) {
        std::fprintf(stderr, "FAIL: %s/%s: %s\n", size.c_str(), shot.c_str(), what.c_str());
        ++failures;
    }
    void Expect(bool ok, const char* what) {
        if (ok) return;
        std::fprintf(stderr, "FAIL: %s: %s\n", size.c_str(), what);
        ++failures;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
    }
    GameObject* Find(const std::string& name) {
        GameObject* go = world.FindObject(name);
        if (!go || !go->activeInHierarchy()) {
            std::fprintf(stderr, "FAIL: %s: %s is not on screen\n", size.c_str(), name.c_str());
            ++failures;
            return nullptr;
        }
        return go;
    }
    bool Showing(const std::string& name) {
        GameObject* go = world.FindObject(name);
        return go && go->activeInHierarchy();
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
    // A finger's drag from one point to another over a few frames, in reference pixels.
    void Swipe(Vector2 from, Vector2 to) {
        world.input.QueuePointer(PointerAction::Down, from);
        Step(1);
        for (int i = 1; i <= 6; ++i) {
            world.input.QueuePointer(PointerAction::Move, from + (to - from) * (i / 6.0f));
            Step(1);
        }
        world.input.QueuePointer(PointerAction::Up, to);
        Step(1);
    }
    void Shoot(const std::string& name) {
        const std::string path = (out / size / (name + ".png")).string();
        Png png;
        ++pictures;
        if (!sdl.WriteScreenshot(world, path) || !ReadPng(path, png)) {
            Fail(name, "no picture");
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
                    char what[160];
                    std::snprintf(what, sizeof what, "has contrast %.2f under %s", contrast, v.name);
                    Fail(shot, "\"" + t.text + "\" " + what);
                }
            }
            if (!t.worldLabel && t.onPlate && t.plateColor.a >= 0.9f) {
                const float a = ColorLuminance(t.color), b = ColorLuminance(t.plateColor);
                const float contrast = (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
                if (contrast < kMinPlateContrast) {
                    char what[160];
                    std::snprintf(what, sizeof what, "'s colour has contrast %.2f against its plate %s", contrast,
                                  t.plate.c_str());
                    Fail(shot, "\"" + t.text + "\"" + what);
                }
            }
        }
    }

    // The corners of a text's box inside its plate's rounded shape less the plate's outline and a pixel:
    // a pill's label may reach into the round of its ends only as far as the round leaves room.
    static bool InsideRounded(const DrawnText& t) {
        const Vector2 inner = t.plateHalf - t.plateOutline - 1.0f;
        const float capHalf = t.half.y * 0.6f;  // the line's box holds room above and below the capitals
        const float r = std::max(0.0f, t.plateRadius - t.plateOutline - 1.0f);
        for (const float sx : {-1.0f, 1.0f})
            for (const float sy : {-1.0f, 1.0f}) {
                const Vector2 corner = t.centre + Vector2(sx * t.half.x, sy * capHalf) - t.plateCentre;
                const Vector2 q = glm::abs(corner) - inner + r;
                const float d = glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
                if (d > 2.0f) return false;  // antialiasing
            }
        return true;
    }

    void CheckLayout(const std::string& shot) {
        const GameArea& a = sdl.gameArea();
        const std::vector<DrawnText> texts = sdl.DrawnTexts();
        constexpr float kSlack = 2.0f;  // pixels of antialiasing
        auto inside = [](const DrawnText& t, Vector2 c, Vector2 h) {
            return t.centre.x - t.half.x >= c.x - h.x - kSlack && t.centre.x + t.half.x <= c.x + h.x + kSlack &&
                   t.centre.y - t.half.y >= c.y - h.y - kSlack && t.centre.y + t.half.y <= c.y + h.y + kSlack;
        };
        auto overlap = [](const DrawnText& t, const DrawnText& u) {
            return std::abs(t.centre.x - u.centre.x) + kSlack < t.half.x + u.half.x &&
                   std::abs(t.centre.y - u.centre.y) + kSlack < t.half.y + u.half.y;
        };
        auto name = [](const DrawnText& t) {
            return "\"" + t.text + "\"" + (t.worldLabel ? " (world label " + t.object + ")" : "");
        };
        const Vector2 areaHalf(a.w * 0.5f, a.h * 0.5f), areaCentre(a.x + areaHalf.x, a.y + areaHalf.y);
        std::vector<const DrawnText*> ui, labels;
        const DrawnText* cash = nullptr;
        for (const DrawnText& t : texts) {
            if (t.color.a <= 0.0f) continue;
            (t.worldLabel ? labels : ui).push_back(&t);
            if (t.worldLabel && t.object == "Cash") cash = &t;
        }
        for (const DrawnText* t : ui) {
            // A text wholly off the game area (a page of tiles beside the one shown) is not seen.
            if (std::abs(t->centre.x - areaCentre.x) >= t->half.x + areaHalf.x ||
                std::abs(t->centre.y - areaCentre.y) >= t->half.y + areaHalf.y)
                continue;
            if (!inside(*t, areaCentre, areaHalf)) Fail(shot, name(*t) + " reaches out of the game area");
            if (t->onPlate && !inside(*t, t->plateCentre, t->plateHalf))
                Fail(shot, name(*t) + " reaches out of its plate " + t->plate);
            else if (t->onPlate && t->text.find(' ') == std::string::npos && t->text.size() > 4 && !InsideRounded(*t))
                Fail(shot, name(*t) + " runs over the rounded edge of its plate " + t->plate);
            for (const std::string& c : t->coveredBy)
                if (!c.ends_with("Notice"))  // a notice flashes over its panel on purpose
                    Fail(shot, name(*t) + " is partly covered by " + c);
        }
        // "LEVEL" and its number read as one line, centred as one.
        for (const char* pair : {"StartLevelNo", "WinLevelNo"}) {
            const DrawnText *label = nullptr, *number = nullptr;
            for (const DrawnText* t : ui) {
                if (t->object == std::string(pair) + "Label") label = t;
                if (t->object == pair) number = t;
            }
            if (!label || !number) continue;
            const float centre = (label->centre.x - label->half.x + number->centre.x + number->half.x) * 0.5f;
            if (std::abs(centre - areaCentre.x) > 3.0f) {
                char what[120];
                std::snprintf(what, sizeof what, " sits %.0f px off the centre", centre - areaCentre.x);
                Fail(shot, "\"LEVEL " + number->text + "\"" + what);
            }
        }
        for (size_t i = 0; i < ui.size(); ++i)
            for (size_t j = i + 1; j < ui.size(); ++j)
                if (overlap(*ui[i], *ui[j])) Fail(shot, name(*ui[i]) + " overlaps " + name(*ui[j]));
        for (const DrawnText* l : labels) {
            if (!inside(*l, areaCentre, areaHalf)) Fail(shot, name(*l) + " reaches out of the game area");
            for (const DrawnText* t : ui)
                if (overlap(*l, *t)) Fail(shot, name(*l) + " overlaps " + name(*t));
            if (cash && l != cash && overlap(*l, *cash)) Fail(shot, name(*l) + " overlaps the cash " + name(*cash));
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
    // One by the track's edge, whose label is wider than the lane it stands in.
    GameObject* edge = snackline::TemplateLibrary::Find("BreakSeriesHurdle")->build(world, level, {});
    edge->transform().SetLocalPosition({3.3f, 0.0f, 30.0f});
    world.EndBuild();
    if (gm->uiManager && gm->uiManager->onAccessChanged) gm->uiManager->onAccessChanged();
}

int SceneIndex(World& world, const std::string& name) {
    for (const SceneInfo& s : world.sceneList())
        if (s.name == name) return s.buildIndex;
    return -1;
}

// The start panel, the settings, a run by every gate and hurdle, the pause panel and its questions,
// the window's own events, and the win panel reached at once with its notice and questions.
void MainScreens(Shots& shots) {
    World& world = shots.world;
    SdlBackend& sdl = shots.sdl;
    world.LoadSceneImmediately(SceneIndex(world, "Main"));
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
    // The chef passes under the gates' and the hurdles' labels.
    for (int i = 1; i <= 4; ++i) {
        shots.Step(30);
        shots.Shoot("run-" + std::to_string(i));
    }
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
    for (int i = 0; i < 60 * 30 && !shots.Showing("WinPanel"); ++i) shots.Step(1);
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
}

// A level's end as it is played: the chef set down before the finish with cash in hand, the FINISH
// label, the meter's climb with its prices, and the win panel through its whole entrance.
void LevelEndScreens(Shots& shots) {
    World& world = shots.world;
    world.LoadSceneImmediately(SceneIndex(world, "Main"));
    shots.Step(10);
    shots.Tap("StartButton");
    shots.Step(2);
    auto* pc = snackline::PlayerController::Instance();
    GameObject* finish = world.FindObject("Finish");
    if (!pc || !finish) {
        shots.Expect(false, "the level has a runner and a finish");
        return;
    }
    pc->totalCashInHand = 240;
    if (pc->cashInHandValueTXT) pc->cashInHandValueTXT->text = "$240";
    Transform& runner = pc->transform();
    const Vector3 at = runner.position();
    runner.SetPosition({at.x, at.y, finish->transform().position().z - 22.0f});
    shots.Step(60);
    shots.Shoot("finish");
    auto* gm = snackline::GameManager::Instance();
    for (int i = 0; i < 60 * 40 && gm && gm->currentGameState != snackline::GameState::OVER; ++i) shots.Step(1);
    for (int i = 1; i <= 3; ++i) {
        shots.Step(40);
        shots.Shoot("meter-" + std::to_string(i));
    }
    for (int i = 0; i < 60 * 30 && !shots.Showing("WinPanel"); ++i) shots.Step(1);
    for (const int frames : {1, 6, 12, 24, 60}) {
        shots.Step(frames);
        shots.Shoot("win-entrance-" + std::to_string(frames));
    }
}

// The shop: every tab, every page of each, swiped to.
void ShopScreens(Shots& shots) {
    World& world = shots.world;
    world.LoadSceneImmediately(SceneIndex(world, "Shop"));
    shots.Step(30);
    const std::pair<const char*, const char*> tabs[] = {
        {"EatableTab", "EatablePanel"}, {"HandTab", "HandPanel"}, {"PanTab", "PanPanel"}};
    for (const auto& [tab, panel] : tabs) {
        shots.Tap(tab);
        shots.Step(20);
        const std::string name = std::string("shop-") + tab;
        GameObject* p = world.FindObject(panel);
        auto* swiper = p ? p->GetComponentInChildren<snackline::PageSwiper>() : nullptr;
        const int pages = swiper ? swiper->totalPages : 1;
        for (int page = 1; page <= pages; ++page) {
            if (page > 1) {
                shots.Swipe({900.0f, 1300.0f}, {180.0f, 1300.0f});
                shots.Step(40);
            }
            shots.Shoot(name + "-page-" + std::to_string(page));
        }
    }
}

// The stacking game: its HUD while the rod swings, then pizzas flicked down until it ends, and its
// result panel.
void StackingScreens(Shots& shots) {
    World& world = shots.world;
    world.LoadSceneImmediately(SceneIndex(world, "StackingActivity"));
    shots.Step(20);
    for (int i = 1; i <= 3; ++i) {
        shots.Step(25);
        shots.Shoot("stack-swing-" + std::to_string(i));
    }
    for (int i = 0; i < 60 * 90; ++i) {
        auto* m = snackline::StackingActivityManager::Instance();
        if (!m || m->isGameFinished) break;
        if (i % 45 == 0) {
            world.input.QueuePointer(PointerAction::Down, {540.0f, 1400.0f});
            world.input.QueuePointer(PointerAction::Up, {540.0f, 1000.0f});
        }
        shots.Step(1);
    }
    // The result panel comes a moment after the game ends; its buttons fade in.
    for (int i = 0; i < 60 * 10; ++i) {
        const GameObject* get = world.FindObject("GetButton");
        if (get && get->activeInHierarchy()) break;
        shots.Step(1);
    }
    shots.Step(60);
    shots.Shoot("stack-result");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <content dir> <out dir> [--setting NAME]...\n", argv[0]);
        return 2;
    }
    const std::string content = argv[1];
    const std::filesystem::path out = argv[2];
    const std::filesystem::path data = out / "data";
    std::filesystem::remove_all(data);

    SdlBackend sdl;
    SdlOptions options;
    options.vsync = false;
    options.msaa = 0;
    // Only the pictured frames are drawn (WriteScreenshot draws its own).
    options.drawFromFrame = std::numeric_limits<uint64_t>::max();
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

    Shots shots{sdl, world, out};
    // Portrait 9:16, then the tallest phone shape, 19.5:9.
    const std::vector<std::pair<int, int>> sizes = {{540, 960}, {443, 960}};
    for (const auto& [w, h] : sizes) {
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), w, h);
        shots.size = std::to_string(w) + "x" + std::to_string(h);
        std::filesystem::create_directories(out / shots.size);
        MainScreens(shots);
        LevelEndScreens(shots);
        ShopScreens(shots);
        StackingScreens(shots);
    }
    world.Quit();
    if (shots.failures > 0) return 1;
    std::printf("access shots ok: %d pictures, %d texts checked under 4 visions\n", shots.pictures, shots.checked);
    return 0;
}
