// What recording and replaying a session cost:
//   RecordFrame     one frame's input step as a window records it: a time step that differs from the last
//                   frame's and a finger move, written to a real file (counters: bytes per frame)
//   Replay10        ten levels of a recorded autoplay replayed headless through the real scenes: counter
//                   game_s_per_s is game seconds per wall second (compare game_bench's Autoplay10, the same
//                   levels played by the bot)
// Run: build/release/bench/recording_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "app/AutoplayBot.h"
#include "app/Recording.h"
#include "game/scenes/GameContext.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/TempDir.h"

using namespace snackline;

namespace {

void RecordFrame(benchmark::State& state) {
    testing_support::TempDir dir;
    SessionRecorder recorder;
    RecordingHeader header;
    header.version = ProgramVersion();
    std::string error;
    if (!recorder.Open(dir.path / "bench.rec", header, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const platform::Screen screen;
    std::vector<platform::PointerEvent> pointers(1);
    const std::vector<platform::KeyEvent> keys;
    uint64_t frame = 0;
    const uint64_t before = recorder.bytesWritten();
    for (auto _ : state) {
        ++frame;
        const float dt = 1.0f / 60.0f + static_cast<float>(frame % 7) * 1e-4f;  // a window's varying steps
        pointers[0] = {platform::PointerAction::Move, {400.0f + static_cast<float>(frame % 300), 1500.25f}};
        recorder.FrameStarted(frame, dt, dt);
        recorder.InputTaken(pointers, keys, screen);
    }
    state.counters["bytes_per_frame"] =
        static_cast<double>(recorder.bytesWritten() - before) / static_cast<double>(std::max<uint64_t>(frame, 1));
}
BENCHMARK(RecordFrame);

// A world with the real scenes on a backend, seeded and with its own data directory.
struct Session {
    testing_support::TempDir dir;
    std::unique_ptr<GameContext> context;
    std::unique_ptr<platform::World> world;
    Session(platform::Backend& backend, uint64_t seed) {
        world = std::make_unique<platform::World>(backend);
        world->events.Capture(false);
        world->log.echoToStderr = false;
        world->device.Seed(seed);
        world->device.SetPersistentDataPath(dir.path);
        context = MakeGameContext(SNACKLINE_CONTENT_DIR, world->log);
        RegisterScenes(*world, *context);
        world->LoadSceneImmediately(0);
    }
};

void Replay10(benchmark::State& state) {
    testing_support::TempDir out;
    const auto file = out.path / "ten.rec";
    {
        platform::HeadlessBackend backend;
        Session s(backend, 11);
        SessionRecorder recorder;
        RecordingHeader header;
        header.version = ProgramVersion();
        header.seed = 11;
        std::string error;
        recorder.Open(file, header, error);
        s.world->SetInputTap(&recorder);
        std::FILE* sink = std::fopen("/dev/null", "w");
        AutoplayBot bot(*s.world, 10, sink);
        while (!bot.done() && !bot.stuck()) {
            bot.BeforeFrame();
            s.world->Step(1.0f / 60.0f);
        }
        recorder.Finish(s.world->time.frameCount, s.world->time.time);
        s.world->Quit();
        std::fclose(sink);
    }
    std::string error;
    const std::optional<Recording> rec = ReadRecordingFile(file, error);
    if (!rec) {
        state.SkipWithError(error.c_str());
        return;
    }
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        const auto c0 = std::chrono::steady_clock::now();
        platform::HeadlessBackend inner;
        ReplayBackend replay(inner, *rec);
        Session s(replay, rec->header.seed);
        while (s.world->time.frameCount < rec->lastFrame) {
            const uint64_t next = s.world->time.frameCount + 1;
            replay.BeforeStep(*s.world, next);
            const auto [dt, realDt] = rec->StepsAt(next);
            s.world->Step(dt, realDt);
        }
        gameSeconds += s.world->time.time;
        s.world->Quit();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - c0).count();
    }
    state.counters["game_s_per_s"] = gameSeconds / wallSeconds;
    state.counters["frames"] = static_cast<double>(rec->lastFrame);
}
BENCHMARK(Replay10)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
