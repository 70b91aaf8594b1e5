// Run loop, save-file decoding and the content check.
#include "app/App.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/AutoplayBot.h"
#include "game/content/InGameData.h"
#include "game/save/AccessSettings.h"
#include "game/save/GameSaver.h"
#include "game/scenes/GameContext.h"
#include "game/templates/TemplateLibrary.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#ifdef SNACKLINE_HAS_SDL
#include "platform/sdl/SdlBackend.h"
#endif

namespace snackline {

namespace {

std::string DefaultDataDir() {
#ifdef SNACKLINE_HAS_SDL
    std::string pref = platform::SdlBackend::PrefPath();
    if (!pref.empty()) return pref;
#endif
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/snackline";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/snackline";
    return ".snackline";
}

// Why the data directory given on the command line cannot hold the save file; empty when it can. A
// directory that does not exist yet is created.
std::string DataDirProblem(const std::string& dir) {
    std::error_code ec;
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) return "is not a directory";
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot be created: " + ec.message();
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return std::string("is not writable: ") + std::strerror(errno);
    return {};
}

// The build index of the scene with that name; -1 when there is none.
int SceneIndex(const platform::World& world, const std::string& name) {
    for (const platform::SceneInfo& s : world.sceneList())
        if (s.name == name) return s.buildIndex;
    return -1;
}

// Why --scene cannot be started (an unknown name, with the names there are); empty when it can.
std::string SceneProblem(const std::string& name) {
    platform::HeadlessBackend backend;
    platform::World world(backend);
    GameContext unread;  // registering reads nothing of it
    RegisterScenes(world, unread);
    if (SceneIndex(world, name) >= 0) return {};
    std::string known;
    for (const platform::SceneInfo& s : world.sceneList()) known += (known.empty() ? "" : ", ") + s.name;
    return "is not a scene of the game (" + known + ")";
}

// One run of the game on a backend. frames < 0: until the bot is done or the backend quits. atExit runs
// at every way out of a started run, with the world as the last frame left it.
int Play(platform::Backend& backend, const AppOptions& o, bool realTime, const std::function<float()>& frameSeconds,
         const std::function<bool(platform::World&)>& atExit = {}) {
    platform::World world(backend);
    if (!o.events.empty() && !world.events.Open(o.events)) {
        std::fprintf(stderr, "snackline: cannot write the events stream to %s\n", o.events.c_str());
        return 2;
    }
    world.device.Seed(o.seeded ? o.seed : (realTime ? std::random_device{}() : 1));
    world.device.SetPersistentDataPath(o.dataDir.empty() ? DefaultDataDir() : o.dataDir);
    for (const std::string& name : o.settings)
        if (const AccessSettingInfo* info = FindAccessSetting(name)) SetOn(world.device, info->setting, true);
    ApplyAccessSettings(world);
    const std::string contentDir = o.contentDir.empty() ? DefaultContentDir() : o.contentDir;
    std::unique_ptr<GameContext> context = MakeGameContext(contentDir, world.log);
    if (!context) {
        std::fprintf(stderr, "snackline: the content folder %s cannot be read\n", contentDir.c_str());
        return 1;
    }
    if (!o.promo.empty()) context->promo.plistLink = o.promo;
    // In a window the player closes each ad; headless, an ad closes itself at its end.
    if (realTime) context->adsSimulation.autoClose = false;
    RegisterScenes(world, *context);
    std::unique_ptr<AutoplayBot> bot;
    if (o.autoplay > 0) bot = std::make_unique<AutoplayBot>(world, o.autoplay);
    world.LoadSceneImmediately(o.scene.empty() ? 0 : SceneIndex(world, o.scene));
    int status = 0;
    for (int64_t frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        if (backend.QuitRequested() || world.quitRequested()) break;
        if (bot) {
            bot->BeforeFrame();
            if (bot->done()) break;
            if (bot->stuck()) {
                std::fprintf(stderr, "snackline: autoplay made no progress for ten minutes of game time\n");
                status = 1;
                break;
            }
        }
        const float measured = realTime ? frameSeconds() : o.dt;
        const float dt = o.fixedDt ? o.dt : measured;
        world.Step(dt, dt);
        if (!bot && !realTime && o.frames < 0 && world.time.time >= 600.0) break;  // a bare headless run ends
    }
    if (atExit && !atExit(world) && status == 0) status = 1;
    world.Quit();
    return status;
}

}  // namespace

// A desktop to open a window on (an X or Wayland display, or an SDL video driver chosen on purpose).
bool HasDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
}

int RunGame(const AppOptions& o) {
    if (!o.dataDir.empty()) {
        if (const std::string problem = DataDirProblem(o.dataDir); !problem.empty()) {
            std::fprintf(stderr, "snackline: --data-dir %s %s\n", o.dataDir.c_str(), problem.c_str());
            return 2;
        }
    }
    if (!o.scene.empty()) {
        if (const std::string problem = SceneProblem(o.scene); !problem.empty()) {
            std::fprintf(stderr, "snackline: --scene %s %s\n", o.scene.c_str(), problem.c_str());
            return 2;
        }
    }
    if (!o.headless && !HasDisplay()) {
        std::fprintf(stderr, "snackline: there is no display here; the bot plays headless instead\n");
    } else if (!o.headless) {
#ifdef SNACKLINE_HAS_SDL
        platform::SdlBackend sdl;
        platform::SdlOptions so;
        // A fixed-step run that only wants a picture need not wait for the display.
        so.vsync = !(o.fixedDt && !o.screenshot.empty());
        so.drawFromFrame = static_cast<uint64_t>(o.drawFrom);
        so.keepLastFrame = !o.screenshot.empty();
        std::string error;
        if (sdl.Init(so, &error)) {
            // However the run ends (Escape, the window closed, the frames or the bot done), the picture
            // is of the last frame drawn.
            auto shot = [&](platform::World& world) {
                if (o.screenshot.empty() || sdl.WriteLastFrame(world, o.screenshot)) return true;
                std::fprintf(stderr, "snackline: cannot write the screenshot %s\n", o.screenshot.c_str());
                return false;
            };
            auto frameSeconds = [&] { return sdl.FrameSeconds(); };
            return Play(sdl, o, true, frameSeconds, shot);
        }
        std::fprintf(stderr, "snackline: no window can be opened here (%s); playing headless instead\n", error.c_str());
#else
        std::fprintf(stderr, "snackline: built without the window backend; playing headless instead\n");
#endif
    }
    if (!o.screenshot.empty())
        std::fprintf(stderr, "snackline: a headless run draws nothing; no screenshot is written\n");
    if (!o.headless) {
        AppOptions fallback = o;
        fallback.headless = true;
        if (fallback.autoplay == 0 && fallback.frames < 0 && fallback.scene.empty()) fallback.autoplay = 3;
        platform::HeadlessBackend headless;
        return Play(headless, fallback, false, {});
    }
    platform::HeadlessBackend headless;
    return Play(headless, o, false, {});
}

int SaveShow(const std::string& file) {
    const LoadResult<std::string> shown = GameSaver::DecodeFileToJson(file);
    if (shown.status == LoadStatus::Missing) {
        std::fprintf(stderr, "snackline: %s: no such file\n", file.c_str());
        return 1;
    }
    if (shown.status != LoadStatus::Ok) {
        std::fprintf(stderr, "snackline: %s is not a readable save file (%s)\n", file.c_str(), shown.error.c_str());
        return 1;
    }
    for (const std::string& field : shown.fieldErrors)
        std::fprintf(stderr, "snackline: the field %s; the game uses its new-player value\n", field.c_str());
    std::printf("%s\n", shown.record->c_str());
    return 0;
}

int ContentCheck(const std::string& dirOption) {
    const std::string dir = dirOption.empty() ? DefaultContentDir() : dirOption;
    const std::vector<ContentProblem> problems = CheckContentFolder(dir);
    for (const ContentProblem& p : problems) std::printf("%s\n", p.ToString().c_str());
    if (!problems.empty()) return 1;
    const ContentLoad load = LoadContent(dir, TemplateLibrary::Lookup());
    size_t layouts = 0;
    for (const Level& l : load.catalogue->levelsData) layouts += l.allLevels.size();
    std::printf("content ok: %zu layouts, %zu food types, %zu hands, %zu pans\n", layouts,
                load.catalogue->InGameItems.size(), load.catalogue->inGameHands.size(),
                load.catalogue->inGamePans.size());
    return 0;
}

}  // namespace snackline
