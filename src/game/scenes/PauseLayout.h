// The layer of the main scene's interface that a player's comfort asks for: the accessibility switches of
// the settings panel, the HUD's pause button, the pause panel with its two questions, the first-run drag
// hint, the first-sight captions of hurdles and gates, and the left-handed mirroring of the corner buttons and the coin
// counter. Its objects are side objects (World::BeginSideObjects): the level's items keep the names the events stream
// gives them.
#pragma once

#include "platform/World.h"

namespace snackline {

class GameManager;
struct MainControls;
class UIManager;

// Builds under root, the canvas that holds ui, after the rest of the interface (whose panels `controls`
// holds already), and adds its own pieces to `controls`; the stored accessibility settings are applied to
// the scene when the interface is set up (UIManager::SetUI) and on every change.
void BuildPauseLayer(platform::World& world, platform::Transform* root, UIManager* ui, MainControls& controls,
                     GameManager* game);

}  // namespace snackline
