// Build index 0, the start-up scene: the game's title card while the ads that the start-up step built
// with the services (Services.h) start; with a promotion address set, the cross-promotion's loading starts
// here. The ads manager, configured from content/ads.json, moves on to the loading scene after 2 s; when
// those settings do not let it (no store account, or the splash switch off), an error line says why and
// StartupSceneSwitch moves on instead, so that the game never waits here for good.
#pragma once

#include <string>
#include <vector>

#include "game/content/ContentProblem.h"
#include "platform/World.h"

namespace snackline {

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

// Builds the scene.
void AddStartupScene(platform::World& world, GameContext& context);

// What in the ads settings read from `file` keeps the manager from moving on; a setting left out counts
// as the manager's default (no store account, splash switch off).
std::vector<ContentProblem> CheckStartupSettings(const AdsSettings& settings, const std::string& file);

}  // namespace snackline
