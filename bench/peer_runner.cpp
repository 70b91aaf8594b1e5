// The runner-with-a-chain workload that the same simulation in other engines also runs, built from
// engine objects as the game builds its own: a runner moved by a component, a chain of trigger boxes
// following it, track items and gates as box colliders, enters counted in OnTriggerEnter.
// Prints one line per chain length:
//   snackline N=<n> frames=<f> us_per_frame=<x> enters=<k> first_frame_ms=<m> rss_mb=<r>
// Run: peer_runner                       N = 100 and 1,000 for 600 frames, N = 10,000 for 120 frames
//      peer_runner --n 1000 --frames 600  one configuration alone
// With no arguments each configuration runs in a fresh process (this executable started again), so
// that first_frame_ms and rss_mb (peak resident set, getrusage) belong to that configuration alone.
// first_frame_ms runs from a steady_clock reading taken at the top of main (the dynamic loader and
// static initialisers before main are not included) to the end of the first simulated frame.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"

using namespace platform;

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60.0f;
const std::string kChainTag = "Chain";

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
            const float rate = std::clamp((10.0f / static_cast<float>(index_) + 1.0f) * world().time.deltaTime, 0.0f, 1.0f);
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

GameObject* Box(World& world, const char* name, const char* tag, Vector3 position, Vector3 size, bool trigger) {
    GameObject* go = world.CreateObject(name);
    go->tag = tag;
    go->transform().SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return go;
}

void BuildScene(World& world, int n, uint64_t* enters) {
    GameObject* runner = world.CreateObject("Runner");
    runner->tag = "Player";
    runner->AddComponent<RunnerMotion>();
    for (int i = 0; i < n; ++i) {
        GameObject* item = Box(world, "ChainItem", kChainTag.c_str(), Vector3(0.0f), Vector3(1.0f), true);
        item->AddComponent<ChainFollow>(Ref<GameObject>(runner), i);
        item->AddComponent<EnterCounter>(enters);
    }
    for (int k = 0; k < n; ++k)
        Box(world, "TrackItem", "Item", Vector3(-2.0f + 2.0f * static_cast<float>(k % 3), 0.0f, 50.0f + 4.0f * static_cast<float>(k)),
            Vector3(1.0f), false);
    for (int g = 0; g < n / 10; ++g)
        Box(world, "Gate", "Gate", Vector3(0.0f, 0.0f, 52.0f + 40.0f * static_cast<float>(g)), Vector3(4.0f, 3.0f, 1.0f), false);
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int RunOne(Clock::time_point processStart, int n, int frames) {
    HeadlessBackend backend;
    World world(backend);
    world.log.echoToStderr = false;
    uint64_t enters = 0;
    world.RegisterScene("PeerRunner", [&](World& w) { BuildScene(w, n, &enters); });
    world.LoadSceneImmediately(0);

    const Clock::time_point start = Clock::now();
    double firstFrameMs = 0.0;
    for (int k = 1; k <= frames; ++k) {
        world.Step(kDt);
        if (k == 1) firstFrameMs = Ms(Clock::now() - processStart);
    }
    const double totalUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("snackline N=%d frames=%d us_per_frame=%.2f enters=%llu first_frame_ms=%.2f rss_mb=%.1f\n", n, frames,
                totalUs / frames, static_cast<unsigned long long>(enters), firstFrameMs,
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::fflush(stdout);
    return 0;
}

int RunChild(const char* self, int n, int frames) {
    const std::string ns = std::to_string(n), fs = std::to_string(frames);
    char* args[] = {const_cast<char*>(self), const_cast<char*>("--n"), const_cast<char*>(ns.c_str()),
                    const_cast<char*>("--frames"), const_cast<char*>(fs.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, args, environ) != 0) {
        std::fprintf(stderr, "peer_runner: cannot start %s\n", self);
        return 1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return 1;
    return WEXITSTATUS(status);
}

bool ParseCount(const char* s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!end || *end != '\0' || v <= 0 || v > 10'000'000) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point processStart = Clock::now();
    int n = 0, frames = 0;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--n") == 0 && hasValue && ParseCount(argv[i + 1], n)) {
            ++i;
        } else if (std::strcmp(argv[i], "--frames") == 0 && hasValue && ParseCount(argv[i + 1], frames)) {
            ++i;
        } else {
            std::fprintf(stderr, "usage: peer_runner [--n N] [--frames F]\n");
            return 2;
        }
    }
    if (n > 0 || frames > 0) {
        if (n == 0) n = 100;
        if (frames == 0) frames = n >= 10'000 ? 120 : 600;
        return RunOne(processStart, n, frames);
    }
    int status = 0;
    status |= RunChild(argv[0], 100, 600);
    status |= RunChild(argv[0], 1'000, 600);
    status |= RunChild(argv[0], 10'000, 120);
    return status;
}
