// Scenes whose content comes later hold only their way back to "Main".
#pragma once

#include <string>

#include "platform/World.h"

namespace snackline {

// Not built yet: leaves for "Main" as soon as it runs, with a log line naming the scene.
class PendingSceneReturnToMain : public platform::Component {
public:
    std::string sceneName;
    void Start() override;
};

void AddPendingScene(platform::World& world, const std::string& sceneName);

}  // namespace snackline
