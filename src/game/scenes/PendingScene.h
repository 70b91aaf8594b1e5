// Scenes whose content comes later hold only their way back to "Main", and the start-up scene holds
// the ads manager that moves on to the next scene.
#pragma once

#include <string>
#include <vector>

#include "game/data/ContentProblem.h"
#include "platform/World.h"

namespace snackline {

struct AdsSettings;
struct GameContext;

// Not built yet: leaves for "Main" as soon as it runs, with a log line naming the scene.
class PendingSceneReturnToMain : public platform::Component {
  public:
    std::string sceneName;
    void Start() override;
};

void AddPendingScene(platform::World& world, const std::string& sceneName);

// The start-up scene's own way on when its ads manager will not take it (no store account, or the splash
// switch off): loads build index 1 after the same 2 seconds.
class StartupSceneSwitch : public platform::Component {
  public:
    void Start() override;
};

// Build index 0: the ads manager, configured from content/ads.json. When those settings do not let the
// manager move on (a missing or broken file among them), an error line says so and StartupSceneSwitch
// moves on instead, so that the game never waits here for good.
void AddStartupScene(platform::World& world, GameContext& context);

// What in the ads settings read from `file` keeps the manager from moving on; a setting left out counts
// as the manager's default (no store account, splash switch off).
std::vector<ContentProblem> CheckStartupSettings(const AdsSettings& settings, const std::string& file);

}  // namespace snackline
