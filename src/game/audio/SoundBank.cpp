// Definitions of every game sound and both music loops, and the clip table that gives each its name
// and field. Envelopes read {attack, decay, sustain, release} in seconds; times and frequencies are in
// seconds and Hz. Gains keep each peak well inside 16 bits.
#include "game/audio/SoundBank.h"

#include <cstdint>
#include <string>

namespace snackline {
namespace {

using enum Wave;

// The percussive envelope: a near-instant 1 ms attack, a fall to zero and no sustain. Callers pass
// a decay slightly shorter than the segment, so that attack plus decay fits inside it: a 0.07 s
// segment with Hit(0.06f) is silent after 0.061 s. A longer decay would leave the sound to be cut
// off by the short release.
constexpr Envelope Hit(float decay) {
    return {0.001f, decay, 0.0f, 0.005f};
}

// The bank's own fixed-seed generator for scattered grains (crackles, sprinkles, bubbles).
class Grains {
public:
    explicit Grains(uint32_t seed) : state_(seed) {}
    float Uniform(float low, float high) {
        // A linear congruential step. The unsigned product wraps modulo 2^32, which is well
        // defined, so a seed yields the same sequence on every platform.
        state_ = state_ * 1664525u + 1013904223u;
        // Only the upper 24 bits are used: they fit a float's mantissa exactly, and dividing by
        // 2^24 gives a fraction from 0 to just under 1. A state of 0x80000000 gives 8388608 /
        // 16777216 = 0.5, so Uniform(0.003f, 0.012f) would return about 0.0075.
        return low + (high - low) * static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
    }

private:
    // Advances on every draw, so a value depends on how many draws came before it. Adding,
    // removing or reordering draws in a sound changes the grains that follow.
    uint32_t state_;
};

// Places a voice template on the timeline. The voice is taken by value, so the caller's template
// stays reusable; pitch, start and duration are overwritten, while wave, volume, envelope, vibrato
// and filter carry over.
Segment Note(Segment voice, const char* note, float start, float duration) {
    voice.freq = NoteFrequency(note);
    voice.start = start;
    voice.duration = duration;
    return voice;
}

// Two rising notes, the second starting at 0.05 s while the first still has 10 ms to run, so no
// gap opens between them. The quiet third segment doubles the second note an octave up (3951 = 2 x
// 1975.5) for sparkle.
ClipDef ItemPickup() {
    return {{{.wave = SQUARE,
              .duration = 0.06f,
              .freq = 1318.5f,
              .volume = 0.5f,
              .env = {0.002f, 0.03f, 0.6f, 0.01f},
              .lowPass = 7000.0f},
             {.wave = SQUARE,
              .start = 0.05f,
              .duration = 0.12f,
              .freq = 1975.5f,
              .freqEnd = 2093.0f,
              .volume = 0.5f,
              .env = {0.002f, 0.08f, 0.3f, 0.03f},
              .lowPass = 7000.0f},
             {.start = 0.05f, .duration = 0.12f, .freq = 3951.0f, .volume = 0.15f, .env = Hit(0.11f)}},
            0.9f};
}

// The three layers start together: a deep tone falling from 150 to 45 Hz gives the weight, a short
// triangle the knock, and noise whose cutoff drops from 1200 to 300 Hz the smack.
ClipDef Punch() {
    return {
        {{.duration = 0.22f, .freq = 150.0f, .freqEnd = 45.0f, .volume = 1.0f, .env = Hit(0.2f)},
         {.wave = TRIANGLE, .duration = 0.05f, .freq = 300.0f, .freqEnd = 120.0f, .volume = 0.4f, .env = Hit(0.045f)},
         {.wave = NOISE,
          .duration = 0.07f,
          .volume = 0.9f,
          .env = Hit(0.06f),
          .lowPass = 1200.0f,
          .lowPassEnd = 300.0f}},
        0.75f};
}

// The two ringing tones hold their pitch and stand in a ratio of about 2.35, not a whole number,
// which makes them sound like struck metal and not like one musical note. The 10 ms noise tick
// marks the contact.
ClipDef Pierce() {
    return {{{.duration = 0.3f, .freq = 2637.0f, .volume = 0.6f, .env = Hit(0.29f)},
             {.duration = 0.2f, .freq = 6210.0f, .volume = 0.3f, .env = Hit(0.15f)},
             {.wave = NOISE, .duration = 0.01f, .volume = 0.4f, .env = Hit(0.008f)}},
            0.9f};
}

// A swish that opens up, then the snip. The first noise swells over 50 ms while its cutoff climbs;
// the closing burst starts at 0.15 s, 10 ms before the swish ends, so the two join.
ClipDef Cut() {
    return {
        {{.wave = NOISE,
          .duration = 0.16f,
          .volume = 1.4f,
          .env = {0.05f, 0.08f, 0.2f, 0.03f},
          .lowPass = 1500.0f,
          .lowPassEnd = 9000.0f},
         {.start = 0.08f, .duration = 0.12f, .freq = 3200.0f, .freqEnd = 4200.0f, .volume = 0.12f, .env = Hit(0.1f)},
         {.wave = NOISE, .start = 0.15f, .duration = 0.03f, .volume = 0.8f, .env = Hit(0.02f), .lowPass = 3000.0f}},
        0.9f};
}

ClipDef Fry() {
    // The continuous sizzle, 1.3 s long. The crackles added below are laid over it and must end
    // within it.
    ClipDef def{{{.wave = NOISE,
                  .duration = 1.3f,
                  .volume = 0.35f,
                  .env = {0.08f, 0.2f, 0.7f, 0.35f},
                  .vibratoRate = 13.0f,
                  .vibratoDepth = 0.3f,
                  .lowPass = 7000.0f,
                  .lowPassEnd = 5000.0f}},
                1.3f};
    // A fixed seed makes the crackle pattern identical on every build of the definition.
    Grains grains(0xF41u);
    for (int i = 0; i < 40; ++i) {
        // Drawn ahead of the segment because both its length and its decay depend on it.
        const float duration = grains.Uniform(0.003f, 0.012f);
        // The members of a braced list are evaluated in order, so the draws run start, volume,
        // cutoff and the result is reproducible. The latest crackle starts at 1.2 s and lasts at
        // most 12 ms, ending by 1.212 s. Decay is 70% of the length: a 10 ms crackle fades in 7 ms
        // after its 0.5 ms attack.
        def.segments.push_back({.wave = NOISE,
                                .start = grains.Uniform(0.02f, 1.2f),
                                .duration = duration,
                                .volume = grains.Uniform(0.4f, 1.0f),
                                .env = {0.0005f, duration * 0.7f, 0.0f, 0.001f},
                                .lowPass = grains.Uniform(2500.0f, 6000.0f)});
    }
    return def;
}

// Squelches: a low tone that sags and wobbles, over a slurp of dull noise.
ClipDef Sauce(int variant) {
    const Envelope squelch{0.01f, 0.08f, 0.5f, 0.05f};
    // Shared by the three variants, which differ only in the tones laid over it.
    const Segment slurp{.wave = NOISE,
                        .duration = 0.2f,
                        .volume = 0.8f,
                        .env = {0.01f, 0.1f, 0.4f, 0.05f},
                        .vibratoRate = 22.0f,
                        .vibratoDepth = 0.6f,
                        .lowPass = 900.0f,
                        .lowPassEnd = 400.0f};
    // Variants are numbered from 1, as the clip table passes them; the default branch serves
    // number 3.
    switch (variant) {
        case 1:
            return {{{.wave = TRIANGLE,
                      .duration = 0.22f,
                      .freq = 380.0f,
                      .freqEnd = 160.0f,
                      .volume = 0.7f,
                      .env = squelch,
                      .vibratoRate = 30.0f,
                      .vibratoDepth = 0.25f,
                      .lowPass = 1500.0f},
                     slurp},
                    0.9f};
        // Two blobs in a row: the second starts at 0.11 s, 10 ms before the first ends, and from a
        // higher pitch.
        case 2:
            return {{{.duration = 0.12f,
                      .freq = 300.0f,
                      .freqEnd = 150.0f,
                      .volume = 0.8f,
                      .env = squelch,
                      .vibratoRate = 35.0f,
                      .vibratoDepth = 0.3f},
                     {.start = 0.11f,
                      .duration = 0.16f,
                      .freq = 360.0f,
                      .freqEnd = 170.0f,
                      .volume = 0.8f,
                      .env = squelch,
                      .vibratoRate = 35.0f,
                      .vibratoDepth = 0.3f},
                     slurp},
                    0.9f};
        // One gulp made of two tones: the first rises to 420 Hz and the second falls from that
        // same 420 Hz, overlapping by 10 ms. Change the two frequencies together or the pitch will
        // jump at the join.
        default:
            return {{{.wave = TRIANGLE,
                      .duration = 0.1f,
                      .freq = 180.0f,
                      .freqEnd = 420.0f,
                      .volume = 0.7f,
                      .env = squelch,
                      .vibratoRate = 25.0f,
                      .vibratoDepth = 0.2f,
                      .lowPass = 1500.0f},
                     {.wave = TRIANGLE,
                      .start = 0.09f,
                      .duration = 0.18f,
                      .freq = 420.0f,
                      .freqEnd = 140.0f,
                      .volume = 0.7f,
                      .env = squelch,
                      .vibratoRate = 28.0f,
                      .vibratoDepth = 0.25f,
                      .lowPass = 1500.0f},
                     slurp},
                    0.9f};
    }
}

// The pop is the fast rise over two octaves, 350 to 1400 Hz in 70 ms. The noise gives it an edge,
// and the quiet tone from 0.03 s leaves a short tail.
ClipDef Prop() {
    return {{{.duration = 0.07f, .freq = 350.0f, .freqEnd = 1400.0f, .volume = 0.9f, .env = Hit(0.06f)},
             {.wave = NOISE, .duration = 0.012f, .volume = 0.5f, .env = Hit(0.01f), .lowPass = 4000.0f},
             {.start = 0.03f, .duration = 0.1f, .freq = 900.0f, .freqEnd = 700.0f, .volume = 0.2f, .env = Hit(0.09f)}},
            0.9f};
}

ClipDef Ingredients() {
    ClipDef def{
        {{.wave = NOISE, .duration = 0.5f, .volume = 0.12f, .env = {0.05f, 0.1f, 0.6f, 0.2f}, .lowPass = 8000.0f}},
        0.9f};
    Grains grains(0x5A17u);
    // Twelve tiny pitched ticks over the soft hiss. The latest starts at 0.42 s and ends by 0.47
    // s, inside the 0.5 s bed, so the random starts do not lengthen the clip.
    for (int i = 0; i < 12; ++i) {
        def.segments.push_back({.wave = TRIANGLE,
                                .start = grains.Uniform(0.0f, 0.42f),
                                .duration = 0.05f,
                                .freq = grains.Uniform(2500.0f, 5200.0f),
                                .volume = grains.Uniform(0.25f, 0.5f),
                                .env = Hit(0.045f)});
    }
    return def;
}

// "Ka": the drawer's mechanical clack; "ching": the register's bell.
ClipDef Sold() {
    // This decay outlasts the two shorter bell tones (0.5 s and 0.35 s), so they are still
    // sounding when they end and rely on the 0.05 s release to close without a click.
    const Envelope bell{0.002f, 0.6f, 0.0f, 0.05f};
    // The clack occupies the first 0.05 s and the bell enters at 0.07 s, leaving a gap that
    // separates the two syllables. The bell tones form a C major chord (2093, 2637 and 3136 Hz)
    // with 5274 Hz an octave above the middle one; the last tone enters 30 ms late.
    return {{{.wave = NOISE, .duration = 0.05f, .volume = 1.0f, .env = Hit(0.04f), .lowPass = 3500.0f},
             {.wave = SQUARE,
              .duration = 0.03f,
              .freq = 180.0f,
              .freqEnd = 120.0f,
              .volume = 0.3f,
              .env = Hit(0.025f),
              .lowPass = 2000.0f},
             {.start = 0.07f,
              .duration = 0.7f,
              .freq = 2093.0f,
              .volume = 0.5f,
              .env = bell,
              .vibratoRate = 6.0f,
              .vibratoDepth = 0.003f},
             {.start = 0.07f, .duration = 0.5f, .freq = 2637.0f, .volume = 0.35f, .env = bell},
             {.start = 0.07f, .duration = 0.35f, .freq = 5274.0f, .volume = 0.15f, .env = bell},
             {.start = 0.1f, .duration = 0.6f, .freq = 3136.0f, .volume = 0.3f, .env = bell}},
            0.8f};
}

ClipDef FellDown() {
    // The template has no pitch, so every copy has to set its own.
    const Segment wah{
        .wave = SAW, .duration = 0.22f, .volume = 0.5f, .env = {0.02f, 0.05f, 0.8f, 0.05f}, .lowPass = 1400.0f};
    Segment womp = wah;
    // Starts where the second note ends: 0.22 + 0.22 = 0.44 s. Changing the template's duration
    // means moving both later starts.
    womp.start = 0.44f;
    womp.duration = 0.6f;
    womp.freq = 330.0f;
    womp.freqEnd = 110.0f;
    womp.env = {0.02f, 0.1f, 0.8f, 0.25f};
    womp.vibratoRate = 6.0f;
    womp.vibratoDepth = 0.03f;
    womp.lowPassEnd = 600.0f;
    Segment first = wah;
    first.freq = 392.0f;
    first.freqEnd = 370.0f;
    Segment second = wah;
    // Picks up in time and pitch where the first note stops (0.22 s, 370 Hz), so the line sags in
    // one movement from 392 to 349 Hz before the long drop to 110 Hz.
    second.start = 0.22f;
    second.freq = 370.0f;
    second.freqEnd = 349.0f;
    return {{first, second, womp}, 1.6f};
}

// A tumble: three thumps at 0, 0.14 and 0.3 s, each starting lower than the one before (130, 110,
// 95 Hz), with two light knocks placed between them. The noise runs under everything for 0.6 s;
// the last thump ends at 0.55 s.
ClipDef Fell() {
    return {{{.wave = NOISE,
              .duration = 0.6f,
              .volume = 0.8f,
              .env = {0.005f, 0.3f, 0.2f, 0.2f},
              .lowPass = 1500.0f,
              .lowPassEnd = 250.0f},
             {.duration = 0.2f, .freq = 130.0f, .freqEnd = 50.0f, .volume = 0.9f, .env = Hit(0.18f)},
             {.start = 0.14f, .duration = 0.18f, .freq = 110.0f, .freqEnd = 45.0f, .volume = 0.7f, .env = Hit(0.16f)},
             {.start = 0.3f, .duration = 0.25f, .freq = 95.0f, .freqEnd = 40.0f, .volume = 0.8f, .env = Hit(0.22f)},
             {.wave = TRIANGLE,
              .start = 0.05f,
              .duration = 0.08f,
              .freq = 600.0f,
              .freqEnd = 400.0f,
              .volume = 0.25f,
              .env = Hit(0.07f)},
             {.wave = TRIANGLE,
              .start = 0.22f,
              .duration = 0.08f,
              .freq = 520.0f,
              .freqEnd = 380.0f,
              .volume = 0.2f,
              .env = Hit(0.07f)}},
            0.8f};
}

// Two notes a fourth apart, 987.8 then 1318.5 Hz. The second enters 5 ms before the first ends and
// rings on, with a quieter octave at 2637 Hz that outlasts it slightly and ends at 0.515 s.
ClipDef Coin() {
    return {{{.wave = SQUARE,
              .duration = 0.07f,
              .freq = 987.8f,
              .volume = 0.4f,
              .env = {0.001f, 0.02f, 0.8f, 0.005f},
              .lowPass = 8000.0f},
             {.wave = SQUARE,
              .start = 0.065f,
              .duration = 0.4f,
              .freq = 1318.5f,
              .volume = 0.4f,
              .env = Hit(0.38f),
              .lowPass = 8000.0f},
             {.start = 0.065f, .duration = 0.45f, .freq = 2637.0f, .volume = 0.15f, .env = Hit(0.42f)}},
            0.9f};
}

// Pouring: a stream of dull noise whose cutoff wobbles (the gurgle) and rises as the cup fills,
// with bubbles popping through it. Coffee is darker and gurgles more than milk.
ClipDef Pour(float seconds, float cutoff, float wobble, float bubbleLow, float bubbleHigh, int bubbles, uint32_t seed) {
    // The cutoff climbs by half over the pour: coffee goes from 900 to 1350 Hz, milk from 1800 to
    // 2700 Hz.
    ClipDef def{{{.wave = NOISE,
                  .duration = seconds,
                  .volume = 1.6f,
                  .env = {0.06f, 0.1f, 0.8f, 0.25f},
                  .vibratoRate = 8.0f,
                  .vibratoDepth = wobble,
                  .lowPass = cutoff,
                  .lowPassEnd = cutoff * 1.5f}},
                0.9f};
    Grains grains(seed);
    for (int i = 0; i < bubbles; ++i) {
        // Kept in a variable because the end pitch is derived from it: a bubble rises one octave,
        // such as 300 to 600 Hz.
        const float freq = grains.Uniform(bubbleLow, bubbleHigh);
        // Starts stay between 0.05 s and 0.15 s before the end, so bubbles of 0.04 s are over at
        // least 0.11 s before the stream stops. For the 1.1 s milk, the last can start at 0.95 s
        // and ends by 0.99 s. A pour must be longer than 0.2 s, or the range would be reversed.
        def.segments.push_back({.start = grains.Uniform(0.05f, seconds - 0.15f),
                                .duration = 0.04f,
                                .freq = freq,
                                .freqEnd = freq * 2.0f,
                                .volume = grains.Uniform(0.15f, 0.35f),
                                .env = Hit(0.035f)});
    }
    return def;
}

ClipDef Milk() {
    return Pour(1.1f, 1800.0f, 0.5f, 500.0f, 900.0f, 10, 0x3117u);
}
ClipDef Coffee() {
    return Pour(1.2f, 900.0f, 0.6f, 250.0f, 500.0f, 14, 0xC0FEu);
}

// A spray that bursts in within 8 ms and dulls slightly, from 9000 to 6000 Hz; the short low tone
// at the start gives it the thump of a valve opening.
ClipDef Cream() {
    return {{{.wave = NOISE,
              .duration = 0.45f,
              .volume = 0.7f,
              .env = {0.008f, 0.08f, 0.55f, 0.18f},
              .lowPass = 9000.0f,
              .lowPassEnd = 6000.0f},
             {.duration = 0.03f, .freq = 180.0f, .freqEnd = 90.0f, .volume = 0.4f, .env = Hit(0.028f)}},
            1.2f};
}

// Two noise layers of equal length, a bright hiss and a darker one. They waver at different rates
// (4 and 11 Hz) so the movement does not sound like a single regular pulse, and the long attacks
// let the steam build up.
ClipDef Steam() {
    return {{{.wave = NOISE,
              .duration = 1.4f,
              .volume = 0.6f,
              .env = {0.3f, 0.2f, 0.8f, 0.5f},
              .vibratoRate = 4.0f,
              .vibratoDepth = 0.15f,
              .lowPass = 12000.0f,
              .lowPassEnd = 7000.0f},
             {.wave = NOISE,
              .duration = 1.4f,
              .volume = 0.35f,
              .env = {0.2f, 0.2f, 0.7f, 0.5f},
              .vibratoRate = 11.0f,
              .vibratoDepth = 0.4f,
              .lowPass = 3000.0f}},
            1.3f};
}

// Two plastic snaps as the lid goes on.
ClipDef CupCover() {
    ClipDef def{{}, 0.9f};
    // Every snap is built from the same three layers sharing one start: a square click, a noise
    // tick and a low body. The start time also selects the click's pitch: 0.0 gives 2200 Hz and
    // 0.07 gives 1700 Hz, so the second snap is lower.
    for (const float at : {0.0f, 0.07f}) {
        def.segments.push_back({.wave = SQUARE,
                                .start = at,
                                .duration = 0.012f,
                                .freq = at > 0 ? 1700.0f : 2200.0f,
                                .volume = 0.45f,
                                .env = Hit(0.01f),
                                .lowPass = 6000.0f});
        def.segments.push_back(
            {.wave = NOISE, .start = at, .duration = 0.01f, .volume = 0.5f, .env = Hit(0.008f), .lowPass = 7000.0f});
        def.segments.push_back(
            {.start = at, .duration = 0.05f, .freq = 650.0f, .freqEnd = 500.0f, .volume = 0.4f, .env = Hit(0.045f)});
    }
    return def;
}

// Three overlapping stages: a falling tone, a brightening swish from 0.03 s to 0.23 s, and a
// slightly rising tone that enters at 0.18 s before the swish has ended.
ClipDef CupChange() {
    return {
        {{.wave = TRIANGLE, .duration = 0.09f, .freq = 800.0f, .freqEnd = 520.0f, .volume = 0.5f, .env = Hit(0.08f)},
         {.wave = NOISE,
          .start = 0.03f,
          .duration = 0.2f,
          .volume = 0.5f,
          .env = {0.04f, 0.1f, 0.3f, 0.05f},
          .lowPass = 2500.0f,
          .lowPassEnd = 5000.0f},
         {.wave = TRIANGLE,
          .start = 0.18f,
          .duration = 0.08f,
          .freq = 620.0f,
          .freqEnd = 700.0f,
          .volume = 0.4f,
          .env = Hit(0.07f)}},
        1.4f};
}

ClipDef NewPizza() {
    // Pitch, start and duration are left out here and supplied by Note.
    const Segment bell{.wave = TRIANGLE, .volume = 0.45f, .env = {0.002f, 0.08f, 0.4f, 0.05f}};
    // The swoop doubles its pitch in 0.08 s and runs into G5 at 0.06 s; C6 follows at 0.15 s,
    // while G5 still has 30 ms left.
    return {{{.duration = 0.08f, .freq = 260.0f, .freqEnd = 520.0f, .volume = 0.6f, .env = Hit(0.07f)},
             Note(bell, "G5", 0.06f, 0.12f),
             Note(bell, "C6", 0.15f, 0.2f)},
            1.3f};
}

// Both layers swell slowly and open their filters over the same 0.4 s. The darker one, reaching
// only 1200 Hz, adds body beneath the bright one.
ClipDef Swipe() {
    return {{{.wave = NOISE,
              .duration = 0.4f,
              .volume = 1.5f,
              .env = {0.15f, 0.1f, 0.7f, 0.15f},
              .lowPass = 500.0f,
              .lowPassEnd = 5000.0f},
             {.wave = NOISE,
              .duration = 0.4f,
              .volume = 0.8f,
              .env = {0.12f, 0.1f, 0.6f, 0.15f},
              .lowPass = 250.0f,
              .lowPassEnd = 1200.0f}},
            0.9f};
}

// Brassy triplet climb to a held chord, with a kick and a cymbal on the landing.
ClipDef Win() {
    const Segment brass{.wave = SAW, .volume = 0.3f, .env = {0.01f, 0.06f, 0.7f, 0.05f}, .lowPass = 3000.0f};
    // The longer release lets the final notes die away where the short brass notes stop quickly.
    Segment held = brass;
    held.env = {0.01f, 0.1f, 0.7f, 0.4f};
    held.vibratoRate = 5.5f;
    held.vibratoDepth = 0.008f;
    // Copied from the held voice after its envelope and vibrato are set, so the chord swells,
    // wavers and fades together with the melody note above it.
    Segment pad = held;
    pad.wave = TRIANGLE;
    pad.volume = 0.25f;
    // The phrase is timed to land at 0.8 s: the last pickup runs from 0.68 to 0.8 s. Six segments
    // share that start (the held G5, three pad notes, the kick and the cymbal), so they have to be
    // moved together.
    return {{Note(brass, "G4", 0.0f, 0.12f),
             Note(brass, "C5", 0.12f, 0.12f),
             Note(brass, "E5", 0.24f, 0.12f),
             Note(brass, "G5", 0.36f, 0.3f),
             Note(brass, "E5", 0.68f, 0.12f),
             Note(held, "G5", 0.8f, 1.0f),
             Note(pad, "C5", 0.8f, 1.0f),
             Note(pad, "E5", 0.8f, 1.0f),
             Note(pad, "C3", 0.8f, 1.0f),
             {.start = 0.8f, .duration = 0.2f, .freq = 140.0f, .freqEnd = 45.0f, .volume = 0.6f, .env = Hit(0.18f)},
             {.wave = NOISE, .start = 0.8f, .duration = 0.9f, .volume = 0.2f, .env = Hit(0.85f), .lowPass = 12000.0f}},
            0.65f};
}

// Marimba-like arpeggio up to a ringing chord: the stacking game's lighter win.
ClipDef WinStack() {
    const Segment mallet{.volume = 0.45f, .env = Hit(0.2f)};
    Segment ring = mallet;
    ring.env = {0.002f, 0.3f, 0.3f, 0.4f};
    ring.vibratoRate = 7.0f;
    ring.vibratoDepth = 0.004f;
    // Notes start 0.09 s apart but last 0.22 s, so neighbours ring into one another. The last one,
    // from 0.27 to 0.49 s, overlaps the C major chord that enters at 0.4 s.
    return {{Note(mallet, "E5", 0.0f, 0.22f), Note(mallet, "G5", 0.09f, 0.22f), Note(mallet, "C6", 0.18f, 0.22f),
             Note(mallet, "E6", 0.27f, 0.22f), Note(ring, "C6", 0.4f, 0.8f), Note(ring, "E6", 0.4f, 0.8f),
             Note(ring, "G6", 0.4f, 0.8f)},
            0.65f};
}

// A falling blip with a 6 ms noise tick on its front for a tactile edge.
ClipDef ButtonClick() {
    return {{{.duration = 0.05f, .freq = 1100.0f, .freqEnd = 750.0f, .volume = 0.7f, .env = Hit(0.045f)},
             {.wave = NOISE, .duration = 0.006f, .volume = 0.25f, .env = Hit(0.005f), .lowPass = 5000.0f}},
            0.8f};
}

// A 25 ms tick, then a blip rising from 1800 to 2700 Hz, a fifth. The whole sound ends at 0.11 s,
// short enough for quick repeats.
ClipDef MoneyMeterTile() {
    return {
        {{.wave = SQUARE,
          .duration = 0.025f,
          .freq = 1500.0f,
          .freqEnd = 1700.0f,
          .volume = 0.35f,
          .env = Hit(0.02f),
          .lowPass = 6000.0f},
         {.start = 0.02f, .duration = 0.09f, .freq = 1800.0f, .freqEnd = 2700.0f, .volume = 0.5f, .env = Hit(0.085f)}},
        1.4f};
}

// A bonk, a clang and a thwack.
ClipDef HurdleHit(int variant) {
    // Numbered from 1 in the order bonk, clang, thwack; number 3 comes through the default branch.
    switch (variant) {
        case 1:
            return {{{.wave = SQUARE,
                      .duration = 0.16f,
                      .freq = 240.0f,
                      .freqEnd = 100.0f,
                      .volume = 0.45f,
                      .env = Hit(0.14f),
                      .lowPass = 1800.0f},
                     {.wave = NOISE,
                      .duration = 0.06f,
                      .volume = 0.9f,
                      .env = Hit(0.05f),
                      .lowPass = 2500.0f,
                      .lowPassEnd = 600.0f},
                     {.duration = 0.18f, .freq = 110.0f, .freqEnd = 55.0f, .volume = 0.7f, .env = Hit(0.17f)}},
                    0.65f};
        // The ringing pair keeps a steady pitch at an uneven ratio (1490 / 620 is about 2.4),
        // which gives the metallic colour; the falling low tone adds the impact.
        case 2:
            return {{{.duration = 0.3f, .freq = 620.0f, .volume = 0.4f, .env = Hit(0.28f)},
                     {.duration = 0.25f, .freq = 1490.0f, .volume = 0.25f, .env = Hit(0.23f)},
                     {.wave = NOISE, .duration = 0.04f, .volume = 0.6f, .env = Hit(0.035f), .lowPass = 4000.0f},
                     {.duration = 0.15f, .freq = 140.0f, .freqEnd = 60.0f, .volume = 0.6f, .env = Hit(0.14f)}},
                    0.7f};
        default:
            return {{{.wave = NOISE,
                      .duration = 0.1f,
                      .volume = 1.2f,
                      .env = Hit(0.09f),
                      .lowPass = 3500.0f,
                      .lowPassEnd = 800.0f},
                     {.wave = TRIANGLE,
                      .duration = 0.2f,
                      .freq = 330.0f,
                      .freqEnd = 130.0f,
                      .volume = 0.5f,
                      .env = Hit(0.18f)},
                     {.wave = SAW,
                      .start = 0.02f,
                      .duration = 0.1f,
                      .freq = 180.0f,
                      .freqEnd = 90.0f,
                      .volume = 0.25f,
                      .env = Hit(0.09f),
                      .lowPass = 1000.0f}},
                    0.9f};
    }
}

// The drum sounds that the scores' pattern strings refer to by letter: k, s and h. Loudness scales
// the layer volumes alone, so the balance within the kit and the timbre stay the same: at 0.7 the
// k drum plays at 0.56 and h at 0.175.
std::vector<DrumHit> Kit(float loudness) {
    return {
        {'k', {{.duration = 0.16f, .freq = 140.0f, .freqEnd = 48.0f, .volume = 0.8f * loudness, .env = Hit(0.15f)}}},
        {'s',
         {{.wave = NOISE, .duration = 0.12f, .volume = 0.5f * loudness, .env = Hit(0.11f), .lowPass = 5000.0f},
          {.wave = TRIANGLE,
           .duration = 0.08f,
           .freq = 220.0f,
           .freqEnd = 160.0f,
           .volume = 0.25f * loudness,
           .env = Hit(0.07f)}}},
        {'h',
         {{.wave = NOISE, .duration = 0.035f, .volume = 0.25f * loudness, .env = Hit(0.03f), .lowPass = 12000.0f}}}};
}

// Eight bars at a relaxed 120 bpm (16 s): I-V-vi-IV twice, a square lead over a triangle bass.
ClipDef TitleMusic() {
    Score score;
    score.bpm = 120.0f;
    // In the note strings ":n" holds a note for n steps and "-" is a rest. Both tracks must fill
    // the same time: a lead bar has 8 steps of half a beat and a bass bar 4 steps of one beat, 4
    // beats either way. The first lead bar counts 2 + 2 + 1 + 1 + 2 = 8. A bar that is short or
    // long would shift what follows against the other track.
    score.tracks = {
        {"E5:2 G5:2 A5 G5 E5:2 | D5:2 G5:2 B5:3 - | C6:2 B5 A5 E5:2 A5:2 | A5:2 G5 F5 C5:4 |"
         " E5 F5 G5:2 E5 G5 C6:2 | B5:2 A5 G5 D5:2 G5:2 | A5 G5 F5 A5 G5:2 E5 D5 | C5:6 -:2",
         0.5f,
         0.85f,
         {.wave = SQUARE,
          .volume = 0.28f,
          .env = {0.005f, 0.08f, 0.6f, 0.05f},
          .vibratoRate = 5.5f,
          .vibratoDepth = 0.006f,
          .lowPass = 3500.0f}},
        {"C3 C3 G2 C3 | G2 G2 D3 G2 | A2 A2 E3 A2 | F2 F2 C3 F2 | C3 C3 G2 C3 | G2 G2 D3 G2 | F2 F2 C3 F2 | C3 G2 C3:2",
         1.0f,
         0.9f,
         {.wave = TRIANGLE, .volume = 0.5f, .env = {0.005f, 0.1f, 0.7f, 0.06f}}},
    };
    // One bar: 8 steps of half a beat make 4 beats, with k on beats 1 and 3, s on 2 and 4, and h
    // between them.
    score.drums = "khshkhsh";
    score.drumStep = 0.5f;
    score.kit = Kit(0.7f);
    score.gain = 0.55f;
    return Arrange(score);
}

// Eight bars at a driving 150 bpm (12.8 s): I-vi-IV-V, bouncing octave bass, sixteenth hats; the
// last bar climbs to the dominant so the loop pulls back into its start.
ClipDef GamePlayMusic() {
    Score score;
    score.bpm = 150.0f;
    // Both tracks count 8 half-beat steps to a bar. The bass alternates a root with its octave
    // until its final two steps, B1 and D2, which lead back to the C at the start of the loop.
    score.tracks = {
        {"C5 E5 G5 E5 C6:2 G5:2 | A5 G5 E5 C5 E5:2 A5:2 | F5 A5 C6 A5 F5:2 C6:2 | D6:2 B5 G5 D5:2 G5 B5 |"
         " C6 B5 C6 G5 E5 G5 C6:2 | E6 D6 C6 A5 C6:2 E5:2 | F5 G5 A5 C6 D6:2 B5:2 | G5 A5 B5 D6 G6:2 -:2",
         0.5f,
         0.8f,
         {.wave = SQUARE, .volume = 0.26f, .env = {0.003f, 0.06f, 0.55f, 0.04f}, .lowPass = 4500.0f}},
        {"C2 C3 C2 C3 C2 C3 C2 C3 | A1 A2 A1 A2 A1 A2 A1 A2 | F1 F2 F1 F2 F1 F2 F1 F2 | G1 G2 G1 G2 G1 G2 G1 G2 |"
         " C2 C3 C2 C3 C2 C3 C2 C3 | A1 A2 A1 A2 A1 A2 A1 A2 | F1 F2 F1 F2 F1 F2 F1 F2 | G1 G2 G1 G2 G1 G2 B1 D2",
         0.5f,
         0.7f,
         {.wave = SQUARE, .volume = 0.4f, .env = {0.003f, 0.08f, 0.6f, 0.03f}, .lowPass = 900.0f}},
    };
    // One bar of 16 quarter-beat steps, with dots as rests. The pattern's length times drumStep
    // must stay 4 beats to keep it aligned with the melody.
    score.drums = "k.h.s.hkk.h.s.hh";
    score.drumStep = 0.25f;
    score.kit = Kit(1.0f);
    score.gain = 0.5f;
    return Arrange(score);
}

// Leaves the list field null and the variant count at 1, so the row's naming and definition
// helpers take the single-clip path and the clip's name gets no number.
constexpr ClipSlot One(const char* name, ClipRef AudioSystem::*field, ClipDef (*define)()) {
    return {.name = name, .clip = field, .define = define};
}
// Leaves the single-clip field null. A row must set exactly one of the two fields: FillClips
// decides by the single field, whereas ClipName and Define decide by the list.
constexpr ClipSlot Several(const char* stem, std::vector<ClipRef> AudioSystem::*field, int variants,
                           ClipDef (*define)(int)) {
    return {.name = stem, .list = field, .variants = variants, .defineVariant = define};
}

// In the audio service's declaration order.
constexpr ClipSlot kClipSlots[] = {
    One("titleClip", &AudioSystem::titleClip, TitleMusic),
    One("gamePlayClip", &AudioSystem::gamePlayClip, GamePlayMusic),
    One("winClip", &AudioSystem::winClip, Win),
    One("itemPickupClip", &AudioSystem::itemPickupClip, ItemPickup),
    One("punchClip", &AudioSystem::punchClip, Punch),
    One("pierceClip", &AudioSystem::pierceClip, Pierce),
    One("cutClip", &AudioSystem::cutClip, Cut),
    One("fryClip", &AudioSystem::fryClip, Fry),
    One("propClip", &AudioSystem::propClip, Prop),
    One("ingredientsClip", &AudioSystem::ingredientsClip, Ingredients),
    One("soldClip", &AudioSystem::soldClip, Sold),
    One("fellDownClip", &AudioSystem::fellDownClip, FellDown),
    One("coinClip", &AudioSystem::coinClip, Coin),
    One("milkClip", &AudioSystem::milkClip, Milk),
    One("coffeeClip", &AudioSystem::coffeeClip, Coffee),
    One("creamClip", &AudioSystem::creamClip, Cream),
    One("cupChangeClip", &AudioSystem::cupChangeClip, CupChange),
    One("steamClip", &AudioSystem::steamClip, Steam),
    One("cupCoverClip", &AudioSystem::cupCoverClip, CupCover),
    One("newPizzaClip", &AudioSystem::newPizzaClip, NewPizza),
    One("swipeClip", &AudioSystem::swipeClip, Swipe),
    One("winStackClip", &AudioSystem::winStackClip, WinStack),
    One("fellClip", &AudioSystem::fellClip, Fell),
    Several("sauceClip", &AudioSystem::sauceClips, 3, Sauce),
    Several("hurdleHitClip", &AudioSystem::hurdleHitClip, 3, HurdleHit),
    One("buttonClick", &AudioSystem::buttonClick, ButtonClick),
    One("moneyMeterTileClip", &AudioSystem::moneyMeterTileClip, MoneyMeterTile),
};

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run.
std::span<const ClipSlot> ClipSlots() {
    return kClipSlots;
}

void FillClips(AudioSystem& audio, const std::function<ClipRef(const ClipSlot&, int v)>& make) {
    for (const ClipSlot& slot : ClipSlots()) {
        // These are pointers to members, so the test asks whether the row has a single-clip field,
        // not whether that field already holds a clip.
        if (slot.clip) {
            audio.*slot.clip = make(slot, 1);
            continue;
        }
        std::vector<ClipRef>& list = audio.*slot.list;
        // Emptied first so that filling the same service again replaces its clips and does not
        // append duplicates.
        list.clear();
        // Variants count from 1 while the list is indexed from 0: "sauceClip1" ends up at index 0
        // and "sauceClip3" at index 2.
        for (int v = 1; v <= slot.variants; ++v) list.push_back(make(slot, v));
    }
}

ClipRef SoundBank::Find(std::string_view name) const {
    // A linear search for an exact, case-sensitive match. If two clips shared a name, the earlier
    // one in table order would win.
    for (const ClipRef& clip : clips_)
        if (clip->name == name) return clip;
    return nullptr;
}

void SoundBank::FillAudio(AudioSystem& audio) const {
    // Matches by name: the lookup uses the same ClipName that named the clips when the bank was
    // built, so the two agree. A bank without a clip of that name would put null in the field.
    FillClips(audio, [this](const ClipSlot& slot, int v) { return Find(slot.ClipName(v)); });
}

SoundBank BuildSoundBank() {
    SoundBank bank;
    // Define runs here, so the segment lists and the arranged scores are built immediately; only
    // turning them into samples is put off. A single-clip row has one variant, so the same inner
    // loop handles both kinds: 25 single rows and two lists of three give 31 clips.
    for (const ClipSlot& slot : ClipSlots())
        for (int v = 1; v <= slot.variants; ++v)
            bank.clips_.push_back(SynthesizeOnDemand(slot.ClipName(v), slot.Define(v)));
    return bank;
}

}  // namespace snackline
