// Build index 0, the start-up scene: the game's title card, the ads manager with its providers and the
// run's simulated ad SDK with the overlay that draws its ads; with a promotion address set, the
// cross-promotion too (its provider registered after the mediation provider's). The manager, configured from
// content/ads.json, moves on to the loading scene after 2 s; when those settings do not let it (no store
// account, or the splash switch off), an error line says why and StartupSceneSwitch moves on instead, so
// that the game never waits here for good.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/content/ContentProblem.h"
#include "platform/World.h"
#include "platform/ads/SimulatedMediationSdk.h"

namespace snackline {

class AdOverlay;
struct AdsSettings;
struct GameContext;

// The start-up scene's own way on when its ads manager will not take it: loads build index 1 after the
// same 2 seconds.
class StartupSceneSwitch : public platform::Component {
public:
    void Start() override;
};

// Back on the title card does nothing (the back policy's start-up screens): the game is on its way in.
class StartupBack : public platform::Component {
public:
    bool OnBackRequested() override { return true; }
};

// Starts the cross-promotion's loading (from the device copy, else the server) when the scene starts.
class CrossPromotionStart : public platform::Component {
public:
    void Start() override;
};

// Builds the scene. The first time, it also makes the run's SDK (kept in the context) and the overlay.
void AddStartupScene(platform::World& world, GameContext& context);

// The overlay that draws `sdk`'s ads, silencing the game's sounds while a full-screen ad shows.
AdOverlay* AddAdOverlay(platform::World& world, std::shared_ptr<platform::ads::SimulatedMediationSdk> sdk);

// What in the ads settings read from `file` keeps the manager from moving on; a setting left out counts
// as the manager's default (no store account, splash switch off).
std::vector<ContentProblem> CheckStartupSettings(const AdsSettings& settings, const std::string& file);

}  // namespace snackline
