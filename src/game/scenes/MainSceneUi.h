// The main scene's interface as authored content: one canvas holding the start panel, the in-run HUD,
// the settings panel, the countdown overlay, the win panel with its multiplier dial, the watch-video
// confirmation, the no-video notice and the reward panel, every control bound to its UIManager handler.
#pragma once

#include <string>

#include "platform/World.h"

namespace snackline {

class GameManager;
class UIManager;

// Builds the canvas in the active scene and returns its controller (owned by the canvas object, so it
// lives as long as the scene), which takes every control it drives from here (UIManager::TakeControls).
// Wires the controller and the game manager to each other and reads the outside links from contentDir. Objects carry
// stable names ("StartButton", "GetButton", ...) so that tests and the bot can find and tap them. Start state: start
// panel shown, every other panel hidden.
UIManager* BuildMainSceneUi(platform::World& world, GameManager* gameManager,
                            platform::GameObject* playerOverheadCanvas, const std::string& contentDir);

}  // namespace snackline
