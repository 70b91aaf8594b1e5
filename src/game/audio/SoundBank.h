// The game's sounds and music, synthesised at start-up from the small definitions in SoundBank.cpp.
// Field names match the audio service's clip slots, and every clip is named after its field
// (list variants get a number: "sauceClip1".."sauceClip3", "hurdleHitClip1".."hurdleHitClip3").
#pragma once

#include <vector>

#include "game/audio/ClipSynth.h"

namespace snackline {

struct SoundBank {
    ClipRef titleClip;
    ClipRef gamePlayClip;
    ClipRef winClip;
    ClipRef itemPickupClip;
    ClipRef punchClip;
    ClipRef pierceClip;
    ClipRef cutClip;
    ClipRef fryClip;
    ClipRef propClip;
    ClipRef ingredientsClip;
    ClipRef soldClip;
    ClipRef fellDownClip;
    ClipRef coinClip;
    ClipRef milkClip;
    ClipRef coffeeClip;
    ClipRef creamClip;
    ClipRef cupChangeClip;
    ClipRef steamClip;
    ClipRef cupCoverClip;
    ClipRef newPizzaClip;
    ClipRef swipeClip;
    ClipRef winStackClip;
    ClipRef fellClip;
    std::vector<ClipRef> sauceClips;
    std::vector<ClipRef> hurdleHitClip;
    ClipRef buttonClick;
    ClipRef moneyMeterTileClip;

    // Every clip once, in declaration order with the lists expanded in place.
    std::vector<ClipRef> All() const;
};

// Synthesises the whole bank (tens of milliseconds in a Release build). The clips are immutable
// and shared: players keep them alive as long as they hold them.
SoundBank BuildSoundBank();

}  // namespace snackline
