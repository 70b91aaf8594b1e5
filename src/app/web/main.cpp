// snackline in the browser: mounts the data folder from IndexedDB, then plays in the page's canvas at
// the game's fixed step, yielding to the browser after every frame. The page's address may carry
// ?seed=N (a repeatable run), ?autoplay=N (the bot plays N levels, then hands over), ?events=1 (the
// events stream on the console, one JSON object a line), ?speed=N (N fixed steps for each 1/60 s,
// to let the bot get through a level sooner; 1 to 8) and ?promo=URL (the cross-promotion's data file,
// instead of content/promo.json's; relative to the page when it is not a whole address).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "app/AutoplayBot.h"
#include "game/scenes/GameContext.h"
#include "platform/World.h"
#include "platform/web/WebBackend.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kMaxStepsPerFrame = 4;  // beyond that a slow frame loses time rather than spiralling
constexpr const char* kDataDir = "/data";
constexpr const char* kContentDir = "/content";

struct WebApp {
    platform::WebBackend backend;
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

void Frame() {
    WebApp& app = *gApp;
    const double now = emscripten_get_now();
    if (app.backend.hidden()) return;
    // The time spent hidden is not game time.
    const double real = app.backend.TakeResumed() ? 0.0 : std::clamp((now - app.last) / 1000.0, 0.0, 0.1);
    app.last = now;
    app.pending += static_cast<float>(real) * app.speed;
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
    if (steps > 0)
        EM_ASM(
            {
                if (Module.onSnacklineFrame) Module.onSnacklineFrame($0, $1, $2, $3);
            },
            static_cast<double>(app.world->time.frameCount), emscripten_get_now() - now, steps, app.world->time.time);
}

}  // namespace

// Called by the page once the data folder is read from IndexedDB.
extern "C" EMSCRIPTEN_KEEPALIVE void snackline_start() {
    WebApp& app = *gApp;
    std::string error;
    if (!app.backend.Init("#canvas", &error)) {
        std::fprintf(stderr, "snackline: %s\n", error.c_str());
        EM_ASM(
            {
                if (Module.onSnacklineError) Module.onSnacklineError(UTF8ToString($0));
            },
            error.c_str());
        return;
    }
    app.world = std::make_unique<platform::World>(app.backend);
    platform::World& world = *app.world;
    if (QueryNumber("events", 0) != 0) world.events.Open("-");
    const long long seed = QueryNumber("seed", -1);
    world.device.Seed(seed >= 0 ? static_cast<uint64_t>(seed) : std::random_device{}());
    world.device.SetPersistentDataPath(kDataDir);
    app.context = snackline::MakeGameContext(kContentDir, world.log);
    if (!app.context) {
        std::fprintf(stderr, "snackline: the content folder %s cannot be read\n", kContentDir);
        return;
    }
    app.context->adsSimulation.autoClose = false;  // the player closes each ad
    if (std::string promo = QueryAddress("promo"); !promo.empty()) app.context->promo.plistLink = promo;
    snackline::RegisterScenes(world, *app.context);
    if (const long long levels = QueryNumber("autoplay", 0); levels > 0)
        app.bot = std::make_unique<snackline::AutoplayBot>(world, static_cast<int>(levels));
    app.speed = static_cast<int>(std::clamp(QueryNumber("speed", 1), 1LL, 8LL));
    world.LoadSceneImmediately(0);
    app.last = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, 0);
}

int main() {
    gApp = new WebApp();  // lives as long as the page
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
