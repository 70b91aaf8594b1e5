// The cost web requests add to a frame: World::Step of a world of 200 small objects with no transfer, and
// with two transfers in flight, on libcurl (connected to a loopback socket that never answers, so each
// frame's curl_multi_perform finds two live connections with nothing to read) and on the scripted
// transport (the front's own bookkeeping alone).
// Run: build/release/bench/web_bench
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ScriptedWeb.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kObjects = 200;

class Spin : public Component {
public:
    void Update() override { angle += 0.01f; }
    float angle = 0.0f;
};

// A socket that listens and never accepts: the kernel completes the handshakes, curl sends its request
// and waits for ever.
struct SilentServer {
    int fd = -1;
    int port = 0;
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            return;
        port = ntohs(addr.sin_port);
    }
    ~SilentServer() { ::close(fd); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

struct BenchWorld {
    HeadlessBackend backend;
    World world{backend};
    BenchWorld() {
        world.log.echoToStderr = false;
        for (int i = 0; i < kObjects; ++i) world.CreateObject("o")->AddComponent<Spin>();
        world.Step(kDt);
    }
};

const WebLimits kForever{.connectSeconds = 1e6, .totalSeconds = 1e9, .maxBytes = 1u << 20};

void Frames(benchmark::State& state, World& world) {
    for (auto _ : state) world.Step(kDt);
}

void BM_FrameNoTransfer(benchmark::State& state) {
    BenchWorld w;
    Frames(state, w.world);
}
BENCHMARK(BM_FrameNoTransfer);

void BM_FrameTwoTransfersCurl(benchmark::State& state) {
    SilentServer server;
    BenchWorld w;
    WebRequest a = w.world.web.Get(server.Url("/data.json"), kForever);
    WebRequest b = w.world.web.Get(server.Url("/picture.png"), kForever);
    for (int i = 0; i < 10; ++i) w.world.Step(kDt);  // connected and sent
    if (a.done() || b.done()) state.SkipWithError("a transfer ended before the benchmark");
    Frames(state, w.world);
    if (w.world.web.inFlight() != 2) state.SkipWithError("the transfers did not stay in flight");
}
BENCHMARK(BM_FrameTwoTransfersCurl);

void BM_FrameTwoTransfersScripted(benchmark::State& state) {
    BenchWorld w;
    auto transport = std::make_unique<ScriptedWeb>();
    transport->Hold("http://held.example/a");
    transport->Hold("http://held.example/b");
    w.world.web.UseTransport(std::move(transport));
    WebRequest a = w.world.web.Get("http://held.example/a", kForever);
    WebRequest b = w.world.web.Get("http://held.example/b", kForever);
    Frames(state, w.world);
}
BENCHMARK(BM_FrameTwoTransfersScripted);

}  // namespace

BENCHMARK_MAIN();
