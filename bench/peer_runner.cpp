// The runner-with-a-chain workload of PeerRunnerModel.h alone, the way the same simulation in other
// engines is run: one process per configuration, timed from inside and from outside.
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

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PeerRunnerModel.h"

using namespace platform;
using namespace peer_runner;

extern char** environ;

namespace {

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

int RunOne(Clock::time_point processStart, int n, int frames) {
    const Run run = RunModel(n, frames);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("snackline N=%d frames=%d us_per_frame=%.2f enters=%llu first_frame_ms=%.2f rss_mb=%.1f\n", n, frames,
                run.usPerFrame, static_cast<unsigned long long>(run.enters), Ms(run.firstFrameEnd - processStart),
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::fflush(stdout);
    return 0;
}

int RunChild(const char* self, int n, int frames) {
    const std::string ns = std::to_string(n), fs = std::to_string(frames);
    char* args[] = {const_cast<char*>(self),       const_cast<char*>("--n"),      const_cast<char*>(ns.c_str()),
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
