// Run loop, save-file decoding and the content check.
#include "app/App.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/AutoplayBot.h"
#include "app/Recording.h"
#include "app/Replay.h"
#include "game/content/ContentRules.h"
#include "game/content/InGameData.h"
#include "game/content/LayoutReader.h"
#include "game/save/AccessSettings.h"
#include "game/save/DataManager.h"
#include "game/save/GameData.h"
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

// A data directory made for one run, removed after it.
struct OwnDataDir {
    std::string path;
    ~OwnDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A recording being replayed: the file read, and the data directory the replay plays in.
struct Replaying {
    Recording recording;
    std::string dataDir;
    bool removeDataDir = false;  // a directory of its own, made for this replay
    bool quiet = false;          // events kept in memory, log lines not echoed (replay info)
    bool paced = true;           // in a window, at the session's pace (not when only a picture is wanted)
    ~Replaying() {
        std::error_code ec;
        if (removeDataDir) std::filesystem::remove_all(dataDir, ec);
    }
};

// One run of the game on a backend. frames < 0: until the bot is done or the backend quits. atExit runs
// at every way out of a started run, with the world as the last frame left it. With `replaying`, the
// recording's input, time steps and start take the place of the player's.
int PlayOn(platform::Backend& backend, const AppOptions& o, bool realTime, const std::function<float()>& frameSeconds,
           const std::function<bool(platform::World&)>& atExit, Replaying* replaying, ReplayBackend* replay) {
    platform::World world(backend);
    if (replaying && replaying->quiet) {
        world.events.Capture(true);
        world.log.echoToStderr = false;
    }
    if (!o.events.empty() && !world.events.Open(o.events)) {
        std::fprintf(stderr, "snackline: cannot write the events stream to %s\n", o.events.c_str());
        return 2;
    }
    world.device.Seed(replaying ? replaying->recording.header.seed
                                : (o.seeded ? o.seed : (realTime ? std::random_device{}() : 1)));
    const std::string dataDir = replaying ? replaying->dataDir : (o.dataDir.empty() ? DefaultDataDir() : o.dataDir);
    world.device.SetPersistentDataPath(dataDir);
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
    if (!o.layout.empty()) {
        std::vector<ContentProblem> problems;
        const std::shared_ptr<const LevelLayout> layout = LayoutToPlay(o.layout, problems);
        if (!layout || !PlayOnlyLayout(*context, layout, dataDir, world.log)) return 1;
    }
    // In a window the player closes each ad; headless, an ad closes itself at its end.
    if (realTime) context->adsSimulation.autoClose = false;
    if (replaying) context->adsSimulation.autoClose = replaying->recording.header.autoClose;
    RegisterScenes(world, *context);
    SessionRecorder recorder;
    if (!o.record.empty()) {
        RecordingHeader header = SessionHeader(contentDir, dataDir);
        header.seed = world.device.seed();
        header.backend = realTime ? "window" : "headless";
        header.canQuit = backend.CanQuit();
        header.autoClose = context->adsSimulation.autoClose;
        header.scene = o.scene;
        header.settings = o.settings;
        std::string error;
        if (!recorder.Open(o.record, header, error)) {
            std::fprintf(stderr, "snackline: cannot record the session: %s\n", error.c_str());
            return 2;
        }
        world.SetInputTap(&recorder);
    }
    std::unique_ptr<AutoplayBot> bot;
    if (o.autoplay > 0) {
        bot = std::make_unique<AutoplayBot>(world, o.autoplay);
        if (const std::optional<BotSkill> skill = BotSkillNamed(o.botSkill)) bot->SetSkill(*skill);
    }
    const std::string& scene = replaying ? replaying->recording.header.scene : o.scene;
    world.LoadSceneImmediately(scene.empty() ? 0 : SceneIndex(world, scene));
    int status = 0;
    int64_t frames = o.frames;
    if (replaying) {
        const auto last = static_cast<int64_t>(replaying->recording.lastFrame);
        frames = frames < 0 ? last : std::min(frames, last);
    }
    double ahead = 0.0;  // seconds the replay in a window runs ahead of the session
    for (int64_t frame = 0; frames < 0 || frame < frames; ++frame) {
        if (backend.QuitRequested() || world.quitRequested()) break;
        if (replaying) {
            const float realDt = replay->StepNext(world);
            if (realTime && frameSeconds && replaying->paced) {
                // In a window the session plays at its own pace: a frame that came sooner than it did in
                // the session waits the difference (the wait counts in the next frame's measure).
                ahead += static_cast<double>(realDt) - frameSeconds();
                if (ahead > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
                ahead = std::max(ahead, -0.25);  // a long stall is not caught up all at once
            }
            continue;
        }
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
    if (recorder.open()) recorder.Finish(world.time.frameCount, world.time.time);
    if (replay && replay->divergedAt() != 0) {
        std::fprintf(stderr, "snackline: the replay left the recorded session at frame %llu: %s\n",
                     static_cast<unsigned long long>(replay->divergedAt()), replay->divergence().c_str());
        status = 1;
    }
    if (atExit && !atExit(world) && status == 0) status = 1;
    // A recording taken while its session went on ends where it was taken: the game is not quit there
    // (a quit saves), and what is torn down after that frame is no part of the session's stream.
    if (replaying && !replaying->recording.quitAtEnd)
        world.events.Close();
    else
        world.Quit();
    return status;
}

// Plays on the backend, through a replaying backend around it when a recording is replayed.
int Play(platform::Backend& backend, const AppOptions& o, bool realTime, const std::function<float()>& frameSeconds,
         const std::function<bool(platform::World&)>& atExit = {}, Replaying* replaying = nullptr) {
    if (!replaying) return PlayOn(backend, o, realTime, frameSeconds, atExit, nullptr, nullptr);
    ReplayBackend replay(backend, replaying->recording);
    return PlayOn(replay, o, realTime, frameSeconds, atExit, replaying, &replay);
}

// Reads the recording and makes its data directory; null (with the exit status) when it cannot be
// replayed here.
std::unique_ptr<Replaying> PrepareReplay(const AppOptions& o, int& status) {
    auto r = std::make_unique<Replaying>();
    std::string error;
    std::optional<Recording> read = ReadRecordingFile(o.replay, error);
    if (!read) {
        std::fprintf(stderr, "snackline: %s cannot be replayed: %s\n", o.replay.c_str(), error.c_str());
        status = error == "no such file" ? 1 : 2;
        return nullptr;
    }
    r->recording = std::move(*read);
    const std::string contentDir = o.contentDir.empty() ? DefaultContentDir() : o.contentDir;
    if (const std::string refusal = ReplayRefusal(r->recording, ContentFingerprint(contentDir)); !refusal.empty()) {
        std::fprintf(stderr, "snackline: %s is not replayed: %s\n", o.replay.c_str(), refusal.c_str());
        status = 2;
        return nullptr;
    }
    if (!r->recording.damage.empty())
        std::fprintf(stderr, "snackline: %s: %s; it is replayed up to frame %llu\n", o.replay.c_str(),
                     r->recording.damage.c_str(), static_cast<unsigned long long>(r->recording.lastFrame));
    // The replay plays in a data directory of its own, never in the player's.
    std::error_code ec;
    if (!o.dataDir.empty()) {
        if (std::filesystem::exists(o.dataDir, ec) && !std::filesystem::is_empty(o.dataDir, ec)) {
            std::fprintf(stderr, "snackline: --data-dir %s is not empty: a replay starts from the recorded files\n",
                         o.dataDir.c_str());
            status = 2;
            return nullptr;
        }
        r->dataDir = o.dataDir;
    } else {
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "snackline-replay-XXXXXX").string();
        if (ec || !::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "snackline: no directory can be made for the replay's data\n");
            status = 1;
            return nullptr;
        }
        r->dataDir = pattern;
        r->removeDataDir = true;
    }
    if (!WriteRecordedFiles(r->recording, r->dataDir, error)) {
        std::fprintf(stderr, "snackline: the replay's data cannot be written: %s\n", error.c_str());
        status = 1;
        return nullptr;
    }
    return r;
}

}  // namespace

std::shared_ptr<const LevelLayout> LayoutToPlay(const std::string& file, std::vector<ContentProblem>& problems) {
    const TemplateLookup& templates = TemplateLibrary::Lookup();
    std::shared_ptr<LevelLayout> layout =
        ReadLayout(file, std::filesystem::path(file).stem().string(), templates, problems);
    if (!layout) return nullptr;
    for (ContentProblem& p : CheckLayoutAlone(*layout, file, templates)) problems.push_back(std::move(p));
    return problems.empty() ? layout : nullptr;
}

// Every food type plays the one layout, and the record starts on (and rotates to) its food type: the
// designer sees the file played at once, whatever the record was at.
bool PlayOnlyLayout(GameContext& context, const std::shared_ptr<const LevelLayout>& layout, const std::string& dataDir,
                    platform::Log& log) {
    auto catalogue = std::make_shared<InGameData>(*context.catalogue);
    for (Level& level : catalogue->levelsData) {
        level.allLevels = {{layout->name, TemplateLibrary::Lookup().Layout(layout)}};
        level.layouts = {layout};
    }
    context.catalogue = catalogue;
    auto saved = GameSaver::Load<GameData>(dataDir, DataManager::kSaveName);
    GameData d = saved.record ? *saved.record
                              : GameData::Fresh(static_cast<int>(catalogue->inGamePans.size()),
                                                static_cast<int>(catalogue->inGameHands.size()));
    d.currentOngoingItem = layout->food;
    d.nextItemToGo = layout->food;
    d.levelindexToSpawn = 0;
    if (!GameSaver::Save(dataDir, DataManager::kSaveName, d).ok) {
        log.Error("The record for the layout " + layout->name + " cannot be written to " + dataDir);
        return false;
    }
    log.Info("Playing the layout " + layout->name + " (" + ItemTypeName(layout->food) + ")");
    return true;
}

// A desktop to open a window on (an X or Wayland display, or an SDL video driver chosen on purpose).
bool HasDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
}

int RunGame(const AppOptions& options) {
    AppOptions o = options;
    // A layout played on its own is played in a data directory of its own unless one is named: the
    // player's record is not moved to another food type by a designer's try.
    std::unique_ptr<OwnDataDir> layoutData;
    if (!o.layout.empty()) {
        std::vector<ContentProblem> problems;
        if (!LayoutToPlay(o.layout, problems)) {
            for (const ContentProblem& p : problems)
                std::fprintf(stderr, "snackline: --layout: %s\n", p.ToString().c_str());
            if (problems.empty()) std::fprintf(stderr, "snackline: --layout %s cannot be read\n", o.layout.c_str());
            return 1;
        }
        if (o.dataDir.empty()) {
            std::error_code ec;
            std::string pattern = (std::filesystem::temp_directory_path(ec) / "snackline-layout-XXXXXX").string();
            if (ec || !::mkdtemp(pattern.data())) {
                std::fprintf(stderr, "snackline: no directory can be made for the layout's run\n");
                return 1;
            }
            layoutData = std::make_unique<OwnDataDir>();
            layoutData->path = o.dataDir = pattern;
        }
    }
    if (!o.dataDir.empty()) {
        if (const std::string problem = DataDirProblem(o.dataDir); !problem.empty()) {
            std::fprintf(stderr, "snackline: --data-dir %s %s\n", o.dataDir.c_str(), problem.c_str());
            return 2;
        }
    }
    std::unique_ptr<Replaying> replaying;
    if (!o.replay.empty()) {
        int status = 0;
        replaying = PrepareReplay(o, status);
        if (!replaying) return status;
    }
    if (const std::string& scene = replaying ? replaying->recording.header.scene : o.scene; !scene.empty()) {
        if (const std::string problem = SceneProblem(scene); !problem.empty()) {
            if (replaying)
                std::fprintf(stderr, "snackline: %s is not replayed: its session starts in %s, which %s\n",
                             o.replay.c_str(), scene.c_str(), problem.c_str());
            else
                std::fprintf(stderr, "snackline: --scene %s %s\n", scene.c_str(), problem.c_str());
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
        so.playerInput = !replaying;
        if (replaying && !o.screenshot.empty()) {
            // A picture of a replayed frame: only that frame is drawn, as fast as the frames go.
            replaying->paced = false;
            so.vsync = false;
            if (o.drawFrom == 0 && o.frames > 0) so.drawFromFrame = static_cast<uint64_t>(o.frames);
        }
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
            return Play(sdl, o, true, frameSeconds, shot, replaying.get());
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
        if (fallback.autoplay == 0 && fallback.frames < 0 && fallback.scene.empty() && !replaying)
            fallback.autoplay = 3;
        platform::HeadlessBackend headless;
        return Play(headless, fallback, false, {}, {}, replaying.get());
    }
    platform::HeadlessBackend headless;
    return Play(headless, o, false, {}, {}, replaying.get());
}

int ReplayInfo(const std::string& file, const std::string& contentDirOption) {
    std::string error;
    std::optional<Recording> read = ReadRecordingFile(file, error);
    if (!read) {
        std::fprintf(stderr, "snackline: %s cannot be read as a recording: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    const Recording& r = *read;
    const RecordingHeader& h = r.header;
    std::printf("recording: %s\n", file.c_str());
    std::printf("version: %s (format %d), played on: %s, seed: %llu\n", h.version.c_str(), h.format,
                h.backend.empty() ? "?" : h.backend.c_str(), static_cast<unsigned long long>(h.seed));
    std::printf("frames: %llu, game seconds: %.1f%s\n", static_cast<unsigned long long>(r.lastFrame), r.seconds,
                r.ended ? "" : " (cut off)");
    if (!h.scene.empty()) std::printf("started in: %s\n", h.scene.c_str());
    if (!h.settings.empty()) {
        std::string list;
        for (const std::string& s : h.settings) list += (list.empty() ? "" : ", ") + s;
        std::printf("settings: %s\n", list.c_str());
    }
    if (!r.damage.empty()) std::printf("damage: %s\n", r.damage.c_str());
    const std::string contentDir = contentDirOption.empty() ? DefaultContentDir() : contentDirOption;
    if (const std::string refusal = ReplayRefusal(r, ContentFingerprint(contentDir)); !refusal.empty()) {
        std::printf("not replayed: %s\n", refusal.c_str());
        return 2;
    }
    // What the session did: replayed headless into memory.
    AppOptions o;
    o.headless = true;
    o.replay = file;
    o.contentDir = contentDir;
    int status = 0;
    std::unique_ptr<Replaying> replaying = PrepareReplay(o, status);
    if (!replaying) return status;
    // Without a save file the session started from a fresh record, which has coins of its own.
    int64_t startCoins = GameData::Fresh(0, 0).coins;
    if (const auto saved = GameSaver::Load<GameData>(replaying->dataDir, DataManager::kSaveName); saved.record)
        startCoins = saved.record->coins;
    replaying->quiet = true;
    std::vector<std::string> lines;
    auto capture = [&](platform::World& world) {
        lines = world.events.lines();
        return true;
    };
    platform::HeadlessBackend headless;
    status = Play(headless, o, false, {}, capture, replaying.get());
    const SessionSummary s = SummariseEvents(lines, startCoins);
    std::printf("levels: %d started, %d completed", s.levelsStarted, s.levelsCompleted);
    if (s.levelsStarted > 0) std::printf(" (level %d to %d)", s.firstLevel, s.lastLevel);
    std::printf("\ncoins: %lld at the start, %lld at the end (+%lld earned, -%lld spent in %d purchases)\n",
                static_cast<long long>(s.coinsAtStart), static_cast<long long>(s.coinsAtEnd),
                static_cast<long long>(s.coinsEarned), static_cast<long long>(s.coinsSpent), s.purchases);
    std::printf("ads shown: %d, shop videos: %d, stacking games: %d\n", s.adsShown, s.shopVideos, s.stackingGames);
    return status;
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
