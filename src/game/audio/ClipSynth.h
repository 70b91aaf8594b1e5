// A tiny synthesiser. A clip is described as data (notes and noise bursts with waveform, pitch
// sweep, envelope, vibrato and low-pass) and rendered into an engine clip, at once or when a backend
// first needs its samples; music loops are arranged from compact note lists. SoundBank holds the
// game's definitions; no audio file ships.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"

namespace snackline {

using platform::ClipRef;

enum class Wave { SINE, SQUARE, TRIANGLE, SAW, NOISE };

// Volume envelope in seconds. The release is the tail end of a segment's duration, not added to it.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 1.0f;  // level held after the decay, 0..1
    float release = 0.02f;
};

// One note or noise burst of a clip.
struct Segment {
    Wave wave = Wave::SINE;
    float start = 0.0f;     // seconds from the start of the clip
    float duration = 0.1f;  // seconds, release included
    float freq = 440.0f;    // Hz at the start; ignored by noise
    float freqEnd = 0.0f;   // Hz at the end, reached by an exponential sweep; 0 holds freq
    float volume = 1.0f;
    Envelope env;
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // fraction of the pitch; on noise it wobbles the low-pass cutoff instead
    float lowPass = 0.0f;       // cutoff in Hz (two one-pole stages), 0 for none
    float lowPassEnd = 0.0f;    // cutoff at the end; 0 holds lowPass
};

struct ClipDef {
    std::vector<Segment> segments;
    float gain = 1.0f;    // applied to the mix before it is clamped to 16 bits
    float length = 0.0f;  // seconds; 0 ends the clip with its last segment
    bool loop = false;    // segments running past the length wrap round to the start
};

// A monophonic line written as a note list such as "C5 E5:2 - G#4:3 | Bb3": a token is one step
// unless ":n" makes it n steps, "-" rests, "|" is only a bar line for the reader.
struct Track {
    std::string notes;
    float step = 0.5f;    // beats per step
    float legato = 0.9f;  // fraction of its steps a note sounds for
    Segment voice;        // waveform, volume, envelope, vibrato and low-pass of every note
};

// A percussion sound (its parts start relative to the hit) and the symbol that plays it.
struct DrumHit {
    char symbol;
    std::vector<Segment> parts;
};

struct Score {
    float bpm = 120.0f;
    std::vector<Track> tracks;
    std::string drums;  // one kit symbol a step, '.' for silence; spaces and '|' are ignored
    float drumStep = 0.5f;
    std::vector<DrumHit> kit;
    float gain = 1.0f;
};

// Pitch in Hz of a note name: "A4" is 440, "C#5" and "Bb3" take sharps and flats.
// Throws std::invalid_argument for anything else.
float NoteFrequency(std::string_view note);

// A seamless loop as long as the longest track or drum pattern; shorter ones repeat to fill it.
// Throws std::invalid_argument on a malformed note list or a symbol missing from the kit.
ClipDef Arrange(const Score& score);

// How many samples the definition renders to: its length, or up to the end of its last segment.
size_t FrameCount(const ClipDef& def, int sampleRate = 44100);

// Renders a definition into FrameCount() mono samples. The same definition always gives the same
// samples (noise has its own fixed seeds). One-shots fade in and out over a few milliseconds.
std::vector<int16_t> Render(const ClipDef& def, int sampleRate = 44100);

// A clip of the definition, rendered now.
ClipRef Synthesize(const std::string& name, const ClipDef& def, int sampleRate = 44100);

// The same clip, its length and loop known now and its samples rendered when first asked for.
ClipRef SynthesizeOnDemand(std::string name, ClipDef def, int sampleRate = 44100);

}  // namespace snackline
