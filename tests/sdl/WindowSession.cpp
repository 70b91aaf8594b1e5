// A session played by hand in a real window, recorded: the game runs as the program runs it in a window
// (its real, uneven frame times), and this program plays the player, pushing into SDL's queue the events
// a desktop delivers: a click on START, two drags that steer, Escape twice (pause, then resume), the
// window losing the focus and getting it back, and a click on RESUME. It writes the recording and the
// events stream; window_replay.sh replays the recording headless and compares the streams.
// Usage: WindowSession <content dir> <data dir> <recording> <events>   (exit 0 when the session went as
// planned)
#include <SDL.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Recording.h"
#include "app/Replay.h"
#include "game/flow/GameManager.h"
#include "game/save/AccessSettings.h"
#include "game/scenes/GameContext.h"
#include "platform/World.h"
#include "platform/sdl/SdlBackend.h"

using namespace platform;
using snackline::GameManager;

namespace {

// Where a reference-space point is in the window's coordinates, as a mouse there reports it.
SDL_Point WindowPoint(const SdlBackend& sdl, Vector2 ref) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    const Vector2 px = sdl.gameArea().ToPixels(ref);
    return {static_cast<int>(px.x * ww / dw), static_cast<int>(px.y * wh / dh)};
}

void PushMouse(Uint32 type, SDL_Point p) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = p.x;
        e.motion.y = p.y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = p.x;
        e.button.y = p.y;
    }
    SDL_PushEvent(&e);
}

void PushKey(Uint32 type, SDL_Keycode key, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
}

void PushFocus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&e);
}

// The player's part: steps that each wait until the game has been ready for a while (as a player looks
// before clicking), then push their events over a few frames.
struct Step {
    const char* what;
    int wait;  // frames the game is to be ready first
    std::function<bool()> ready;
    std::function<bool(int)> act;  // frame k of the act; true when done
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: WindowSession <content dir> <data dir> <recording> <events>\n");
        return 2;
    }
    const std::string contentDir = argv[1], dataDir = argv[2], recordingPath = argv[3], eventsPath = argv[4];
    SdlBackend sdl;
    std::string error;
    if (!sdl.Init(SdlOptions{}, &error)) {
        std::fprintf(stderr, "FAIL: no window: %s\n", error.c_str());
        return 1;
    }
    World world(sdl);
    world.log.echoToStderr = false;
    if (!world.events.Open(eventsPath)) {
        std::fprintf(stderr, "FAIL: cannot write %s\n", eventsPath.c_str());
        return 1;
    }
    world.device.Seed(29);
    world.device.SetPersistentDataPath(dataDir);
    snackline::ApplyAccessSettings(world);
    std::unique_ptr<snackline::GameContext> context = snackline::MakeGameContext(contentDir, world.log);
    if (!context) {
        std::fprintf(stderr, "FAIL: the content %s cannot be read\n", contentDir.c_str());
        return 1;
    }
    context->adsSimulation.autoClose = false;  // in a window the player closes each ad
    snackline::RegisterScenes(world, *context);

    snackline::RecordingHeader header;
    header.version = snackline::ProgramVersion();
    header.content = snackline::ContentFingerprint(contentDir);
    header.seed = world.device.seed();
    header.backend = "window";
    header.canQuit = sdl.CanQuit();
    header.autoClose = false;
    header.files = snackline::SnapshotDataDir(dataDir);
    snackline::SessionRecorder recorder;
    if (!recorder.Open(recordingPath, header, error)) {
        std::fprintf(stderr, "FAIL: %s\n", error.c_str());
        return 1;
    }
    world.SetInputTap(&recorder);
    world.LoadSceneImmediately(0);

    auto shownAt = [&](const char* name) -> std::optional<Vector2> {
        GameObject* go = world.FindObject(name);
        if (!go || !go->activeInHierarchy()) return std::nullopt;
        return go->GetComponent<RectTransform>()->ScreenRect().center();
    };
    auto playing = [&] {
        const GameManager* gm = GameManager::Instance();
        return gm && gm->IsPlaying() && !world.paused();
    };
    auto click = [&](const char* name) {
        return [&, name](int k) {
            const std::optional<Vector2> at = shownAt(name);
            if (!at) return false;  // waits for it
            PushMouse(k == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, WindowPoint(sdl, *at));
            return k == 1;
        };
    };
    auto drag = [&](float fromX, float toX) {
        return [&, fromX, toX](int k) {
            constexpr int kMoves = 40;
            const float x = fromX + (toX - fromX) * static_cast<float>(k) / kMoves;
            PushMouse(k == 0       ? SDL_MOUSEBUTTONDOWN
                      : k < kMoves ? SDL_MOUSEMOTION
                                   : SDL_MOUSEBUTTONUP,
                      WindowPoint(sdl, {x, 1500.0f}));
            return k == kMoves;
        };
    };
    auto escape = [](int k) {
        PushKey(k == 0 ? SDL_KEYDOWN : SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        return k == 1;
    };
    auto paused = [&] { return world.paused(); };
    auto startShown = [&] { return shownAt("StartButton").has_value(); };
    const std::vector<Step> steps = {
        {"START is clicked", 20, startShown, click("StartButton")},
        {"a drag steers left", 60, playing, drag(540.0f, 200.0f)},
        {"a drag steers right", 30, playing, drag(300.0f, 900.0f)},
        {"Escape pauses the run", 30, playing, escape},
        {"Escape again resumes it", 40, paused, escape},
        {"the window loses the focus", 40, playing,
         [](int) {
             PushFocus(false);
             return true;
         }},
        {"the focus comes back", 45, paused,
         [](int) {
             PushFocus(true);
             return true;
         }},
        {"RESUME is clicked", 30, paused, click("ResumeButton")},
        {"the run goes on", 90, playing, [](int) { return true; }},
    };

    size_t next = 0;
    int readyFor = 0;  // frames the game has been ready for the next step
    int k = -1;        // the frame of the step's act, -1 while it waits
    int status = 0;
    for (int frame = 0; frame < 6000 && next < steps.size(); ++frame) {
        if (sdl.QuitRequested()) break;
        const Step& step = steps[next];
        if (k < 0) readyFor = step.ready() ? readyFor + 1 : 0;
        if (k < 0 && readyFor > step.wait) k = 0;
        if (k >= 0 && step.act(k++)) {
            std::printf("frame %llu: %s\n", static_cast<unsigned long long>(world.time.frameCount + 1), step.what);
            ++next;
            readyFor = 0;
            k = -1;
        }
        const float dt = sdl.FrameSeconds();
        world.Step(dt, dt);
    }
    if (next < steps.size()) {
        std::fprintf(stderr, "FAIL: the session stopped before \"%s\" (frame %llu)\n", steps[next].what,
                     static_cast<unsigned long long>(world.time.frameCount));
        status = 1;
    }
    recorder.Finish(world.time.frameCount, world.time.time);
    if (!recorder.healthy()) status = 1;
    world.Quit();
    return status;
}
