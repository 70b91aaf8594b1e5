// snackline in the browser: mounts the data folder from IndexedDB, then plays in the page's canvas at
// the game's fixed step, yielding to the browser after every frame. The page's address may carry
// ?seed=N (a repeatable run), ?autoplay=N (the bot plays N levels, then hands over), ?events=1 (the
// events stream on the console, one JSON object a line), ?speed=N (N fixed steps for each 1/60 s,
// to let the bot get through a level sooner; 1 to 8), ?promo=URL (the cross-promotion's data file,
// instead of content/promo.json's; relative to the page when it is not a whole address), ?record=1
// (the session is recorded in memory, and the page's snacklineRecording() hands it over as a file) and
// ?replay=URL (a recording from the page's own site, played at its pace, ?speed times, to its last frame;
// it plays in a data folder of its own in memory, and the progress kept in IndexedDB is never opened).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/AutoplayBot.h"
#include "app/Recording.h"
#include "app/Replay.h"
#include "game/save/AccessSettings.h"
#include "game/scenes/GameContext.h"
#include "platform/DataFile.h"
#include "platform/World.h"
#include "platform/web/WebBackend.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kMaxStepsPerFrame = 4;  // beyond that a slow frame loses time rather than spiralling
constexpr const char* kDataDir = "/data";
constexpr const char* kContentDir = "/content";
// A replay's recording as fetched, and the data folder it plays in: memory, beside the saved progress.
constexpr const char* kReplayFile = "/replay/recording.jsonl";
constexpr const char* kReplayDataDir = "/replay/data";
// The session recorded with ?record=1: memory too, never IndexedDB.
constexpr const char* kRecordFile = "/recording/session.jsonl";

struct WebApp {
    platform::WebBackend backend;
    std::unique_ptr<snackline::Recording> recording;   // the session replayed (?replay=)
    std::unique_ptr<snackline::ReplayBackend> replay;  // which plays it through the page's backend
    snackline::SessionRecorder recorder;               // ?record=1
    std::unique_ptr<platform::World> world;
    std::unique_ptr<snackline::GameContext> context;
    std::unique_ptr<snackline::AutoplayBot> bot;
    double last = 0;
    float pending = 0;  // real seconds not yet stepped
    int speed = 1;
};

WebApp* gApp = nullptr;

// The integer value of a query parameter of the page's address, or fallback.
long long QueryNumber(const char* name, long long fallback) {
    const double v = EM_ASM_DOUBLE(
        {
            var v = new URLSearchParams(window.location.search).get(UTF8ToString($0));
            return v == null || isNaN(Number(v)) ? NaN : Number(v);
        },
        name);
    return std::isnan(v) ? fallback : static_cast<long long>(v);
}

// The text of a query parameter of the page's address, resolved against the page's own address; empty
// when it is absent or cannot be read as an address.
std::string QueryAddress(const char* name) {
    // Asked twice: once for the length, then for the text into a buffer of that size.
    auto ask = [name](char* out, int cap) {
        return EM_ASM_INT(
            {
                var v = new URLSearchParams(window.location.search).get(UTF8ToString($0));
                if (v == null || v == "") return -1;
                try {
                    v = new URL(v, window.location.href).href;
                } catch (e) {
                    return -1;
                }
                if ($2 > 0) stringToUTF8(v, $1, $2);
                return lengthBytesUTF8(v);
            },
            name, out, cap);
    };
    const int length = ask(nullptr, 0);
    if (length < 0) return {};
    std::string out(static_cast<size_t>(length) + 1, '\0');
    ask(out.data(), length + 1);
    out.resize(static_cast<size_t>(length));
    return out;
}

// Tells the page (in place of its download bar) and the console why the game does not start.
void Fail(const std::string& text) {
    EM_ASM(
        {
            var text = UTF8ToString($0);
            console.error('snackline: ' + text);
            if (Module.onSnacklineError) Module.onSnacklineError(text);
        },
        text.c_str());
}

// The recording named by ?replay=, fetched from the page's own site (http or https) into `file`, then
// replayed; any other address is refused on the page. The fetch stays on the site through redirects too.
EM_JS(void, FetchRecording, (const char* file), {
    var path = UTF8ToString(file);
    var refuse = function(text) {
        console.error('snackline: ' + text);
        if (Module.onSnacklineError) Module.onSnacklineError(text);
    };
    var given = new URLSearchParams(window.location.search).get('replay');
    if (!given) return refuse('?replay= names no recording');
    var url;
    try {
        url = new URL(given, window.location.href);
    } catch (e) {
        return refuse('the replay address ' + given + ' is not an address');
    }
    if (url.protocol != 'http:' && url.protocol != 'https:')
        return refuse('the replay address ' + url.href + ' is not an http or https address');
    if (url.origin != window.location.origin)
        return refuse('the replay address ' + url.href + " is not on the page's own site (" + window.location.origin +
                      ')');
    fetch(url.href, {mode : 'same-origin', credentials : 'same-origin', cache : 'no-store'})
        .then(function(response) {
            if (!response.ok) throw new Error('the server answered ' + response.status);
            return response.arrayBuffer();
        })
        .then(
            function(bytes) {
                FS.writeFile(path, new Uint8Array(bytes));
                Module._snackline_start_replay();
            },
            function(err) { refuse('the recording ' + url.href + ' could not be fetched: ' + err.message); });
});

EM_JS(int, HasQuery, (const char* name),
      { return new URLSearchParams(window.location.search).has(UTF8ToString(name)) ? 1 : 0; });

// The replay's frames that fit in the real time that passed, each at its recorded steps; the first
// one at once. Returns how many were stepped.
int ReplaySteps(WebApp& app) {
    platform::World& world = *app.world;
    const snackline::Recording& r = *app.recording;
    const int cap = kMaxStepsPerFrame * app.speed;
    int steps = 0;
    for (uint64_t f = world.time.frameCount + 1; f <= r.lastFrame && steps < cap; ++f) {
        const float realDt = r.StepsAt(f).second;
        if (app.pending < realDt && f > 1) break;
        app.pending -= realDt;
        ++steps;
    }
    if (steps == cap) app.pending = 0;
    for (int i = 0; i < steps && !world.quitRequested(); ++i) {
        const uint64_t next = world.time.frameCount + 1;
        app.replay->BeforeStep(world, next);
        const auto [dt, realDt] = r.StepsAt(next);
        app.backend.SetDrawing(i == steps - 1);
        world.Step(dt, realDt);
    }
    return steps;
}

// The replay has reached its last frame (or the game quit): the picture stays, the sound stops, and the
// page says so.
void EndReplay(WebApp& app) {
    emscripten_cancel_main_loop();
    platform::World& world = *app.world;
    const snackline::Recording& r = *app.recording;
    std::string note;
    if (app.replay->divergedAt() != 0)
        note = "it left the recorded session at frame " + std::to_string(app.replay->divergedAt()) + ": " +
               app.replay->divergence();
    else if (!r.damage.empty())
        note = "the recording " + r.damage;
    if (r.quitAtEnd) world.Quit();  // as the session did, which saves what it had not yet
    app.backend.Silence();
    EM_ASM(
        {
            var frame = $0;
            var note = UTF8ToString($1);
            console.log('snackline: the replay ended at frame ' + frame + (note ? " (" + note + ")" : ""));
            if (Module.onSnacklineReplayEnded) Module.onSnacklineReplayEnded(frame, note);
        },
        static_cast<double>(world.time.frameCount), note.c_str());
}

// Play: fixed steps for the real time that passed, the bot's input first where it plays.
int PlaySteps(WebApp& app) {
    int steps = 0;
    while (app.pending >= kStep && steps < kMaxStepsPerFrame * app.speed) {
        app.pending -= kStep;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame * app.speed) app.pending = 0;
    if (app.world->time.frameCount == 0) steps = std::max(steps, 1);  // the first frame draws at once
    for (int i = 0; i < steps; ++i) {
        if (app.bot) {
            app.bot->BeforeFrame();
            if (app.bot->done()) app.bot.reset();  // the player takes over
        }
        app.backend.SetDrawing(i == steps - 1);
        app.world->Step(kStep, kStep);
    }
    return steps;
}

void Frame() {
    WebApp& app = *gApp;
    const double now = emscripten_get_now();
    if (app.backend.hidden()) return;
    // The time spent hidden is not game time.
    const double real = app.backend.TakeResumed() ? 0.0 : std::clamp((now - app.last) / 1000.0, 0.0, 0.1);
    app.last = now;
    app.pending += static_cast<float>(real) * app.speed;
    const int steps = app.recording ? ReplaySteps(app) : PlaySteps(app);
    if (steps > 0)
        EM_ASM(
            {
                if (Module.onSnacklineFrame) Module.onSnacklineFrame($0, $1, $2, $3);
            },
            static_cast<double>(app.world->time.frameCount), emscripten_get_now() - now, steps, app.world->time.time);
    if (app.recording && (app.world->time.frameCount >= app.recording->lastFrame || app.world->quitRequested()))
        EndReplay(app);
}

bool InitBackend() {
    std::string error;
    if (gApp->backend.Init("#canvas", &error)) return true;
    Fail(error);
    return false;
}

// The world on `backend`, its seed and data folder, and the game's services; false (told on the page)
// when the content cannot be read.
bool MakeWorld(platform::Backend& backend, uint64_t seed, const char* dataDir) {
    WebApp& app = *gApp;
    app.world = std::make_unique<platform::World>(backend);
    platform::World& world = *app.world;
    world.log.infoToStdout = true;  // console.log; errors stay warnings
    if (QueryNumber("events", 0) != 0) world.events.Open("-");
    world.device.Seed(seed);
    world.device.SetPersistentDataPath(dataDir);
    snackline::ApplyAccessSettings(world);
    app.context = snackline::MakeGameContext(kContentDir, world.log);
    if (!app.context) {
        Fail(std::string("the content folder ") + kContentDir + " cannot be read");
        return false;
    }
    app.speed = static_cast<int>(std::clamp(QueryNumber("speed", 1), 1LL, 8LL));
    return true;
}

void Run(int scene) {
    gApp->world->LoadSceneImmediately(scene);
    gApp->last = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, 0);
}

// ?record=1: the session from its first frame, with what the data folder held at its start.
void StartRecording(WebApp& app) {
    platform::World& world = *app.world;
    snackline::RecordingHeader header = snackline::SessionHeader(kContentDir, kDataDir);
    header.seed = world.device.seed();
    header.backend = "browser";
    header.canQuit = app.backend.CanQuit();
    header.autoClose = app.context->adsSimulation.autoClose;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(kRecordFile).parent_path(), ec);
    std::string error;
    if (!app.recorder.Open(kRecordFile, header, error)) {
        Fail("the session cannot be recorded: " + error);
        return;
    }
    world.SetInputTap(&app.recorder);
    EM_ASM({
        window.snacklineRecording = function() {
            var text = Module._snackline_recording();
            return text ? new Blob([UTF8ToString(text)],
                                   {
                                       type:
                                           'application/x-ndjson'
                                   })
                        : null;
        };
        console.log('snackline: the session is recorded; snacklineRecording() gives it as a file');
        if (Module.onSnacklineRecording) Module.onSnacklineRecording();
    });
}

}  // namespace

// Called by the page once the data folder is read from IndexedDB.
extern "C" EMSCRIPTEN_KEEPALIVE void snackline_start() {
    WebApp& app = *gApp;
    if (!InitBackend()) return;
    const long long seed = QueryNumber("seed", -1);
    if (!MakeWorld(app.backend, seed >= 0 ? static_cast<uint64_t>(seed) : std::random_device{}(), kDataDir)) return;
    platform::World& world = *app.world;
    app.context->adsSimulation.autoClose = false;  // the player closes each ad
    if (std::string promo = QueryAddress("promo"); !promo.empty()) app.context->promo.plistLink = promo;
    snackline::RegisterScenes(world, *app.context);
    if (QueryNumber("record", 0) != 0) StartRecording(app);
    if (const long long levels = QueryNumber("autoplay", 0); levels > 0)
        app.bot = std::make_unique<snackline::AutoplayBot>(world, static_cast<int>(levels));
    Run(0);
}

// Called by the page once the recording named by ?replay= is fetched into kReplayFile.
extern "C" EMSCRIPTEN_KEEPALIVE void snackline_start_replay() {
    WebApp& app = *gApp;
    std::string error;
    std::optional<snackline::Recording> read = snackline::ReadRecordingFile(kReplayFile, error);
    if (!read) return Fail("the recording cannot be read: " + error);
    if (const std::string refusal = snackline::ReplayRefusal(*read, snackline::ContentFingerprint(kContentDir));
        !refusal.empty())
        return Fail("the recording is not replayed: " + refusal);
    if (!read->damage.empty())
        std::fprintf(stderr, "snackline: the recording: %s; it is replayed up to frame %llu\n", read->damage.c_str(),
                     static_cast<unsigned long long>(read->lastFrame));
    if (!snackline::WriteRecordedFiles(*read, kReplayDataDir, error))
        return Fail("the replay's data folder cannot be made: " + error);
    app.recording = std::make_unique<snackline::Recording>(std::move(*read));
    const snackline::RecordingHeader& h = app.recording->header;
    app.backend.SetReplaying(true);
    if (!InitBackend()) return;
    app.replay = std::make_unique<snackline::ReplayBackend>(app.backend, *app.recording);
    if (!MakeWorld(*app.replay, h.seed, kReplayDataDir)) return;
    platform::World& world = *app.world;
    app.context->adsSimulation.autoClose = h.autoClose;
    snackline::RegisterScenes(world, *app.context);
    int scene = 0;
    if (!h.scene.empty()) {
        const auto& scenes = world.sceneList();
        const auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.name == h.scene; });
        if (it == scenes.end()) return Fail("the recording starts in a scene this game does not have: " + h.scene);
        scene = it->buildIndex;
    }
    EM_ASM({
        document.title += ' (replay)';
        if (new URLSearchParams(window.location.search).has('record'))
            console.warn('snackline: a replay is not recorded');
    });
    Run(scene);
}

// The session recorded so far, as a recording that ends at the last frame stepped (the session goes
// on); null when the page does not record. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* snackline_recording() {
    static std::string text;
    WebApp& app = *gApp;
    if (!app.world || !app.recorder.open()) return nullptr;
    std::string error;
    if (platform::ReadDataFile(kRecordFile, snackline::kMaxRecordingBytes, text, error) !=
        platform::FileReadStatus::Ok) {
        Fail("the recording cannot be read back: " + error);
        return nullptr;
    }
    text += snackline::SessionRecorder::EndLine(app.world->time.frameCount, app.world->time.time, false);
    return text.c_str();
}

int main() {
    gApp = new WebApp();  // lives as long as the page
    if (HasQuery("replay")) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(kReplayFile).parent_path(), ec);
        FetchRecording(kReplayFile);
        return 0;
    }
    EM_ASM(
        {
            FS.mkdir(UTF8ToString($0));
            FS.mount(IDBFS, {}, UTF8ToString($0));
            FS.syncfs(
                true, function(err) {
                    if (err) console.error('snackline: the saved progress could not be read from IndexedDB: ' + err);
                    Module._snackline_start();
                });
        },
        kDataDir);
    return 0;
}
