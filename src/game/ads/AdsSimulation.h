// The simulated ad-mediation SDK of a desktop or headless run: its settings, read from
// content/ads_simulation.json (beside ads.json), and the one SDK of the run, seeded from the run's seed,
// stepped by the world and reporting every request and outcome to the events stream as `ad` events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/content/ContentProblem.h"
#include "platform/ads/SimulatedMediationSdk.h"
#include "platform/ads/SimulationConfig.h"

namespace platform {
class Log;
class World;
}  // namespace platform

namespace snackline {

inline constexpr const char* kAdsSimulationFile = "ads_simulation.json";

// Reads the settings file (a regular file of at most kMaxContentFileSize bytes); each problem is
// reported with the file and the key. A missing or unreadable file gives the SDK's built-in settings.
platform::ads::SimulationConfig ReadAdsSimulation(const std::string& path, std::vector<ContentProblem>& problems);

// The run's SDK: seeded from world.device.seed(), stepped by the world from now on, its reports written as
// `ad` events {format, event, placement when there is one, "source":"sdk"}. Its holders keep it alive;
// it must outlive every provider subscribed to it (the start-up scene's objects hold it for that).
std::shared_ptr<platform::ads::SimulatedMediationSdk> MakeSimulatedSdk(platform::World& world,
                                                                       const platform::ads::SimulationConfig& config);

}  // namespace snackline
