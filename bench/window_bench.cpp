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
// Standard error gets the samples the window really has, how often the chain was filled up again, and
// where the first frame's time went (backend Init, content, first scene with the sounds synthesised and
// made into mixer chunks, first Step).
// Each configuration runs in a fresh process (this executable started again), so that first_frame_ms and
// rss_mb belong to it alone.
// Run: SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1080x1920x24' build/release/bench/window_bench
//      window_bench --msaa N    one configuration alone
//      window_bench --msaa N --record   the same while the session is recorded (the window_recorded lines:
//                               what recording costs a frame, side by side with the window lines)
#include <SDL.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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
constexpr int kAdFrames = 300;            // frames measured with a rewarded video on screen
constexpr double kGiveUpSeconds = 120.0;  // game time to reach PLAY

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

int RunOne(Clock::time_point processStart, int msaa, bool record) {
    testing_support::TempDir dataDir;
    CountingBackend sdl;
    platform::SdlOptions so;
    so.vsync = false;
    so.msaa = msaa;
    std::string error;
    const Clock::time_point initStart = Clock::now();
    if (!sdl.Init(so, &error)) {
        std::fprintf(stderr, "window_bench: no window (%s)\n", error.c_str());
        return 1;
    }
    const Clock::time_point initEnd = Clock::now();
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);

    platform::World world(sdl);
    world.device.Seed(11);
    world.device.SetPersistentDataPath(dataDir.path.string());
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
    RegisterScenes(world, *context);
    std::FILE* sink = std::fopen("/dev/null", "w");
    AutoplayBot bot(world, 1000, sink);
    world.LoadSceneImmediately(0);
    const Clock::time_point sceneEnd = Clock::now();

    double firstFrameMs = -1.0;
    bool botPlays = true;
    auto step = [&] {
        if (botPlays) bot.BeforeFrame();
        const uint64_t before = sdl.presented;
        const Clock::time_point c0 = Clock::now();
        world.Step(kDt, kDt);
        const Clock::time_point c1 = Clock::now();
        if (firstFrameMs < 0 && sdl.presented > before) firstFrameMs = Ms(c1 - processStart);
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
    if (!FillChain(world, kChain)) return fail("cannot lay items into the chain");
    for (int i = 0; i < kSettleFrames; ++i) step();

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
    std::sort(ms.begin(), ms.end());
    const double median = (ms[kFrames / 2 - 1] + ms[kFrames / 2]) / 2.0;
    const double p99 = ms[(kFrames * 99 + 99) / 100 - 1];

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
        std::sort(adMs.begin(), adMs.end());
    }

    // Then the shop, opened as the SHOP button opens it: frames until the shop scene is active, the first
    // shop frame drawn (its tile pictures rendered), and 300 frames with the preview turning.
    std::vector<double> shopMs;
    int shopFrames = 0;
    double shopFirstMs = -1.0;
    if (sdk && sdk->showing()) {
        sdk->config().rewardedVideo.adLength = 0.0;
        for (int i = 0; i < 120 && sdk->showing(); ++i) step();
    }
    world.LoadScene("Shop");
    botPlays = false;  // nobody taps in the shop
    while (world.activeScene().name != "Shop" && shopFrames < 600) {
        step();
        ++shopFrames;
    }
    if (world.activeScene().name == "Shop") {
        const uint64_t before = sdl.presented;
        const auto first = step();
        ++shopFrames;
        if (sdl.presented > before) shopFirstMs = Ms(first);
        for (int i = 0; i < kSettleFrames; ++i) step();
        for (int i = 0; i < kAdFrames; ++i) shopMs.push_back(Ms(step()));
        std::sort(shopMs.begin(), shopMs.end());
    }

    if (recorder.open()) {
        std::fprintf(stderr, "window_bench: recorded %llu frames in %llu bytes\n",
                     static_cast<unsigned long long>(world.time.frameCount),
                     static_cast<unsigned long long>(recorder.bytesWritten()));
        recorder.Finish(world.time.frameCount, world.time.time);
    }
    const char* label = record ? "window_recorded" : msaa > 0 ? "window" : "window_msaa_off";
    world.Quit();
    std::fclose(sink);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "%s N=%d frames=%d median_ms=%.2f p99_ms=%.2f max_ms=%.2f first_frame_ms=%.1f rss_mb=%.1f objects=%zu\n", label,
        shortest, kFrames, median, p99, ms.back(), firstFrameMs, static_cast<double>(usage.ru_maxrss) / 1024.0,
        objects);
    std::fprintf(stderr,
                 "window_bench: msaa asked %d, window has %d samples; chain topped up %d times%s; first frame: "
                 "%.1f ms before the backend, %.1f ms backend Init, %.1f ms content, %.1f ms first scene and "
                 "sounds, %.1f ms first frame\n",
                 msaa, samples, cuts, leftPlay ? "; the level left PLAY during the measured frames" : "",
                 Ms(initStart - processStart), Ms(initEnd - initStart), Ms(contentEnd - initEnd),
                 Ms(sceneEnd - contentEnd), firstFrameMs - Ms(sceneEnd - processStart));
    if (adMs.size() == static_cast<size_t>(kAdFrames))
        std::printf("%s_ad_overlay frames=%d median_ms=%.2f p99_ms=%.2f max_ms=%.2f\n", label, kAdFrames,
                    (adMs[kAdFrames / 2 - 1] + adMs[kAdFrames / 2]) / 2.0, adMs[(kAdFrames * 99 + 99) / 100 - 1],
                    adMs.back());
    else
        std::fprintf(stderr, "window_bench: no rewarded video could be shown over the level\n");
    if (shopMs.size() == static_cast<size_t>(kAdFrames))
        std::printf("%s_shop frames_to_open=%d first_frame_ms=%.2f frames=%d median_ms=%.2f p99_ms=%.2f max_ms=%.2f\n",
                    label, shopFrames, shopFirstMs, kAdFrames,
                    (shopMs[kAdFrames / 2 - 1] + shopMs[kAdFrames / 2]) / 2.0, shopMs[(kAdFrames * 99 + 99) / 100 - 1],
                    shopMs.back());
    else
        std::fprintf(stderr, "window_bench: the shop did not open\n");
    std::fflush(stdout);
    return 0;
}

int RunChild(const char* self, int msaa, bool record = false) {
    const std::string m = std::to_string(msaa);
    char* args[] = {const_cast<char*>(self), const_cast<char*>("--msaa"), const_cast<char*>(m.c_str()),
                    record ? const_cast<char*>("--record") : nullptr, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, args, environ) != 0) {
        std::fprintf(stderr, "window_bench: cannot start %s\n", self);
        return 1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return 1;
    return WEXITSTATUS(status);
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point processStart = Clock::now();
    const bool record = argc == 4 && std::strcmp(argv[3], "--record") == 0;
    if ((argc == 3 || record) && std::strcmp(argv[1], "--msaa") == 0) {
        char* end = nullptr;
        const long msaa = std::strtol(argv[2], &end, 10);
        if (end && *end == '\0' && msaa >= 0 && msaa <= 16) return RunOne(processStart, static_cast<int>(msaa), record);
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: window_bench [--msaa N [--record]]\n");
        return 2;
    }
    const int defaultMsaa = platform::SdlOptions{}.msaa;
    int status = RunChild(argv[0], defaultMsaa);
    status |= RunChild(argv[0], 0);
    status |= RunChild(argv[0], defaultMsaa, true);
    return status;
}
