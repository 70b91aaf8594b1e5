// The start-up step: the run's long-lived services, built once by the first scene load
// (World::SetServices, as RegisterScenes sets it), kept across every scene load and never rebuilt by a
// scene, which finds each of them through its Instance(). They are the owner of the progress record
// (DataManager), the audio service with its five players and the listener, the haptics, and the
// catalogue's pictures; and, when the run begins in the start-up scene (the way into the game), the ads:
// the run's simulated ad SDK with the overlay that draws its ads, the ads manager with its providers and,
// with a promotion address set, the cross-promotion. A run started in another scene (the designers'
// sandbox, a test of one scene) has no ads. The player's preferences need no service of their own: they
// live in the world's device store, read and written through PrefsManager.
// The cross-promotion is a service rather than part of a scene's view: it holds its data file, pictures,
// downloads and banner rotation for the whole run, and the ads manager asks it for an ad in every scene;
// its canvas (panel and banner) is its own view and lives with it.
#pragma once

#include <memory>

#include "platform/World.h"
#include "platform/ads/SimulatedMediationSdk.h"

namespace snackline {

class AdOverlay;
class AudioSystem;
struct GameContext;

// Builds the services into `world` (inside World::BuildPersistent, which the first load opens).
void AddServices(platform::World& world, GameContext& context);

// The audio service on an object of its own, with its five players as children; no clips yet.
AudioSystem* AddAudioSystem(platform::World& world);

// The overlay that draws `sdk`'s ads, silencing the game's sounds while a full-screen ad shows.
AdOverlay* AddAdOverlay(platform::World& world, std::shared_ptr<platform::ads::SimulatedMediationSdk> sdk);

}  // namespace snackline
