// The runner-with-a-chain workload that the same simulation in other engines also runs, built from
// engine objects as the game builds its own: a runner moved by a component, a chain of trigger boxes
// following it, track items and gates as box colliders, enters counted in OnTriggerEnter.
// Shared by peer_runner (the model alone, timed from outside too) and runner_limit_compare (beside
// the plain-array lower bound).
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"

namespace peer_runner {

using namespace platform;

inline constexpr float kDt = 1.0f / 60.0f;
inline const std::string kChainTag = "Chain";

// x = 3 sin(1.3 t), z = 10 t with t = k / 60 for frame k; z in float exactly as (10 * k) / 60.
class RunnerMotion : public Component {
public:
    void Update() override {
        const float k = static_cast<float>(world().time.frameCount);
        const float t = k * kDt;
        transform().SetPosition(Vector3(3.0f * std::sin(1.3f * t), 0.0f, (10.0f * k) / 60.0f));
    }
};

// Item 0 takes the runner's x; the others ease towards it, slower further down the chain.
class ChainFollow : public Component {
public:
    ChainFollow(Ref<GameObject> runner, int index) : runner_(std::move(runner)), index_(index) {}
    void Update() override {
        GameObject* runner = runner_.Get();
        if (!runner) return;
        const Vector3 r = runner->transform().position();
        Vector3 p = transform().position();
        if (index_ == 0) {
            p.x = r.x;
        } else {
            const float rate =
                std::clamp((10.0f / static_cast<float>(index_) + 1.0f) * world().time.deltaTime, 0.0f, 1.0f);
            p.x += (r.x - p.x) * rate;
        }
        p.z = r.z + 2.0f + 4.0f * static_cast<float>(index_);
        transform().SetPosition(p);
    }

private:
    Ref<GameObject> runner_;
    int index_;
};

// On chain items only, so that each chain-item/track pair is counted once.
class EnterCounter : public Component {
public:
    explicit EnterCounter(uint64_t* enters) : enters_(enters) {}
    void OnTriggerEnter(Collider& other) override {
        if (!other.gameObject().CompareTag(kChainTag)) ++*enters_;
    }

private:
    uint64_t* enters_;
};

inline GameObject* Box(World& world, const char* name, const char* tag, Vector3 position, Vector3 size, bool trigger) {
    GameObject* go = world.CreateObject(name);
    go->tag = tag;
    go->transform().SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return go;
}

inline void BuildScene(World& world, int n, uint64_t* enters) {
    GameObject* runner = world.CreateObject("Runner");
    runner->tag = "Player";
    runner->AddComponent<RunnerMotion>();
    for (int i = 0; i < n; ++i) {
        GameObject* item = Box(world, "ChainItem", kChainTag.c_str(), Vector3(0.0f), Vector3(1.0f), true);
        item->AddComponent<ChainFollow>(Ref<GameObject>(runner), i);
        item->AddComponent<EnterCounter>(enters);
    }
    for (int k = 0; k < n; ++k)
        Box(world, "TrackItem", "Item",
            Vector3(-2.0f + 2.0f * static_cast<float>(k % 3), 0.0f, 50.0f + 4.0f * static_cast<float>(k)),
            Vector3(1.0f), false);
    for (int g = 0; g < n / 10; ++g)
        Box(world, "Gate", "Gate", Vector3(0.0f, 0.0f, 52.0f + 40.0f * static_cast<float>(g)),
            Vector3(4.0f, 3.0f, 1.0f), false);
}

using Clock = std::chrono::steady_clock;

struct Run {
    double usPerFrame = 0.0;          // wall time of the frames / frames
    Clock::time_point firstFrameEnd;  // when the first frame was done
    uint64_t enters = 0;
};

// Builds the scene (not timed) and runs frames 1..frames of it.
inline Run RunModel(int n, int frames) {
    HeadlessBackend backend;
    World world(backend);
    world.log.echoToStderr = false;
    Run run;
    world.RegisterScene("PeerRunner", [&](World& w) { BuildScene(w, n, &run.enters); });
    world.LoadSceneImmediately(0);
    const Clock::time_point start = Clock::now();
    for (int k = 1; k <= frames; ++k) {
        world.Step(kDt);
        if (k == 1) run.firstFrameEnd = Clock::now();
    }
    run.usPerFrame = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames;
    return run;
}

}  // namespace peer_runner
