// The simulated SDK's settings file and the run's SDK.
#include "game/ads/AdsSimulation.h"

#include "game/content/FileRead.h"
#include "platform/World.h"

namespace snackline {

using platform::ads::SimulationConfig;

// Failure is visible only through problems, since the caller gets a usable config either way;
// these whole-file problems carry an empty key.
SimulationConfig ReadAdsSimulation(const std::string& path, std::vector<ContentProblem>& problems) {
    std::string text, error;
    switch (ReadSmallFile(path, kMaxContentFileSize, text, error)) {
        case FileReadStatus::Missing:
            problems.push_back({path, "", "is missing (the simulated ads use their built-in settings)"});
            return {};
        case FileReadStatus::Unreadable:
            problems.push_back({path, "", error + " (the simulated ads use their built-in settings)"});
            return {};
        case FileReadStatus::Ok:
            break;
    }
    // The parser knows nothing of the file, so its findings are gathered apart and then appended
    // with the path; entries already in problems stay.
    std::vector<platform::ads::SimulationConfigProblem> found;
    SimulationConfig config = platform::ads::ReadSimulationConfig(text, "", found);
    for (const auto& p : found) problems.push_back({path, p.place, p.what});
    return config;
}

std::shared_ptr<platform::ads::SimulatedMediationSdk> MakeSimulatedSdk(platform::World& world,
                                                                       const SimulationConfig& config) {
    // Its own stream, derived from the run's seed: the game's draws and the SDK's do not disturb each other.
    const uint64_t seed = world.device.seed() ^ 0x5DEECE66DA5A11ull;
    // XOR with a constant keeps distinct run seeds distinct, and the same run seed gives the SDK
    // the same seed again.
    auto sdk = std::make_shared<platform::ads::SimulatedMediationSdk>(config, seed);
    sdk->AttachTo(world);
    // The observer holds the world by reference, so the world must still exist whenever the SDK
    // reports. An event without a placement omits that key instead of writing it empty.
    sdk->SetObserver([&world](const platform::ads::AdReport& r) {
        if (r.placement.empty())
            world.events.Emit("ad", {{"format", r.format}, {"event", r.event}, {"source", "sdk"}});
        else
            world.events.Emit(
                "ad", {{"format", r.format}, {"event", r.event}, {"placement", r.placement}, {"source", "sdk"}});
    });
    return sdk;
}

}  // namespace snackline
