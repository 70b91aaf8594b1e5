// Engine-layer costs, each beside a well-known library doing the same job where one exists:
//   Frame/...          a whole World::Step with N objects, each with one small Update component
//   Contacts/...       ContactSystem::Step with N box colliders, half of them sliding along z past the
//                      others; Box2D/...: the same boxes (x, z) in Box2D's broadphase
//   Tweens/...         64,000 float tweens advanced one frame: TweenSystem (setter and FloatTo) and tweeny
//   Allocations/...    heap allocations per steady-state frame of a small scene (should be 0)
// Run: build-bench/bench/engine_bench [--benchmark_filter=Tweens]
// Allocations are counted by this executable's own global operator new; to see where one comes from,
// run under gdb with `break CountedAllocation` and the filter set to Allocations.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <tweeny.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"

#include "AllocationCounter.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct BenchWorld {
    HeadlessBackend backend;
    World world{backend};
    BenchWorld() { world.log.echoToStderr = false; }
};

benchmark::Counter PerItem(double itemsPerIteration, benchmark::State& state) {
    return benchmark::Counter(itemsPerIteration * static_cast<double>(state.iterations()),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ---- Frame: objects with one small Update each -----------------------------------------------------

class Drift : public Component {
public:
    float speed = 1.0f;
    void Update() override {
        const float dx = speed * world().time.deltaTime;
        Transform& t = transform();
        Vector3 p = t.localPosition();
        p.x += dx;
        t.SetLocalPosition(p);
    }
};

void Frame_Updates(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchWorld bw;
    World& world = bw.world;
    world.BeginBuild();
    for (int i = 0; i < n; ++i)
        world.CreateObject("Mover")->AddComponent<Drift>()->speed = 0.001f * static_cast<float>(i);
    world.EndBuild();
    world.Step(kDt);  // Start runs once, outside the measurement
    for (auto _ : state) world.Step(kDt);
    state.counters["per_update"] = PerItem(n, state);
}
BENCHMARK(Frame_Updates)->Name("Frame/Updates")->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// ---- Contacts --------------------------------------------------------------------------------------
// Half the boxes are static, in three lanes every 4 units along z; the other half (triggers, spaced
// 4.25 along z at scattered x) slide forward and back along z at runner speed (10 units/s), so
// overlaps begin and end all the time without ever all changing at once.

struct BoxSet {
    std::vector<Vector3> staticPos;
    std::vector<Vector3> movingStart;
};

BoxSet MakeBoxes(int n) {
    BoxSet s;
    const int half = n / 2;
    for (int k = 0; k < half; ++k)
        s.staticPos.emplace_back(-2.0f + 2.0f * static_cast<float>(k % 3), 0.0f, 4.0f * static_cast<float>(k));
    for (int i = 0; i < half; ++i)
        s.movingStart.emplace_back(3.0f * std::sin(0.7f * static_cast<float>(i)), 0.0f,
                                   4.25f * static_cast<float>(i) - 40.0f);
    return s;
}

// Triangle wave: 0 to 80 units in 480 frames and back.
float SlideOffset(uint64_t frame) {
    const uint64_t phase = frame % 960;
    return static_cast<float>(phase < 480 ? phase : 960 - phase) * (10.0f / 60.0f);
}

void Contacts_Engine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const BoxSet boxes = MakeBoxes(n);
    BenchWorld bw;
    World& world = bw.world;
    std::vector<Transform*> moving;
    world.BeginBuild();
    for (const Vector3& p : boxes.staticPos) {
        GameObject* go = world.CreateObject("TrackItem");
        go->transform().SetLocalPosition(p);
        go->AddComponent<BoxCollider>();
    }
    for (const Vector3& p : boxes.movingStart) {
        GameObject* go = world.CreateObject("ChainItem");
        go->transform().SetLocalPosition(p);
        go->AddComponent<BoxCollider>()->SetTrigger(true);
        moving.push_back(&go->transform());
    }
    world.EndBuild();
    uint64_t frame = 0;
    auto slide = [&] {
        const float off = SlideOffset(++frame);
        for (size_t i = 0; i < moving.size(); ++i)
            moving[i]->SetLocalPosition(boxes.movingStart[i] + Vector3(0.0f, 0.0f, off));
    };
    slide();
    world.contacts.Step(kDt);  // the first step sorts from creation order; not the steady state
    double pairs = 0;
    for (auto _ : state) {
        slide();
        world.contacts.Step(kDt);
        pairs += static_cast<double>(world.contacts.pairCount());
    }
    state.counters["colliders"] = n;
    state.counters["overlaps"] = pairs / static_cast<double>(state.iterations());
    state.counters["per_collider"] = PerItem(n, state);
}
BENCHMARK(Contacts_Engine)->Name("Contacts/Engine")->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

b2AABB Aabb2D(const Vector3& c) {
    b2AABB a;
    a.lowerBound.Set(c.x - 0.5f, c.z - 0.5f);
    a.upperBound.Set(c.x + 0.5f, c.z + 0.5f);
    return a;
}

struct Box2DScene {
    b2BroadPhase broadPhase;
    std::vector<int32> movingIds;
    std::vector<b2AABB> tight;  // by proxy user data (index)
    BoxSet boxes;
    uint64_t frame = 0;

    explicit Box2DScene(int n) : boxes(MakeBoxes(n)) {
        for (const Vector3& p : boxes.staticPos) Add(p);
        for (const Vector3& p : boxes.movingStart) movingIds.push_back(Add(p));
    }
    int32 Add(const Vector3& p) {
        tight.push_back(Aabb2D(p));
        return broadPhase.CreateProxy(tight.back(), reinterpret_cast<void*>(static_cast<intptr_t>(tight.size() - 1)));
    }
    static size_t Index(void* userData) { return static_cast<size_t>(reinterpret_cast<intptr_t>(userData)); }
    void Slide() {
        const float previous = SlideOffset(frame);
        const float off = SlideOffset(++frame);
        const size_t first = boxes.staticPos.size();
        for (size_t i = 0; i < movingIds.size(); ++i) {
            Vector3 p = boxes.movingStart[i];
            p.z += off;
            tight[first + i] = Aabb2D(p);
            broadPhase.MoveProxy(movingIds[i], tight[first + i], b2Vec2(0.0f, off - previous));
        }
    }
};

// What b2World does each step: move the proxies, then UpdatePairs reports the potentially new pairs of
// proxies whose fat boxes were left (persistent contacts are the contact manager's job, not measured).
void Contacts_Box2DBroadPhase(benchmark::State& state) {
    Box2DScene scene(static_cast<int>(state.range(0)));
    struct Callback {
        Box2DScene* scene;
        double reported = 0, overlapping = 0;
        void AddPair(void* a, void* b) {
            ++reported;
            if (b2TestOverlap(scene->tight[Box2DScene::Index(a)], scene->tight[Box2DScene::Index(b)])) ++overlapping;
        }
    } callback{&scene};
    scene.Slide();
    scene.broadPhase.UpdatePairs(&callback);
    callback = Callback{&scene};
    for (auto _ : state) {
        scene.Slide();
        scene.broadPhase.UpdatePairs(&callback);
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["colliders"] = static_cast<double>(state.range(0));
    state.counters["new_pairs"] = callback.reported / it;
    state.counters["new_overlapping"] = callback.overlapping / it;
    state.counters["tree_height"] = scene.broadPhase.GetTreeHeight();
    state.counters["per_collider"] = PerItem(static_cast<double>(state.range(0)), state);
}
BENCHMARK(Contacts_Box2DBroadPhase)
    ->Name("Contacts/Box2DBroadPhase")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);

// The same tree queried with every moving box each step: the full set of current overlaps, which is
// what ContactSystem::Step produces before it diffs against the previous step.
void Contacts_Box2DTreeQuery(benchmark::State& state) {
    Box2DScene scene(static_cast<int>(state.range(0)));
    struct Query {
        Box2DScene* scene;
        size_t self = 0;
        double overlapping = 0;
        bool QueryCallback(int32 proxyId) {
            const size_t other = Box2DScene::Index(scene->broadPhase.GetUserData(proxyId));
            if (other != self) {
                const b2AABB& a = scene->tight[self];
                const b2AABB& b = scene->tight[other];
                // Strict overlap, as ContactSystem counts it.
                if (a.lowerBound.x < b.upperBound.x && b.lowerBound.x < a.upperBound.x &&
                    a.lowerBound.y < b.upperBound.y && b.lowerBound.y < a.upperBound.y)
                    ++overlapping;
            }
            return true;
        }
    } query{&scene};
    const size_t first = scene.boxes.staticPos.size();
    auto step = [&] {
        scene.Slide();
        for (size_t i = 0; i < scene.movingIds.size(); ++i) {
            query.self = first + i;
            scene.broadPhase.Query(&query, scene.tight[first + i]);
        }
    };
    step();
    query.overlapping = 0;
    for (auto _ : state) step();
    state.counters["colliders"] = static_cast<double>(state.range(0));
    state.counters["overlaps"] = query.overlapping / static_cast<double>(state.iterations());
    state.counters["per_collider"] = PerItem(static_cast<double>(state.range(0)), state);
}
BENCHMARK(Contacts_Box2DTreeQuery)
    ->Name("Contacts/Box2DTreeQuery")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);

// ---- Tweens ----------------------------------------------------------------------------------------
// 64,000 float tweens from 0 to 1 with the out-quad ease (our default; tweeny is given the same), each
// writing into its own slot of one float array, advanced by one 1/60 s frame per iteration.
// Ours last 100,000 s, so none completes; tweeny keeps durations in 16 bits of milliseconds, so its
// tweens last 60 s and are sent back to the start (outside the measurement) before they end.

constexpr int kTweens = 64'000;
constexpr int kTweensPerOwner = 100;
constexpr float kTweenSeconds = 100'000.0f;

struct TweenScene {
    BenchWorld bw;
    std::vector<GameObject*> owners;
    std::vector<float> values = std::vector<float>(kTweens, 0.0f);
    TweenScene() {
        for (int i = 0; i < kTweens / kTweensPerOwner; ++i) owners.push_back(bw.world.CreateObject("Tweened"));
    }
    LifeRef OwnerOf(int i) const { return owners[i / kTweensPerOwner]->lifeRef(); }
};

void FinishTweenRun(benchmark::State& state, size_t running) {
    state.counters["running"] = static_cast<double>(running);  // must stay 64000: nothing completed
    state.counters["per_tween"] = PerItem(kTweens, state);
}

// Fair partner: tweeny with an onStep callback (both call a std::function with the value).
void Tweens_EngineFloatSetter(benchmark::State& state) {
    TweenScene s;
    TweenSystem& tweens = s.bw.world.tweens;
    for (int i = 0; i < kTweens; ++i) {
        float* slot = &s.values[i];
        tweens.Float(s.OwnerOf(i), 0.0f, 1.0f, kTweenSeconds, [slot](float v) { *slot = v; });
    }
    tweens.Step(kDt, kDt);
    for (auto _ : state) tweens.Step(kDt, kDt);
    benchmark::DoNotOptimize(s.values.data());
    FinishTweenRun(state, tweens.ActiveCount());
}
BENCHMARK(Tweens_EngineFloatSetter)->Name("Tweens/EngineFloatSetter")->Unit(benchmark::kMicrosecond);

// Fair partner: tweeny's step result stored by the caller (both write the float directly).
void Tweens_EngineFloatTo(benchmark::State& state) {
    TweenScene s;
    TweenSystem& tweens = s.bw.world.tweens;
    for (int i = 0; i < kTweens; ++i) tweens.FloatTo(s.OwnerOf(i), &s.values[i], 1.0f, kTweenSeconds);
    tweens.Step(kDt, kDt);
    for (auto _ : state) tweens.Step(kDt, kDt);
    benchmark::DoNotOptimize(s.values.data());
    FinishTweenRun(state, tweens.ActiveCount());
}
BENCHMARK(Tweens_EngineFloatTo)->Name("Tweens/EngineFloatTo")->Unit(benchmark::kMicrosecond);

constexpr uint16_t kTweenyMs = 60'000;
constexpr int32_t kFrameMs = 16;

std::vector<tweeny::tween<float>> MakeTweeny() {
    std::vector<tweeny::tween<float>> all;
    all.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i)
        all.push_back(tweeny::from(0.0f).to(1.0f).during(kTweenyMs).via(tweeny::easing::quadraticOut));
    return all;
}

void RewindIfNearEnd(benchmark::State& state, std::vector<tweeny::tween<float>>& all) {
    if (all.front().progress() < 0.95f) return;
    state.PauseTiming();
    for (auto& t : all) t.seek(0.0f, true);
    state.ResumeTiming();
}

size_t TweenyRunning(const std::vector<tweeny::tween<float>>& all) {
    size_t running = 0;
    for (const auto& t : all) running += t.progress() < 1.0f ? 1 : 0;
    return running;
}

void Tweens_TweenyOnStep(benchmark::State& state) {
    std::vector<float> values(kTweens, 0.0f);
    auto all = MakeTweeny();
    for (int i = 0; i < kTweens; ++i) {
        float* slot = &values[i];
        all[i].onStep([slot](tweeny::tween<float>&, float v) {
            *slot = v;
            return false;
        });
    }
    for (auto _ : state) {
        for (auto& t : all) t.step(kFrameMs);
        RewindIfNearEnd(state, all);
    }
    benchmark::DoNotOptimize(values.data());
    FinishTweenRun(state, TweenyRunning(all));
}
BENCHMARK(Tweens_TweenyOnStep)->Name("Tweens/TweenyOnStep")->Unit(benchmark::kMicrosecond);

void Tweens_TweenyStepResult(benchmark::State& state) {
    std::vector<float> values(kTweens, 0.0f);
    auto all = MakeTweeny();
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) values[i] = all[i].step(kFrameMs);
        RewindIfNearEnd(state, all);
    }
    benchmark::DoNotOptimize(values.data());
    FinishTweenRun(state, TweenyRunning(all));
}
BENCHMARK(Tweens_TweenyStepResult)->Name("Tweens/TweenyStepResult")->Unit(benchmark::kMicrosecond);

// ---- Allocations per steady-state frame ------------------------------------------------------------
// A few hundred objects: a chain of trigger items following a runner that goes up and down a track of
// static items, spinning props, looping tweens, sequences waiting on time, frames and tweens, and a
// repeating timed call. 100 frames to settle, then 600 frames counted.

class SceneRunner : public Component {
public:
    void Update() override {
        const uint64_t k = world().time.frameCount;
        transform().SetPosition(Vector3(3.0f * std::sin(1.3f * static_cast<float>(k) * kDt), 0.0f, SlideOffset(k)));
    }
};

class SceneFollower : public Component {
public:
    SceneFollower(Ref<GameObject> runner, int index) : runner_(std::move(runner)), index_(index) {}
    void Update() override {
        GameObject* r = runner_.Get();
        if (!r) return;
        Vector3 p = transform().position();
        const Vector3 target = r->transform().position();
        p.x +=
            (target.x - p.x) * std::min(1.0f, (10.0f / static_cast<float>(index_ + 1) + 1.0f) * world().time.deltaTime);
        p.z = target.z + 2.0f + 4.0f * static_cast<float>(index_);
        transform().SetPosition(p);
    }
    void OnTriggerEnter(Collider& other) override {
        if (other.gameObject().CompareTag("Item")) ++enters;
    }
    uint64_t enters = 0;

private:
    Ref<GameObject> runner_;
    int index_;
};

class Spinner : public Component {
public:
    void Update() override {
        transform().SetLocalRotation(EulerDegrees(Vector3(0.0f, 90.0f * static_cast<float>(world().time.time), 0.0f)));
    }
};

class Pulses : public Component {
public:
    float glow = 0.0f, level = 0.0f;
    int ticks = 0, frames = 0, punches = 0;
    void Start() override {
        auto& tweens = world().tweens;
        tweens.Scale(transform(), Vector3(1.2f), 0.4f).SetLoops(-1, LoopType::Yoyo);
        tweens.LocalMove(transform(), transform().localPosition() + Vector3(0.0f, 1.0f, 0.0f), 0.7f)
            .SetLoops(-1, LoopType::Yoyo);
        tweens.FloatTo(lifeRef(), &glow, 1.0f, 0.5f).SetLoops(-1, LoopType::Restart);
        tweens.Float(lifeRef(), 0.0f, 1.0f, 0.9f, [this](float v) { level = v; }).SetLoops(-1, LoopType::Yoyo);
        StartSequence(Ticker());
        StartSequence(EveryFrame());
        StartSequence(Punch());
        InvokeRepeating("Blink", 0.25f, 0.25f, [this] { ++ticks; });
    }

private:
    Sequence Ticker() {
        for (;;) {
            co_await WaitSeconds(0.5f);
            ++ticks;
        }
    }
    Sequence EveryFrame() {
        for (;;) {
            co_await WaitFrame();
            ++frames;
        }
    }
    Sequence Punch() {
        for (;;) {
            co_await WaitTween(world().tweens.LocalRotate(transform(), Vector3(0.0f, 0.0f, 15.0f), 0.15f));
            co_await WaitRealSeconds(0.2f);
            ++punches;
        }
    }
};

std::vector<SceneFollower*> BuildAllocationScene(World& world) {
    std::vector<SceneFollower*> chain;
    world.BeginBuild();
    GameObject* runner = world.CreateObject("Runner");
    runner->AddComponent<SceneRunner>();
    for (int i = 0; i < 100; ++i) {
        GameObject* item = world.CreateObject("ChainItem");
        item->tag = "Chain";
        item->AddComponent<BoxCollider>()->SetTrigger(true);
        chain.push_back(item->AddComponent<SceneFollower>(Ref<GameObject>(runner), i));
    }
    for (int k = 0; k < 150; ++k) {
        GameObject* item = world.CreateObject("TrackItem");
        item->tag = "Item";
        item->transform().SetLocalPosition(
            Vector3(-2.0f + 2.0f * static_cast<float>(k % 3), 0.0f, 10.0f + 4.0f * static_cast<float>(k)));
        item->AddComponent<BoxCollider>();
    }
    for (int g = 0; g < 15; ++g) {
        GameObject* gate = world.CreateObject("Gate");
        gate->tag = "Gate";
        gate->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 12.0f + 40.0f * static_cast<float>(g)));
        gate->AddComponent<BoxCollider>()->SetSize(Vector3(4.0f, 3.0f, 1.0f));
    }
    for (int s = 0; s < 40; ++s) world.CreateObject("Prop")->AddComponent<Spinner>();
    for (int p = 0; p < 4; ++p) world.CreateObject("Pulse")->AddComponent<Pulses>();
    world.EndBuild();
    return chain;
}

uint64_t Enters(const std::vector<SceneFollower*>& chain) {
    uint64_t n = 0;
    for (const SceneFollower* f : chain) n += f->enters;
    return n;
}

void Allocations_SteadyFrame(benchmark::State& state) {
    constexpr int kWarmUp = 100, kCounted = 600;
    BenchWorld bw;
    World& world = bw.world;
    const std::vector<SceneFollower*> chain = BuildAllocationScene(world);
    for (int i = 0; i < kWarmUp; ++i) world.Step(kDt);
    const uint64_t entersBefore = Enters(chain);
    uint64_t allocations = 0, bytes = 0;
    for (auto _ : state) {
        allocations += CountAllocations([&] {
            for (int i = 0; i < kCounted; ++i) world.Step(kDt);
        });
        bytes += gAllocatedBytes;
    }
    const double frames = static_cast<double>(kCounted) * static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(world.objectCount());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / frames;
    state.counters["enters_per_frame"] = static_cast<double>(Enters(chain) - entersBefore) / frames;
    state.counters["sequences"] = static_cast<double>(world.runningSequences());
    state.counters["tweens"] = static_cast<double>(world.tweens.ActiveCount());
}
BENCHMARK(Allocations_SteadyFrame)->Name("Allocations/SteadyFrame")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
