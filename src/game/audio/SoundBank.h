// The game's sounds and music, written once as the clip table: each row names a clip, the audio
// service's field it fills and the small definition it is synthesised from (in SoundBank.cpp). The bank
// holds a clip for every row, synthesised only when a backend first needs its samples (a headless run
// never does); the start-up step fills the audio service from it, and tests fill one with stand-ins of the
// same names. Every clip is named after its field; a list field's clips get a number ("sauceClip1"..
// "sauceClip3", "hurdleHitClip1".."hurdleHitClip3").
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/audio/AudioSystem.h"
#include "game/audio/ClipSynth.h"

namespace snackline {

// One row of the clip table: a single-clip field, or a list field holding `variants` clips.
struct ClipSlot {
    const char* name;                                   // the clip's name; for a list, its names' stem
    ClipRef AudioSystem::*clip = nullptr;               // the single-clip field, or null
    std::vector<ClipRef> AudioSystem::*list = nullptr;  // the list field, or null
    int variants = 1;
    ClipDef (*define)() = nullptr;            // a single clip's definition
    ClipDef (*defineVariant)(int) = nullptr;  // a list's, for clip 1 to `variants`

    // The name of clip v (from 1) of the row.
    std::string ClipName(int v) const { return list ? name + std::to_string(v) : name; }
    ClipDef Define(int v) const { return list ? defineVariant(v) : define(); }
};

// Every clip field of the audio service, in its declaration order.
std::span<const ClipSlot> ClipSlots();

// Fills every clip field of audio (a list with all its variants), asking `make` for clip v of a row.
void FillClips(AudioSystem& audio, const std::function<ClipRef(const ClipSlot&, int v)>& make);

// The game's clips, synthesised on demand. They are shared: players keep them alive as long as they
// hold them.
class SoundBank {
public:
    // Every clip once, in table order with a list's clips in place.
    const std::vector<ClipRef>& All() const { return clips_; }
    // The clip of that name, or null.
    ClipRef Find(std::string_view name) const;
    // Fills every clip field of the audio service with the bank's clips.
    void FillAudio(AudioSystem& audio) const;

private:
    friend SoundBank BuildSoundBank();
    std::vector<ClipRef> clips_;
};

// A clip for every row of the table, each knowing its length and loop; no samples are made yet (all
// of them take tens of milliseconds in a Release build).
SoundBank BuildSoundBank();

}  // namespace snackline
