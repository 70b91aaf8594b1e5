// The cross-promotion under load, as the issue that bounded it measured it: a data file of 150 games a
// list, each with a 2048x2048 picture, served over HTTP on the loopback address by a process of its own.
// The whole game (start-up, loading, the bot playing) runs headless in a fresh process under a 1.5 GB
// address-space limit (setrlimit, as `ulimit -v`): first downloading the promotion, then from its device
// copy, then without a promotion as the yardstick; the simulated network fills no banner or interstitial,
// so that the promotion shows its own. With --window the same runs are drawn in a 540x960 SDL window
// (vsync off; under Xvfb that is Mesa llvmpipe) without the address-space limit, so that the pictures'
// uploads count too. Prints one line per run:
//   promo <run> games=<n> frames=<f> longest_frame_ms=<x> longest_frame_cpu_ms=<c> frames_over_33ms=<k>
//         promo_events=<e> pictures=<p> budget_peak_mb=<b> rss_mb=<r>
// (wall and this thread's CPU time of each world.Step: a frame with a transfer in flight also waits for
// the wall clock; rss_mb: peak resident set, getrusage; budget_peak_mb: the promotion's own memory ledger
// at its peak), then the cost of one decode slice (the promotion's budget a frame) for a 2048x2048 picture.
// Run: promo_bench [--games 150] [--size 2048] [--seconds 120]
//      SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1080x1920x24' promo_bench --window
#include <httplib.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "game/promo/CrossPromotionManager.h"
#include "game/scenes/GameContext.h"
#include "platform/PngCodec.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#ifdef PROMO_BENCH_WINDOW
#include "platform/sdl/SdlBackend.h"
#endif

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr rlim_t kAddressSpace = rlim_t{1536} << 20;
constexpr int kDistinctPictures = 8;

struct Options {
    int games = 150;
    int size = 2048;
    int seconds = 120;
    bool window = false;
};

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A picture of a kind a publisher draws: smooth gradients with some grain, about 2 MB as a PNG.
std::vector<uint8_t> Picture(int size, int seed) {
    std::mt19937 grain(static_cast<uint32_t>(seed));
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            const uint32_t noise = (x + y) % 4 == 0 ? grain() : 0;
            p[0] = static_cast<uint8_t>((x * 255 / size + seed * 40 + (noise & 3)) & 0xFF);
            p[1] = static_cast<uint8_t>((y * 255 / size + ((noise >> 3) & 3)) & 0xFF);
            p[2] = static_cast<uint8_t>(((x + y) * 127 / size + seed * 17) & 0xFF);
            p[3] = 255;
        }
    return platform::EncodePng(size, size, px);
}

std::string DataFile(int games) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < games; ++i) {
        const std::string picture = "p" + std::to_string(i) + ".png";
        list.push_back({{"storeID", "com.publisher.game" + std::to_string(i)},
                        {"portraitImagePath", picture},
                        {"landscapeImagePath", picture}});
    }
    nlohmann::json data;
    data["interstitialGamesList"]["interstitialDataList"] = list;
    data["bannerGamesList"]["bannerDataList"] = list;
    return data.dump();
}

// The server process: makes the pictures, serves them, and tells its port through the pipe.
[[noreturn]] void Serve(const Options& o, int portPipe) {
    std::vector<std::string> pictures;
    for (int i = 0; i < kDistinctPictures; ++i) {
        const std::vector<uint8_t> png = Picture(o.size, i);
        pictures.emplace_back(png.begin(), png.end());
    }
    const std::string data = DataFile(o.games);
    httplib::Server server;
    server.Get("/promo/data.json",
               [&](const httplib::Request&, httplib::Response& res) { res.set_content(data, "application/json"); });
    server.Get(R"(/promo/p(\d+)\.png)", [&](const httplib::Request& req, httplib::Response& res) {
        res.set_content(pictures[std::stoul(req.matches[1]) % pictures.size()], "image/png");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (write(portPipe, &port, sizeof port) != sizeof port) std::_Exit(1);
    close(portPipe);
    server.listen_after_bind();
    std::_Exit(0);
}

// One run of the game in this process; `address` empty: no promotion.
int RunGame(const std::string& run, const std::string& address, const std::string& dataDir, const Options& o) {
    std::unique_ptr<platform::Backend> backend;
#ifdef PROMO_BENCH_WINDOW
    if (o.window) {
        auto sdl = std::make_unique<platform::SdlBackend>();
        platform::SdlOptions so;  // 540x960, as window_bench
        so.vsync = false;
        std::string error;
        if (!sdl->Init(so, &error)) {
            std::fprintf(stderr, "promo_bench: no window (%s)\n", error.c_str());
            return 1;
        }
        backend = std::move(sdl);
    }
#endif
    if (!backend) {
        const rlimit limit{kAddressSpace, kAddressSpace};
        setrlimit(RLIMIT_AS, &limit);
        backend = std::make_unique<platform::HeadlessBackend>();
    }
    platform::World world(*backend);
    world.log.echoToStderr = false;
    world.device.Seed(1);
    world.device.SetPersistentDataPath(dataDir);
    std::unique_ptr<snackline::GameContext> context = snackline::MakeGameContext(SNACKLINE_CONTENT_DIR, world.log);
    if (!context) return 1;
    context->promo.plistLink = address;
    // The network has no ad to give: the promotion serves every banner and interstitial.
    context->adsSimulation.banner.fillRate = 0.0;
    context->adsSimulation.interstitial.fillRate = 0.0;
    snackline::RegisterScenes(world, *context);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    snackline::AutoplayBot bot(world, 100, quiet);
    world.LoadSceneImmediately(0);
    const float dt = 1.0f / 60.0f;
    const int frames = o.seconds * 60;
    double longest = 0.0, longestCpu = 0.0;
    int over = 0;
    size_t promoEvents = 0;
    world.events.Capture(true);
    for (int frame = 0; frame < frames && !bot.done(); ++frame) {
        bot.BeforeFrame();
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadCpuMs();
        world.Step(dt, dt);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        longest = std::max(longest, ms);
        longestCpu = std::max(longestCpu, ThreadCpuMs() - cpuStart);
        over += ms > 33.0;
        for (const std::string& line : world.events.lines())
            promoEvents += line.find("\"type\":\"promo\"") != std::string::npos;
        world.events.ClearCaptured();
    }
    const snackline::CrossPromotionManager* promo = snackline::CrossPromotionManager::Instance();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "promo %s%s games=%d frames=%d longest_frame_ms=%.1f longest_frame_cpu_ms=%.1f frames_over_33ms=%d "
        "promo_events=%zu pictures=%zu budget_peak_mb=%.1f rss_mb=%.1f\n",
        o.window ? "window_" : "", run.c_str(), address.empty() ? 0 : o.games, frames, longest, longestCpu, over,
        promoEvents, promo ? promo->interstitialSprites.size() + promo->bannerSprites.size() : 0,
        promo ? static_cast<double>(promo->memory.peak()) / (1 << 20) : 0.0,
        static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::fflush(stdout);
    world.Quit();
    std::fclose(quiet);
    return 0;
}

int Spawn(const char* self, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(self)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return 1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return 1;
    return WEXITSTATUS(status);
}

// The longest decode slice of the promotion's budget over a whole picture, in milliseconds.
void SliceCosts(int size) {
    const size_t budget = snackline::CrossPromotionManager::kDecodePixelsPerFrame;
    const std::vector<uint8_t> smooth = Picture(size, 3);
    for (const platform::PictureSize box : {platform::PictureSize{}, platform::PictureSize{960, 1340}}) {
        platform::PngSlices slices(smooth, {.maxWidth = 4096, .maxHeight = 4096, .maxDecodedBytes = 64u << 20}, box);
        double longest = 0.0;
        int steps = 0;
        while (!slices.done()) {
            const Clock::time_point start = Clock::now();
            slices.Step(budget);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            ++steps;
        }
        std::printf("slice %dx%d %s budget=%zu steps=%d longest_step_ms=%.2f%s\n", size, size,
                    box.width ? "shrunk_to_960x960" : "checked", budget, steps, longest,
                    slices.failed() ? " (failed)" : "");
    }
}

bool ParseCount(const char* s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!end || *end != '\0' || v <= 0 || v > 100000) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--run") == 0 && i + 3 < argc) {
            for (int k = i + 4; k < argc; ++k) {
                if (std::strcmp(argv[k], "--games") == 0 && k + 1 < argc) ParseCount(argv[k + 1], o.games);
                if (std::strcmp(argv[k], "--seconds") == 0 && k + 1 < argc) ParseCount(argv[k + 1], o.seconds);
                if (std::strcmp(argv[k], "--window") == 0) o.window = true;
            }
            return RunGame(argv[i + 1], argv[i + 2], argv[i + 3], o);
        }
        if (std::strcmp(argv[i], "--window") == 0) {
#ifndef PROMO_BENCH_WINDOW
            std::fprintf(stderr, "promo_bench: built without the window backend\n");
            return 2;
#endif
            o.window = true;
        } else if (std::strcmp(argv[i], "--games") == 0 && hasValue && ParseCount(argv[i + 1], o.games)) {
            ++i;
        } else if (std::strcmp(argv[i], "--size") == 0 && hasValue && ParseCount(argv[i + 1], o.size)) {
            ++i;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue && ParseCount(argv[i + 1], o.seconds)) {
            ++i;
        } else {
            std::fprintf(stderr, "usage: promo_bench [--games N] [--size PIXELS] [--seconds S] [--window]\n");
            return 2;
        }
    }
    int ports[2];
    if (pipe(ports) != 0) return 1;
    const pid_t server = fork();
    if (server == 0) {
        close(ports[0]);
        Serve(o, ports[1]);
    }
    close(ports[1]);
    int port = 0;
    if (server < 0 || read(ports[0], &port, sizeof port) != sizeof port) return 1;
    close(ports[0]);
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/promo/data.json";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("promo_bench_" + std::to_string(getpid()));
    const std::vector<std::string> common = {"--games", std::to_string(o.games), "--seconds", std::to_string(o.seconds),
                                             o.window ? "--window" : "--headless"};
    const auto run = [&](const std::string& name, const std::string& url, const std::filesystem::path& data) {
        std::vector<std::string> args = {"--run", name, url, data.string()};
        args.insert(args.end(), common.begin(), common.end());
        return Spawn(argv[0], args);
    };
    int status = 0;
    status |= run("server", address, dir);
    status |= run("device_copy", address, dir);
    status |= run("no_promotion", "", dir / "none");
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    SliceCosts(o.size);
    return status;
}
