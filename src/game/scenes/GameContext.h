// What every scene of one run shares: the content folder, the catalogue, the sounds, the settings files,
// the simulated ad SDK and the cross-promotion's settings. Owned by the app for the whole run, one for each
// world; the start-up step and the scene builders capture it by reference.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/audio/SoundBank.h"
#include "game/content/InGameData.h"
#include "game/promo/PromoSettings.h"
#include "platform/ads/SimulatedMediationSdk.h"
#include "platform/ads/SimulationConfig.h"

namespace snackline {

struct GameContext {
    std::string contentDir;
    std::shared_ptr<const InGameData> catalogue;
    SoundBank sounds;
    // Read from ads_simulation.json; a window run lets the player close each ad (no autoClose).
    platform::ads::SimulationConfig adsSimulation;
    // Made by the start-up step; the overlay and the providers lean on it until the world ends.
    std::shared_ptr<platform::ads::SimulatedMediationSdk> adsSdk;
    // The ads manager's settings as the start-up step read them from ads.json (none without ads).
    AdsSettings adsSettings;
    // Read from promo.json (the address replaced by --promo); with an address the start-up step builds
    // the cross-promotion, and the ads manager serves it after the network.
    PromoSettings promo;
    // Set when the next loading scene leads into a replayed level (its interstitial first, when one is
    // loaded); that scene takes it.
    bool levelReplaying = false;
    // The objects of the services that every scene uses (made by the start-up step), and the scene loads
    // so far: RegisterScenes numbers each scene's objects after them.
    size_t serviceObjects = 0;
    int scenesLoaded = 0;
};

// Reads the content folder and defines the sounds (their samples are made when a backend first needs
// them); problems are logged (the game still starts when the catalogue could be read).
std::unique_ptr<GameContext> MakeGameContext(const std::string& contentDir, platform::Log& log);

// Everything `snackline content check` reports: the catalogue and its layouts, the ads settings (and
// whether they let the start-up scene move on), the simulated ads' settings, the outside links, the
// sandbox's pieces and the cross-promotion's settings, each problem with file and place.
std::vector<ContentProblem> CheckContentFolder(const std::string& contentDir);

// Registers the build's scenes in order: 0 start-up, 1 loading, "Main", "Shop", "StackingActivity", and
// last the level designers' "Sandbox", which no scene loads; and the start-up step (AddServices), which the
// first scene load runs.
void RegisterScenes(platform::World& world, GameContext& context);

}  // namespace snackline
