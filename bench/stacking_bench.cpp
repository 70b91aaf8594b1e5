// Cost of the stacking game's physics: one frame (one fixed step) of World::Step with N of the game's
// pizza bodies (the StackPizza template: a 1.6 x 0.26 box) in columns of ten on serving plates, while
// they settle; every 30 frames the stacks are built anew off the clock, so no body falls asleep.
// Run: build/release/bench/stacking_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "game/templates/TemplateLibrary.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"

using namespace platform;
using snackline::TemplateLibrary;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kHigh = 10;
constexpr int kSettleFrames = 30;

struct PizzaStacks {
    HeadlessBackend backend;
    World world{backend};
    explicit PizzaStacks(int n) {
        world.log.echoToStderr = false;
        world.BeginBuild();
        const Template pizza = TemplateLibrary::Get("StackPizza"), plate = TemplateLibrary::Get("StackPlate");
        for (int c = 0; c * kHigh < n; ++c) {
            // A little off-centre on each other, as a player stacks them, so some slide before they rest.
            world.Instantiate(plate)->transform().SetLocalPosition({3.0f * static_cast<float>(c), 0.0f, 0.0f});
            for (int i = c * kHigh; i < n && i < (c + 1) * kHigh; ++i) {
                GameObject* p = world.Instantiate(pizza);
                const float y = 0.45f + 0.27f * static_cast<float>(i - c * kHigh);
                p->transform().SetLocalPosition(
                    {3.0f * static_cast<float>(c) + 0.05f * static_cast<float>(i % 3), y, 0.0f});
            }
        }
        world.EndBuild();
        world.Step(kDt);  // the bodies join the world
    }
};

void Stacking_Settle(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<PizzaStacks> scene;
    int frames = kSettleFrames;
    for (auto _ : state) {
        if (frames == kSettleFrames) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<PizzaStacks>(n);
            frames = 0;
            state.ResumeTiming();
        }
        scene->world.Step(kDt);
        ++frames;
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Stacking_Settle)->Name("Stacking/Settle")->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
