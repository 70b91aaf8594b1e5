// Costs of the 2D bodies (Physics2D), beside bare Box2D doing the same work:
//   Physics2D/Stack/N   one frame (one fixed step) of World::Step with N unit boxes stacked ten high
//                       on a floor, while they settle (every 30 frames the stacks are built anew, off
//                       the clock, so no body ever falls asleep)
//   Box2D/Stack/N       b2World::Step of the same boxes: what the solver alone costs
//   Physics2D/Resting/N the same stacks after they have come to rest and Box2D put them to sleep
// Run: build/release/bench/physics2d_bench [--benchmark_filter=Stack]
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>

#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kHigh = 10;          // boxes a stack
constexpr int kSettleFrames = 30;  // well under the half second Box2D waits before a body sleeps

Vector2 BoxPosition(int i) {
    return Vector2(2.0f * static_cast<float>(i / kHigh), 0.5f + static_cast<float>(i % kHigh));
}
float FloorWidth(int n) {
    return 2.0f * static_cast<float>((n + kHigh - 1) / kHigh) + 4.0f;
}

struct StackScene {
    HeadlessBackend backend;
    World world{backend};
    explicit StackScene(int n) {
        world.log.echoToStderr = false;
        world.BeginBuild();
        GameObject* floor = world.CreateObject("floor");
        floor->transform().SetLocalPosition({FloorWidth(n) / 2.0f - 3.0f, -0.5f, 0.0f});
        floor->AddComponent<BoxCollider2D>()->size = {FloorWidth(n), 1.0f};
        for (int i = 0; i < n; ++i) {
            GameObject* box = world.CreateObject("box");
            box->transform().SetLocalPosition(Vector3(BoxPosition(i), 0.0f));
            box->AddComponent<BoxCollider2D>();
            box->AddComponent<Rigidbody2D>();
        }
        world.EndBuild();
        world.Step(kDt);  // the colliders join the world
    }
};

void Physics2D_Stack(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto scene = std::make_unique<StackScene>(n);
    int frames = 0;
    for (auto _ : state) {
        if (++frames == kSettleFrames) {
            state.PauseTiming();
            scene = std::make_unique<StackScene>(n);
            frames = 0;
            state.ResumeTiming();
        }
        scene->world.Step(kDt);
    }
    state.counters["per_box"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Physics2D_Stack)->Name("Physics2D/Stack")->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

struct Box2DStack {
    b2World world{b2Vec2(0.0f, -9.81f)};
    explicit Box2DStack(int n) {
        b2BodyDef groundDef;
        groundDef.position.Set(FloorWidth(n) / 2.0f - 3.0f, -0.5f);
        b2PolygonShape groundShape;
        groundShape.SetAsBox(FloorWidth(n) / 2.0f, 0.5f);
        world.CreateBody(&groundDef)->CreateFixture(&groundShape, 0.0f);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.density = 1.0f;
        fd.friction = 0.4f;
        for (int i = 0; i < n; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            const Vector2 p = BoxPosition(i);
            def.position.Set(p.x, p.y);
            world.CreateBody(&def)->CreateFixture(&fd);
        }
    }
};

void Box2D_Stack(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto scene = std::make_unique<Box2DStack>(n);
    int frames = 0;
    for (auto _ : state) {
        if (++frames == kSettleFrames) {
            state.PauseTiming();
            scene = std::make_unique<Box2DStack>(n);
            frames = 0;
            state.ResumeTiming();
        }
        scene->world.Step(kDt, 8, 3);
    }
    state.counters["per_box"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Box2D_Stack)->Name("Box2D/Stack")->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void Physics2D_Resting(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    StackScene scene(n);
    for (int i = 0; i < 300; ++i) scene.world.Step(kDt);
    for (auto _ : state) scene.world.Step(kDt);
}
BENCHMARK(Physics2D_Resting)->Name("Physics2D/Resting")->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
