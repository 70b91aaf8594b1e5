// The cross-promotion's own canvas, above every other and, built with the long-lived services, kept
// across scene loads: the interstitial panel (the promoted game's picture, which opens its store page
// when tapped, a GET IT button that does the same, and a close button) and the banner strip along the
// same edge as the network banner, whose picture opens its game's store page. Both start hidden; the
// manager shows them.
#pragma once

#include "platform/World.h"

namespace snackline {

class CrossPromotionManager;
struct PromoSettings;

// Builds the canvas and the manager on it, configured from settings (call inside a build scope; inside
// World::BuildPersistent to keep it across scene loads).
CrossPromotionManager* BuildCrossPromotionView(platform::World& world, const PromoSettings& settings,
                                               const std::string& packageIdentifier, bool bannerAtTop);

}  // namespace snackline
