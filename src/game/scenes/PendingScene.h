// Scenes whose content comes later hold only their way back to "Main", and the start-up scene holds
// the ads manager that moves on to the next scene.
#pragma once

#include <string>

#include "platform/World.h"

namespace snackline {

struct GameContext;

// Not built yet: leaves for "Main" as soon as it runs, with a log line naming the scene.
class PendingSceneReturnToMain : public platform::Component {
public:
    std::string sceneName;
    void Start() override;
};

void AddPendingScene(platform::World& world, const std::string& sceneName);

// Build index 0: the ads manager, configured from content/ads.json.
void AddStartupScene(platform::World& world, GameContext& context);

}  // namespace snackline
