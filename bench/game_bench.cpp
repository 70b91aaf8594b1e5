// Game-level costs, measured headless at a fixed frame time of 1/60 s:
//   MainFrame/N        one whole frame of the main scene in PLAY (every component, contacts included)
//                      with a chain of N items; counters: heap allocations per frame (target 0)
//   PizzaLevel         a whole pizza level played by scripted input (the bot) from the start tap to the
//                      money meter: CPU of the game's frames per second of game time (the bot's own
//                      thinking is not counted)
//   Autoplay10         ten levels through every panel, as `--headless --autoplay 10`: real-time factor
//   Startup            a headless run up to the end of its first frame: content read, sound bank
//                      defined (nothing synthesised), first scene built, one frame stepped (target with
//                      the process start around it, `--headless --frames 1`: under 20 ms)
//   SynthesiseBank     every clip of a fresh bank synthesised, as the window does before its first frame
// Run: build/release/bench/game_bench [--benchmark_filter=MainFrame]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "AllocationCounter.h"
#include "app/AutoplayBot.h"
#include "game/audio/SoundBank.h"
#include "game/runner/Item.h"
#include "game/runner/PlayerController.h"
#include "game/scenes/GameContext.h"
#include "game/shop/ShopManager.h"
#include "game/ui/UIManager.h"
#include "support/GameFixture.h"

using namespace snackline;
using testing_support::GameFixture;

namespace {

void MainFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GameFixture f;
    f.Begin();
    f.tw.world.events.Capture(false);
    for (int i = 0; i < n; ++i) f.Place("PizzaItem", 3.0f, 1000.0f + 3.0f * i);
    f.tw.Step();
    // The chain is laid out as joining leaves it, without the pick-up ripples: a ripple visits every
    // item 50 ms apart, so N pickups ripple for N * 50 ms and are not the steady state measured here.
    PlayerController* pc = f.runner;
    for (platform::Transform* t : std::vector<platform::Transform*>(f.game->levelParent->transform().children())) {
        Item* it = t->gameObject().GetComponent<Item>();
        if (!it) continue;
        pc->seriesItems.push_back(it);
        const int count = pc->chainCount();
        it->transform().SetParent(count == 1 ? &pc->transform() : &pc->parent->transform());
        it->transform().SetLocalPosition(pc->initialItemPos->localPosition() +
                                         platform::Vector3(0, 0, it->itemGap * static_cast<float>(count - 1)));
        it->index = count - 1;
        it->SetWorth(1);
    }
    f.Play();
    f.tw.StepSeconds(1.0);
    uint64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        allocations += CountAllocations([&] { f.tw.world.Step(1.0f / 60.0f); });
        ++frames;
    }
    state.counters["chain"] = static_cast<double>(f.runner->chainCount());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(MainFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A run of the real scenes with the bot; returns the game seconds simulated.
struct BotRun {
    testing_support::TempDir dir;
    testing_support::TestWorld tw;
    std::unique_ptr<GameContext> context;
    std::FILE* sink = std::fopen("/dev/null", "w");
    std::unique_ptr<AutoplayBot> bot;
    explicit BotRun(int levels) {
        tw.world.events.Capture(false);
        tw.world.device.Seed(11);
        tw.world.device.SetPersistentDataPath(dir.path);
        context = MakeGameContext(SNACKLINE_CONTENT_DIR, tw.world.log);
        RegisterScenes(tw.world, *context);
        bot = std::make_unique<AutoplayBot>(tw.world, levels, sink);
        tw.world.LoadSceneImmediately(0);
    }
    ~BotRun() { std::fclose(sink); }
    // Steps until stop(); returns the seconds spent in the world's frames (the bot's thinking excluded).
    double StepUntil(const std::function<bool()>& stop) {
        double inFrames = 0;
        while (!stop()) {
            bot->BeforeFrame();
            const auto c0 = std::chrono::steady_clock::now();
            tw.world.Step(1.0f / 60.0f);
            inFrames += std::chrono::duration<double>(std::chrono::steady_clock::now() - c0).count();
        }
        return inFrames;
    }
};

void PizzaLevel(benchmark::State& state) {
    double gameSeconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        BotRun run(1);
        run.StepUntil(
            [] { return GameManager::Instance() && GameManager::Instance()->currentGameState == GameState::PLAY; });
        const double t0 = run.tw.world.time.time;
        const double cpu = run.StepUntil([] { return GameManager::Instance()->currentGameState != GameState::PLAY; });
        state.SetIterationTime(cpu);
        cpuSeconds += cpu;
        gameSeconds += run.tw.world.time.time - t0;
    }
    state.counters["us_per_game_second"] = cpuSeconds * 1e6 / gameSeconds;
    state.counters["game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(PizzaLevel)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The shop from "Main": frames from the SHOP press until the shop's first frame has run, the time of
// that frame (the scene's build with its tiles and the preview's model), then the steady frame while
// the preview turns, with its heap allocations.
void ShopFrame(benchmark::State& state) {
    BotRun run(1);
    run.StepUntil([&] { return run.tw.world.activeScene().name == "Main" && UIManager::Instance(); });
    run.tw.StepSeconds(1.0);
    UIManager::Instance()->OnShopButtonClickedHandler();
    int frames = 0;
    double openMs = 0;
    while (run.tw.world.activeScene().name != "Shop" || !ShopManager::Instance()) {
        const auto c0 = std::chrono::steady_clock::now();
        run.tw.world.Step(1.0f / 60.0f);
        openMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c0).count();
        ++frames;
    }
    const auto c0 = std::chrono::steady_clock::now();
    run.tw.world.Step(1.0f / 60.0f);  // the shop's first frame: its components start
    const double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c0).count();
    run.tw.StepSeconds(1.0);
    uint64_t steady = 0, allocations = 0;
    for (auto _ : state) {
        allocations += CountAllocations([&] { run.tw.world.Step(1.0f / 60.0f); });
        ++steady;
    }
    state.counters["objects"] = static_cast<double>(run.tw.world.objectCount());
    if (run.tw.world.activeScene().name != "Shop") state.SkipWithError("the shop closed");
    state.counters["frames_to_open"] = frames + 1;
    state.counters["load_frame_ms"] = openMs;
    state.counters["first_frame_ms"] = firstMs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(steady);
}
BENCHMARK(ShopFrame)->Unit(benchmark::kMicrosecond);

void Autoplay10(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        const auto c0 = std::chrono::steady_clock::now();
        BotRun run(10);
        run.StepUntil([&] { return run.bot->done(); });
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - c0).count();
        gameSeconds += run.tw.world.time.time;
    }
    state.counters["times_real_time"] = gameSeconds / wallSeconds;
}
BENCHMARK(Autoplay10)->Unit(benchmark::kMillisecond)->Iterations(3);

void Startup(benchmark::State& state) {
    for (auto _ : state) {
        BotRun run(1);
        run.bot->BeforeFrame();
        run.tw.world.Step(1.0f / 60.0f);
    }
}
BENCHMARK(Startup)->Unit(benchmark::kMillisecond);

void SynthesiseBank(benchmark::State& state) {
    size_t frames = 0;
    for (auto _ : state) {
        const SoundBank bank = BuildSoundBank();
        for (const ClipRef& clip : bank.All()) frames += clip->samples().size();
    }
    state.counters["seconds_of_sound"] =
        static_cast<double>(frames) / 44100.0 / static_cast<double>(state.iterations());
}
BENCHMARK(SynthesiseBank)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
