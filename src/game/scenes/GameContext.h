// What every scene of one run shares: the content folder, the catalogue, the sounds and the settings
// files. Owned by the app for the whole run; scene builders capture it by reference.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/audio/SoundBank.h"
#include "game/data/InGameData.h"

namespace snackline {

struct GameContext {
    std::string contentDir;
    std::shared_ptr<const InGameData> catalogue;
    SoundBank sounds;
};

// Reads the content folder and defines the sounds (their samples are made when a backend first needs
// them); problems are logged (the game still starts when the catalogue could be read).
std::unique_ptr<GameContext> MakeGameContext(const std::string& contentDir, platform::Log& log);

// Everything `snackline content check` reports: the catalogue and its layouts, the ads settings (and
// whether they let the start-up scene move on) and the outside links, each problem with file and place.
std::vector<ContentProblem> CheckContentFolder(const std::string& contentDir);

// Registers the build's scenes in order: 0 start-up, 1 loading, "Main", "Shop", "StackingActivity".
void RegisterScenes(platform::World& world, GameContext& context);

// The long-lived services every scene holds; duplicates remove themselves after the first scene.
void AddServices(platform::World& world, GameContext& context);

}  // namespace snackline
