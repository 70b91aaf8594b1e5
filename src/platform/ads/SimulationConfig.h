// How the simulated ad SDK behaves: per format, how often a load is filled and how long it takes,
// how often a show fails or the viewer closes early, and how long an ad plays; for the SDK, how long
// start-up takes and how often it fails, and the delay of the rewarded video's automatic retry.
// Rates are chances from 0 to 1, times are seconds from 0 to 120. Read from JSON by ReadSimulationConfig.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/MediationSdk.h"

namespace platform::ads {

struct FormatSimulation {
    double fillRate = 1.0;
    double loadLatency = 1.0;
    double showFailureRate = 0.0;
    // The viewer closes the ad as soon as its close button appears (before the end: no reward).
    double earlyCloseRate = 0.0;
    double adLength = 5.0;
    // Seconds after opening until the close button appears.
    double closeButtonDelay = 3.0;
};

struct SimulationConfig {
    double startLatency = 0.5;
    double startFailureRate = 0.0;
    double rewardedVideoRetryDelay = 5.0;
    // The ad closes itself at the end of its length; otherwise it waits for Close.
    bool autoClose = true;
    FormatSimulation banner{.loadLatency = 1.0};
    FormatSimulation interstitial{.loadLatency = 1.5, .adLength = 5.0, .closeButtonDelay = 3.0};
    FormatSimulation rewardedVideo{.loadLatency = 2.0, .adLength = 15.0, .closeButtonDelay = 5.0};
    FormatSimulation rewardedInterstitial{.loadLatency = 2.0, .adLength = 10.0, .closeButtonDelay = 5.0};
    FormatSimulation appOpen{.loadLatency = 1.0, .adLength = 5.0, .closeButtonDelay = 2.0};

    FormatSimulation& of(AdFormat format);
    const FormatSimulation& of(AdFormat format) const;
};

// One thing in the settings text that could not be taken.
struct SimulationConfigProblem {
    std::string place;  // the key's path, such as "interstitial.fillRate"; empty for the whole text
    std::string what;   // "must be a number from 0 to 1, not 1.5; keeping 1"
    // "Ad simulation settings: <place>: <what>" (without the place when there is none).
    std::string ToString() const;
};

// Reads the settings from JSON text: the object itself, or its member `key` when key is not empty (an
// absent member gives the defaults). Keys: "startLatency", "startFailureRate", "rewardedVideoRetryDelay",
// "autoClose", and one object per format ("banner", "interstitial", "rewardedVideo",
// "rewardedInterstitial", "appOpen") with "fillRate", "loadLatency", "showFailureRate",
// "earlyCloseRate", "adLength", "closeButtonDelay". Text that is not JSON, an unknown key or a value
// of the wrong type or out of range adds one problem and keeps that default.
SimulationConfig ReadSimulationConfig(std::string_view jsonText, std::string_view key,
                                      std::vector<SimulationConfigProblem>& problems);

}  // namespace platform::ads
