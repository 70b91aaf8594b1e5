// The runner model built from engine objects (PeerRunnerModel.h) beside its plain-array lower bound
// (RunnerLimit.h), in one process, so that both see the same machine at the same time. For each N the
// two run in turn, `--repeats` times each (5 by default); the fastest run of each gives the ratio, and
// the median of the per-repeat ratios is printed too (the machine may be busy with something else).
// One line per N:
//   N=<n> frames=<f> limit_us=<x> snackline_us=<y> ratio=<y/x> median_ratio=<r> enters=<k>
// Run: runner_limit_compare [--repeats R]
// Exit status 1 when the two count different enters (they must agree: 1082, 12309, 28303).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "PeerRunnerModel.h"
#include "RunnerLimit.h"

namespace {

struct LimitRun {
    double usPerFrame = 0.0;
    long long enters = 0;
};

// The lower bound's own timing: setup outside, frames f = 0 .. F-1 inside.
LimitRun RunLimit(int n, int frames) {
    using Clock = std::chrono::steady_clock;
    runner_limit::Sim sim;
    sim.setup(n);
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < frames; ++f) sim.frame(f);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    return {us / frames, sim.enters};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

}  // namespace

int main(int argc, char** argv) {
    int repeats = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            repeats = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: runner_limit_compare [--repeats R]\n");
            return 2;
        }
    }
    struct Config {
        int n, frames;
    };
    const Config configs[] = {{100, 600}, {1'000, 600}, {10'000, 120}};
    bool agree = true;
    for (const Config& c : configs) {
        double bestLimit = 0.0, bestModel = 0.0;
        std::vector<double> ratios;
        long long limitEnters = 0;
        uint64_t modelEnters = 0;
        for (int r = 0; r < repeats; ++r) {
            const LimitRun limit = RunLimit(c.n, c.frames);
            const peer_runner::Run model = peer_runner::RunModel(c.n, c.frames);
            bestLimit = r == 0 ? limit.usPerFrame : std::min(bestLimit, limit.usPerFrame);
            bestModel = r == 0 ? model.usPerFrame : std::min(bestModel, model.usPerFrame);
            ratios.push_back(model.usPerFrame / limit.usPerFrame);
            limitEnters = limit.enters;
            modelEnters = model.enters;
        }
        std::printf("N=%d frames=%d limit_us=%.3f snackline_us=%.3f ratio=%.2f median_ratio=%.2f enters=%llu\n", c.n,
                    c.frames, bestLimit, bestModel, bestModel / bestLimit, Median(ratios),
                    static_cast<unsigned long long>(modelEnters));
        if (static_cast<long long>(modelEnters) != limitEnters) {
            std::printf("  enters differ: limit %lld, snackline %llu\n", limitEnters,
                        static_cast<unsigned long long>(modelEnters));
            agree = false;
        }
        std::fflush(stdout);
    }
    return agree ? 0 : 1;
}
