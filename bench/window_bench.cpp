// Frame cost of the real game in a real SDL window at 540x960 (OpenGL 3.3; under Xvfb that is Mesa
// llvmpipe, software rendering) with the runner carrying a chain of at least 50 items, then with a
// rewarded video over it. Two lines per configuration:
//   window          N=<chain> frames=600 median_ms=<x> p99_ms=<y> max_ms=<z> first_frame_ms=<m> rss_mb=<r> objects=<k>
//   window_msaa_off the same with multisampling off (the first line uses the backend's default, 4x)
//   <either>_shop   frames_to_open=<n> first_frame_ms=<f> frames=300 median_ms=<x> p99_ms=<y> max_ms=<z>: then
//                   the shop scene is loaded as its button loads it: frames until it is the active scene plus
//                   its first frame, that first frame's time (the tiles' model pictures are rendered in it),
//                   and 300 frames with the preview turning.
//   <either>_ad_overlay frames=300 median_ms=<x> p99_ms=<y> max_ms=<z>: after those frames a rewarded video
//                   (the simulated SDK's, drawn by the ad overlay over the level, which goes on under it)
//                   is shown, and after a settling second 300 more frames are timed the same way.
// How:
//   first_frame_ms  steady_clock read at the top of main to the end of the first world.Step whose Render
//                   ran and swapped the window (counted by a backend subclass). It includes SDL, the
//                   window and GL context, the renderers, the font, reading the content and synthesising
//                   the sounds; the dynamic loader and static initialisers before main are not included.
//   frame times     the real scenes (start-up, loading, Main) played by the AutoplayBot: seed 11, a fresh
//                   data directory, a fixed step of 1/60 s, vsync off (so a frame takes what it costs, not
//                   the display wait). The shipped layouts give far fewer than 50 items, so on the first
//                   frame in PLAY items of the level's food are laid into the chain up to 50, as
//                   game_bench's MainFrame does. After one settling second, the wall time of each of 600
//                   world.Step calls is recorded: simulation, UI and drawing up to the buffer swap (the
//                   bot's thinking is not counted). A long chain sweeps up the track's items but also meets
//                   hurdles: when one cuts it below 50, it is filled up again before the next frame, outside
//                   the timing. Percentile p99 is nearest-rank. N is the shortest chain a measured frame
//                   started with, objects the live object count after the last one.
//   rss_mb          peak resident set (getrusage ru_maxrss) at the end.
//   <either>_stacking frames_to_open=<n> first_frame_ms=<f> frames=300 median_ms=<x> p99_ms=<y> max_ms=<z>: then the
//                   pizza-stacking scene, loaded the same way and played by the bot.
//   <either>_session frames=<n> median_ms p99_ms p999_ms max_ms over_twice_median=<k> longest=<scene>|<event>: every
//                   frame from the first measured one to the end (the level, the ad shown and closed and the next one
//                   loading, the bot playing on through the level's end and the win panel's video to the next level,
//                   the shop, the stacking game), scene loads aside (a frame that loaded a scene, the next level's
//                   Main loaded anew among them, and the first frame of the scene it loaded, which the lines above
//                   give); p99.9 nearest-rank; the longest frame with its scene and the last event of the events
//                   stream before it ended (standard error lists every frame over twice the median so, with the
//                   world's frame count).
//   <either>_memory rss_mb=<r> heap_mb=<h> llvm_mb= driver_mb= anon_mb= libs_mb=: the peak resident set again, the
//                   heap in use at the end (mallinfo2) and the resident set at the end by mapping (/proc/self/smaps):
//                   Mesa's LLVM, the GL driver, the heap and anonymous maps (GL buffers and textures, thread stacks),
//                   every other library.
//   <either>_phases <phase>=<rss>/<peak> ...: the resident set (VmRSS) at the end of each phase of the session (the
//                   backend's Init, the content, the first scene, the first frame, on to PLAY, the level's frames,
//                   the ad, the win panel to the next level, the shop, the stacking game) and the peak (VmHWM)
//                   reached within it, in MB: when the peak happens, and what is transient then.
//   headless        rss_mb=<r>: the same session on the headless backend (window_bench --headless), as a test runs
//                   the game.
//   window_bench --before OTHER [--runs N]: runs OTHER (this bench built from another tree, e.g. main) and this one N
//                   times each (default 3) in turns, in the default configuration and headless, and prints each
//                   figure side by side: the best of the runs (the lowest; the machine is shared).
// Standard error gets the samples the window really has, how often the chain was filled up again, and
// where the first frame's time went (backend Init, content, first scene with the sounds synthesised and
// made into mixer chunks, first Step).
// Each configuration runs in a fresh process (this executable started again), so that first_frame_ms and
// rss_mb belong to it alone.
// Run: SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1080x1920x24' build/release/bench/window_bench
//      window_bench --msaa N    one configuration alone
//      window_bench --msaa N --record   the same while the session is recorded (the window_recorded lines:
//                               what recording costs a frame, side by side with the window lines)
//      window_bench --headless  the headless line alone
//      window_bench --before build-main/bench/window_bench [--runs N]   before and after, side by side
#include <SDL.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/Recording.h"
#include "game/flow/GameManager.h"
#include "game/runner/Item.h"
#include "game/runner/PlayerController.h"
#include "game/scenes/GameContext.h"
#include "game/templates/TemplateLibrary.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "support/TempDir.h"

extern char** environ;

using namespace snackline;

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kChain = 50;
constexpr int kSettleFrames = 60;
constexpr int kFrames = 600;
constexpr int kAdFrames = 300;               // frames measured with a rewarded video on screen
constexpr double kGiveUpSeconds = 120.0;     // game time to reach PLAY
constexpr int kToNextLevelFrames = 90 * 60;  // from the measured frames to the next level

// The desktop backend, counting the frames it drew and presented.
class CountingBackend : public platform::SdlBackend {
public:
    void Render(platform::World& world) override {
        SdlBackend::Render(world);
        ++presented;
    }
    uint64_t presented = 0;
};

const char* FoodTemplate(ItemType food) {
    switch (food) {
        case ItemType::PIZZA:
            return "PizzaItem";
        case ItemType::DONUT:
            return "DonutItem";
        case ItemType::HOTDOG:
            return "HotdogItem";
        case ItemType::BURGER:
            return "BurgerItem";
        case ItemType::COFFEE:
            return "CoffeeItem";
    }
    return "PizzaItem";
}

// Builds items of the level's food and lays them into the chain, without the pick-up ripples, until
// the chain holds n; the cash in hand grows by their worth.
bool FillChain(platform::World& world, int n) {
    PlayerController* pc = PlayerController::Instance();
    GameManager* gm = GameManager::Instance();
    const TemplateInfo* info = gm ? TemplateLibrary::Find(FoodTemplate(gm->currentFood())) : nullptr;
    if (!pc || !info || !pc->parent || !pc->initialItemPos) return false;
    int added = 0;
    while (pc->chainCount() < n) {
        world.BeginBuild();
        platform::GameObject* go = info->build(world, &gm->levelParent->transform(), TemplateParams{});
        world.EndBuild();
        Item* it = go ? go->GetComponent<Item>() : nullptr;
        if (!it) return false;
        pc->seriesItems.push_back(it);
        const int count = pc->chainCount();
        it->transform().SetParent(count == 1 ? &pc->transform() : &pc->parent->transform());
        it->transform().SetLocalPosition(pc->initialItemPos->localPosition() +
                                         platform::Vector3(0, 0, it->itemGap * static_cast<float>(count - 1)));
        it->index = count - 1;
        it->SetWorth(1);
        ++added;
    }
    if (added > 0) pc->SetCashInHand(added, false);
    return true;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

bool InPlay() {
    return GameManager::Instance() && GameManager::Instance()->currentGameState == GameState::PLAY &&
           PlayerController::Instance();
}

// A measured frame: its time, the scene it ended in, the last event before it ended, and whether it loaded a
// scene or was the first of one.
struct Frame {
    double ms;
    std::string scene;
    std::string event;
    bool load;
    uint64_t worldFrame;  // the world's frame count, to match the game's own lines
};

struct Spread {
    double median = 0, p99 = 0, p999 = 0, max = 0;
};

// Nearest-rank percentiles of a set of frame times (sorted here).
Spread SpreadOf(std::vector<double> ms) {
    Spread out;
    if (ms.empty()) return out;
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    out.median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2.0;
    out.p99 = ms[std::max<size_t>((n * 99 + 99) / 100, 1) - 1];
    out.p999 = ms[std::max<size_t>((n * 999 + 999) / 1000, 1) - 1];
    out.max = ms.back();
    return out;
}

// The resident set now, by mapping, in MB.
std::map<std::string, double> ResidentByMapping() {
    std::map<std::string, double> out;
    std::ifstream in("/proc/self/smaps");
    std::string line, group = "anon";
    while (std::getline(in, line)) {
        if (line.rfind("Rss:", 0) == 0) {
            out[group] += std::strtod(line.c_str() + 4, nullptr) / 1024.0;
            continue;
        }
        const size_t dash = line.find('-');
        if (dash == std::string::npos || dash == 0 || line.find(':') < dash) continue;  // another field
        std::istringstream fields(line);
        std::string range, perms, offset, dev, inode, path;
        fields >> range >> perms >> offset >> dev >> inode >> path;
        if (path.find("libLLVM") != std::string::npos)
            group = "llvm";
        else if (path.find("_dri.so") != std::string::npos || path.find("libgallium") != std::string::npos)
            group = "driver";
        else if (path.empty() || path[0] == '[' || path.rfind("/SYSV", 0) == 0 || path.rfind("/dev/", 0) == 0 ||
                 path.rfind("/memfd:", 0) == 0)
            group = "anon";
        else
            group = "libs";
    }
    return out;
}

// VmRSS and VmHWM (the resident set now and its peak so far) from /proc/self/status, in MB.
std::pair<double, double> ResidentNowAndPeak() {
    std::ifstream in("/proc/self/status");
    std::string line;
    double now = 0, peak = 0;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) now = std::strtod(line.c_str() + 6, nullptr) / 1024.0;
        if (line.rfind("VmHWM:", 0) == 0) peak = std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return {now, peak};
}

// The resident set at each phase's end and the peak it reached within that phase.
struct Phase {
    std::string name;
    double rss, peak;
};

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The last line of the events stream without its time and frame.
std::string EventOf(const std::string& line) {
    const size_t at = line.find("\"type\":");
    std::string out = at == std::string::npos ? line : line.substr(at);
    if (!out.empty() && out.back() == '}') out.pop_back();
    std::replace(out.begin(), out.end(), ' ', '_');
    return out.empty() ? "-" : out;
}

int RunOne(Clock::time_point processStart, int msaa, bool record, bool headless) {
    // Each figure line goes out whole as it is printed: the game's own log lines share standard output.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    testing_support::TempDir dataDir;
    CountingBackend sdl;
    platform::HeadlessBackend quiet;
    platform::SdlOptions so;
    so.vsync = false;
    so.msaa = msaa;
    std::string error;
    std::vector<Phase> phases;
    double lastPeak = 0;
    // Closes a phase: the resident set now, and VmHWM if it rose within the phase (else the phase's own
    // peak is unknown but no higher than the one before, and the resident set now stands for it).
    auto phase = [&](const char* name) {
        const auto [now, peak] = ResidentNowAndPeak();
        phases.push_back({name, now, peak > lastPeak ? peak : now});
        lastPeak = peak;
    };
    phase("start");
    const Clock::time_point initStart = Clock::now();
    if (!headless && !sdl.Init(so, &error)) {
        std::fprintf(stderr, "window_bench: no window (%s)\n", error.c_str());
        return 1;
    }
    const Clock::time_point initEnd = Clock::now();
    phase("init");
    int samples = 0;
    if (!headless) samples = sdl.samples();

    platform::World world(headless ? static_cast<platform::Backend&>(quiet) : sdl);
    world.device.Seed(11);
    world.device.SetPersistentDataPath(dataDir.path.string());
    world.events.Capture(true);  // for the last event before each frame's end
    std::unique_ptr<GameContext> context = MakeGameContext(SNACKLINE_CONTENT_DIR, world.log);
    if (!context) {
        std::fprintf(stderr, "window_bench: the content folder cannot be read\n");
        return 1;
    }
    // window_recorded: the same session written to a recording as it goes, as --record does.
    SessionRecorder recorder;
    if (record) {
        RecordingHeader header;
        header.version = ProgramVersion();
        header.seed = 11;
        header.backend = "window";
        std::string why;
        if (!recorder.Open(dataDir.path / "bench.rec", header, why)) {
            std::fprintf(stderr, "window_bench: cannot record: %s\n", why.c_str());
            return 1;
        }
        world.SetInputTap(&recorder);
    }
    const Clock::time_point contentEnd = Clock::now();
    phase("content");
    RegisterScenes(world, *context);
    std::FILE* sink = std::fopen("/dev/null", "w");
    AutoplayBot bot(world, 1000, sink);
    world.LoadSceneImmediately(0);
    const Clock::time_point sceneEnd = Clock::now();
    phase("first_scene");

    double firstFrameMs = -1.0;
    bool botPlays = true;
    bool measuring = false;
    bool firstOfScene = false;  // the frame before loaded a scene
    std::string lastEvent = "-";
    std::vector<Frame> session;
    auto step = [&] {
        if (botPlays) bot.BeforeFrame();
        const uint64_t before = sdl.presented;
        // A load makes the new scene while the old one is still there: another object, even for the same
        // scene again (the next level is Main loaded anew).
        const platform::Scene* sceneBefore = &world.activeScene();
        const Clock::time_point c0 = Clock::now();
        world.Step(kDt, kDt);
        const Clock::time_point c1 = Clock::now();
        if (firstFrameMs < 0 && (headless || sdl.presented > before)) {
            firstFrameMs = Ms(c1 - processStart);
            phase("first_frame");
        }
        if (!world.events.lines().empty()) {
            lastEvent = EventOf(world.events.lines().back());
            world.events.ClearCaptured();
        }
        const bool loaded = &world.activeScene() != sceneBefore;
        if (measuring)
            session.push_back(
                {Ms(c1 - c0), world.activeScene().name, lastEvent, loaded || firstOfScene, world.time.frameCount});
        firstOfScene = loaded;
        return c1 - c0;
    };
    auto fail = [&](const char* why) {
        std::fprintf(stderr, "window_bench: %s\n", why);
        world.Quit();
        std::fclose(sink);
        return 1;
    };

    while (!InPlay()) {
        if (sdl.QuitRequested() || world.quitRequested()) return fail("the window was closed");
        if (world.time.time > kGiveUpSeconds) return fail("the bot did not start a level");
        step();
    }
    phase("to_play");
    if (!FillChain(world, kChain)) return fail("cannot lay items into the chain");
    for (int i = 0; i < kSettleFrames; ++i) step();

    measuring = true;
    std::vector<double> ms;
    ms.reserve(kFrames);
    int shortest = 1 << 30, cuts = 0;
    bool leftPlay = false;
    for (int i = 0; i < kFrames; ++i) {
        PlayerController* pc = PlayerController::Instance();
        if (pc && pc->chainCount() < kChain) {
            ++cuts;
            if (!FillChain(world, kChain)) return fail("cannot lay items into the chain");
        }
        shortest = std::min(shortest, pc ? pc->chainCount() : 0);
        ms.push_back(Ms(step()));
        leftPlay = leftPlay || !InPlay();
    }
    const size_t objects = world.objectCount();
    const Spread level = SpreadOf(ms);
    phase("level");

    // Then a rewarded video over the level, as long as the measured frames, closed by nobody.
    std::vector<double> adMs;
    bot.earlyCloseRate = 0.0;
    platform::ads::SimulatedMediationSdk* sdk = context->adsSdk.get();
    for (int i = 0; sdk && i < 600 && !sdk->RewardedVideo().IsLoaded(); ++i) step();
    if (sdk && sdk->RewardedVideo().IsLoaded()) {
        sdk->config().rewardedVideo.adLength = 2.0 * kAdFrames * kDt;
        sdk->RewardedVideo().Show();
        for (int i = 0; i < kSettleFrames; ++i) step();
        for (int i = 0; i < kAdFrames && sdk->showing(); ++i) adMs.push_back(Ms(step()));
    }
    // It ends, is closed, and the next one loads (a few seconds) over the level.
    if (sdk && sdk->showing()) {
        sdk->config().rewardedVideo.adLength = 0.0;
        for (int i = 0; i < 120 && sdk->showing(); ++i) step();
    }
    for (int i = 0; sdk && i < 600 && !sdk->RewardedVideo().IsLoaded(); ++i) step();
    phase("ad");

    // Then the bot plays on through the level's end and the win panel, where it watches the video (the
    // multiplied coins fly, the ad closes and the next one loads), to the next level's first frame in PLAY.
    bool leftLevel = false;
    int toNext = 0;
    for (; toNext < kToNextLevelFrames && !(leftLevel && InPlay()); ++toNext) {
        step();
        leftLevel = leftLevel || !InPlay();
    }
    if (toNext == kToNextLevelFrames) std::fprintf(stderr, "window_bench: the bot did not reach the next level\n");
    phase("win");

    // Opens a scene as its button does: frames until it is active, then the time of its first frame.
    auto open = [&](const char* name, int& frames, double& firstMs) {
        world.LoadScene(name);
        frames = 0;
        firstMs = -1.0;
        while (world.activeScene().name != name && frames < 600) {
            step();
            ++frames;
        }
        if (world.activeScene().name != name) return false;
        const uint64_t before = sdl.presented;
        const auto first = step();
        ++frames;
        if (headless || sdl.presented > before) firstMs = Ms(first);
        return true;
    };

    // Then the shop, opened as the SHOP button opens it: frames until the shop scene is active, the first
    // shop frame drawn (its tile pictures rendered), and 300 frames with the preview turning.
    std::vector<double> shopMs;
    int shopFrames = 0;
    double shopFirstMs = -1.0;
    botPlays = false;  // nobody taps in the shop
    if (open("Shop", shopFrames, shopFirstMs)) {
        for (int i = 0; i < kSettleFrames; ++i) step();
        for (int i = 0; i < kAdFrames; ++i) shopMs.push_back(Ms(step()));
    }
    phase("shop");

    // Then the pizza stack, played by the bot.
    std::vector<double> stackMs;
    int stackFrames = 0;
    double stackFirstMs = -1.0;
    botPlays = true;
    if (open("StackingActivity", stackFrames, stackFirstMs)) {
        for (int i = 0; i < kSettleFrames; ++i) step();
        for (int i = 0; i < kAdFrames; ++i) stackMs.push_back(Ms(step()));
    }
    measuring = false;
    phase("stacking");

    if (recorder.open()) {
        std::fprintf(stderr, "window_bench: recorded %llu frames in %llu bytes\n",
                     static_cast<unsigned long long>(world.time.frameCount),
                     static_cast<unsigned long long>(recorder.bytesWritten()));
        recorder.Finish(world.time.frameCount, world.time.time);
    }
    const char* label = headless ? "headless" : record ? "window_recorded" : msaa > 0 ? "window" : "window_msaa_off";
    const std::map<std::string, double> resident = ResidentByMapping();
    const double heapMb = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
    world.Quit();
    std::fclose(sink);
    const double rss = PeakRssMb();
    // <label>_phases <phase>=<resident at its end>/<peak within it> ...
    std::string phaseLine = std::string(label) + "_phases";
    for (const Phase& p : phases) {
        char field[96];
        std::snprintf(field, sizeof field, " %s=%.1f/%.1f", p.name.c_str(), p.rss, p.peak);
        phaseLine += field;
    }
    std::printf("%s\n", phaseLine.c_str());
    if (headless) {
        std::printf("headless rss_mb=%.1f heap_mb=%.1f\n", rss, heapMb);
        std::fflush(stdout);
        return 0;
    }
    std::printf(
        "%s N=%d frames=%d median_ms=%.2f p99_ms=%.2f max_ms=%.2f first_frame_ms=%.1f rss_mb=%.1f objects=%zu\n", label,
        shortest, kFrames, level.median, level.p99, level.max, firstFrameMs, rss, objects);
    std::fprintf(stderr,
                 "window_bench: msaa asked %d, window has %d samples; chain topped up %d times%s; first frame: "
                 "%.1f ms before the backend, %.1f ms backend Init, %.1f ms content, %.1f ms first scene and "
                 "sounds, %.1f ms first frame\n",
                 msaa, samples, cuts, leftPlay ? "; the level left PLAY during the measured frames" : "",
                 Ms(initStart - processStart), Ms(initEnd - initStart), Ms(contentEnd - initEnd),
                 Ms(sceneEnd - contentEnd), firstFrameMs - Ms(sceneEnd - processStart));
    if (adMs.size() == static_cast<size_t>(kAdFrames)) {
        const Spread ad = SpreadOf(adMs);
        std::printf("%s_ad_overlay frames=%d median_ms=%.2f p99_ms=%.2f max_ms=%.2f\n", label, kAdFrames, ad.median,
                    ad.p99, ad.max);
    } else {
        std::fprintf(stderr, "window_bench: no rewarded video could be shown over the level\n");
    }
    auto scene = [&](const char* what, int frames, double firstMs, const std::vector<double>& timed) {
        if (timed.size() != static_cast<size_t>(kAdFrames)) {
            std::fprintf(stderr, "window_bench: the %s did not open\n", what);
            return;
        }
        const Spread sp = SpreadOf(timed);
        std::printf("%s_%s frames_to_open=%d first_frame_ms=%.2f frames=%d median_ms=%.2f p99_ms=%.2f max_ms=%.2f\n",
                    label, what, frames, firstMs, kAdFrames, sp.median, sp.p99, sp.max);
    };
    scene("shop", shopFrames, shopFirstMs, shopMs);
    scene("stacking", stackFrames, stackFirstMs, stackMs);
    std::vector<double> all;
    const Frame* longest = nullptr;
    for (const Frame& f : session)
        if (!f.load) {
            all.push_back(f.ms);
            if (!longest || f.ms > longest->ms) longest = &f;
        }
    const Spread whole = SpreadOf(all);
    // Standard error: every frame over twice the median, with its place in the session.
    for (size_t i = 0; i < session.size(); ++i)
        if (!session[i].load && session[i].ms > 2.0 * whole.median)
            std::fprintf(stderr,
                         "window_bench: long frame %zu of the session (world frame %llu): %.1f ms in %s after %s\n", i,
                         static_cast<unsigned long long>(session[i].worldFrame), session[i].ms,
                         session[i].scene.c_str(), session[i].event.c_str());
    const auto over = std::count_if(all.begin(), all.end(), [&](double v) { return v > 2.0 * whole.median; });
    std::printf(
        "%s_session frames=%zu median_ms=%.2f p99_ms=%.2f p999_ms=%.2f max_ms=%.2f over_twice_median=%ld "
        "longest=%s|%s\n",
        label, all.size(), whole.median, whole.p99, whole.p999, whole.max, static_cast<long>(over),
        longest ? longest->scene.c_str() : "-", longest ? longest->event.c_str() : "-");
    auto group = [&](const char* name) {
        auto it = resident.find(name);
        return it == resident.end() ? 0.0 : it->second;
    };
    std::printf("%s_memory rss_mb=%.1f heap_mb=%.1f llvm_mb=%.1f driver_mb=%.1f anon_mb=%.1f libs_mb=%.1f\n", label,
                rss, heapMb, group("llvm"), group("driver"), group("anon"), group("libs"));
    std::fflush(stdout);
    return 0;
}

int RunChild(const char* self, std::vector<std::string> options) {
    std::vector<char*> args{const_cast<char*>(self)};
    for (std::string& o : options) args.push_back(o.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "window_bench: cannot start %s\n", self);
        return 1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return 1;
    return WEXITSTATUS(status);
}

// Runs a bench binary with these arguments and collects the figures of its lines ("<line>.<key>" -> value; a
// figure that is not a number, such as longest=, is kept as text).
bool Collect(const std::string& binary, const std::string& args, std::map<std::string, std::string>& out) {
    const std::string command = "'" + binary + "' " + args + " 2>/dev/null";
    std::FILE* in = popen(command.c_str(), "r");
    if (!in) return false;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, in)) {
        std::istringstream line(buffer);
        std::string label, field;
        line >> label;
        while (line >> field) {
            const size_t eq = field.find('=');
            if (eq != std::string::npos) out[label + "." + field.substr(0, eq)] = field.substr(eq + 1);
        }
    }
    return pclose(in) == 0;
}

// window_bench --before OTHER: the figures of both builds side by side, the best of each's runs.
int Compare(const std::string& self, const std::string& other, int runs) {
    const int msaa = platform::SdlOptions{}.msaa;
    const std::string windowArgs = "--msaa " + std::to_string(msaa);
    std::vector<std::map<std::string, std::string>> before(static_cast<size_t>(runs)), after(before);
    for (int r = 0; r < runs; ++r) {
        const auto i = static_cast<size_t>(r);
        bool ok = Collect(other, windowArgs, before[i]) && Collect(other, "--headless", before[i]);
        ok = Collect(self, windowArgs, after[i]) && Collect(self, "--headless", after[i]) && ok;
        if (!ok) std::fprintf(stderr, "window_bench: a run failed (run %d)\n", r + 1);
    }
    auto best = [](const std::vector<std::map<std::string, std::string>>& all, const std::string& key) {
        std::string text;
        double lowest = 0;
        bool any = false;
        for (const auto& run : all) {
            auto it = run.find(key);
            if (it == run.end()) continue;
            char* end = nullptr;
            const double v = std::strtod(it->second.c_str(), &end);
            if (end == it->second.c_str() || *end != '\0') {  // text: the one of the run with the lowest max
                if (text.empty()) text = it->second;
                continue;
            }
            if (!any || v < lowest) lowest = v;
            any = true;
        }
        if (!text.empty()) return text;
        if (!any) return std::string("-");
        char out[32];
        std::snprintf(out, sizeof out, "%.1f", lowest);
        return std::string(out);
    };
    static const std::pair<const char*, const char*> kRows[] = {
        {"window rss_mb (level, ad, shop, stacking)", "window_memory.rss_mb"},
        {"  heap in use at the end, MB", "window_memory.heap_mb"},
        {"  resident: Mesa's LLVM, MB", "window_memory.llvm_mb"},
        {"  resident: GL driver, MB", "window_memory.driver_mb"},
        {"  resident: heap and anonymous, MB", "window_memory.anon_mb"},
        {"  resident: other libraries, MB", "window_memory.libs_mb"},
        {"  resident/peak: backend Init, MB", "window_phases.init"},
        {"  resident/peak: content read, MB", "window_phases.content"},
        {"  resident/peak: first scene, MB", "window_phases.first_scene"},
        {"  resident/peak: first frame, MB", "window_phases.first_frame"},
        {"  resident/peak: on to PLAY, MB", "window_phases.to_play"},
        {"  resident/peak: the level, MB", "window_phases.level"},
        {"  resident/peak: the ad, MB", "window_phases.ad"},
        {"  resident/peak: win panel, next level, MB", "window_phases.win"},
        {"  resident/peak: shop, MB", "window_phases.shop"},
        {"  resident/peak: stacking, MB", "window_phases.stacking"},
        {"headless rss_mb", "headless.rss_mb"},
        {"first frame, ms", "window.first_frame_ms"},
        {"shop's first frame, ms", "window_shop.first_frame_ms"},
        {"stacking's first frame, ms", "window_stacking.first_frame_ms"},
        {"level: median, ms", "window.median_ms"},
        {"level: p99, ms", "window.p99_ms"},
        {"ad overlay: median, ms", "window_ad_overlay.median_ms"},
        {"ad overlay: max, ms", "window_ad_overlay.max_ms"},
        {"shop: median, ms", "window_shop.median_ms"},
        {"stacking: median, ms", "window_stacking.median_ms"},
        {"session: frames", "window_session.frames"},
        {"session: median, ms", "window_session.median_ms"},
        {"session: p99, ms", "window_session.p99_ms"},
        {"session: p99.9, ms", "window_session.p999_ms"},
        {"session: longest, ms", "window_session.max_ms"},
        {"session: frames over twice the median", "window_session.over_twice_median"},
        {"session: longest frame's scene|last event", "window_session.longest"},
    };
    std::printf("%-44s %12s %12s   (best of %d; before: %s)\n", "", "before", "after", runs, other.c_str());
    for (const auto& [title, key] : kRows) {
        const std::string b = best(before, key), a = best(after, key);
        if (b.size() > 12 || a.size() > 12)
            std::printf("%-44s\n    before %s\n    after  %s\n", title, b.c_str(), a.c_str());
        else
            std::printf("%-44s %12s %12s\n", title, b.c_str(), a.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point processStart = Clock::now();
    if (argc == 2 && std::strcmp(argv[1], "--headless") == 0) return RunOne(processStart, 0, false, true);
    if ((argc == 3 || argc == 5) && std::strcmp(argv[1], "--before") == 0) {
        long runs = 3;
        if (argc == 5) {
            char* end = nullptr;
            runs = std::strtol(argv[4], &end, 10);
            if (std::strcmp(argv[3], "--runs") != 0 || !end || *end != '\0' || runs < 1 || runs > 20) runs = 0;
        }
        if (runs > 0) {
            char self[4096];
            const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
            if (n > 0) {
                self[n] = '\0';
                return Compare(self, argv[2], static_cast<int>(runs));
            }
        }
    }
    const bool record = argc == 4 && std::strcmp(argv[3], "--record") == 0;
    if ((argc == 3 || record) && std::strcmp(argv[1], "--msaa") == 0) {
        char* end = nullptr;
        const long msaa = std::strtol(argv[2], &end, 10);
        if (end && *end == '\0' && msaa >= 0 && msaa <= 16)
            return RunOne(processStart, static_cast<int>(msaa), record, false);
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: window_bench [--msaa N [--record] | --headless | --before OTHER [--runs N]]\n");
        return 2;
    }
    const std::string defaultMsaa = std::to_string(platform::SdlOptions{}.msaa);
    int status = RunChild(argv[0], {"--msaa", defaultMsaa});
    status |= RunChild(argv[0], {"--msaa", "0"});
    status |= RunChild(argv[0], {"--msaa", defaultMsaa, "--record"});
    status |= RunChild(argv[0], {"--headless"});
    return status;
}
