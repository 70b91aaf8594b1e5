// Rendering of clip definitions and arranging of note lists into music loops.
#include "game/audio/ClipSynth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

namespace snackline {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kFullScale = 32767.0f;
constexpr float kFadeSeconds = 0.004f;

// sin(2π·phase) for phase in [0, 1), within about 0.1 % of std::sin; the music loops spend most
// of the bank's start-up time here.
float FastSine(float phase) {
    const float t = 2.0f * phase - 1.0f;  // sin(2πp) = -sin(πt)
    // A parabola through the sine's zeros and peaks, then a blend with its own square that bends
    // it closer and leaves those points alone. Phase 0.25 gives t = -0.5 and y = -1, which the
    // blend keeps, so 1 is returned.
    float y = 4.0f * t * (1.0f - std::fabs(t));
    y = 0.225f * (y * std::fabs(y) - y) + y;
    return -y;
}

// xorshift32: the synthesiser's own noise, so sounds never depend on the game's random source.
float WhiteNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(static_cast<int32_t>(state)) * (1.0f / 2147483648.0f);
}

// The fractional part of a phase, p - floor(p) exactly, without the floor for the usual step past 1.
float Wrap(float p) {
    if (p >= 0.0f && p < 2.0f) return p >= 1.0f ? p - 1.0f : p;
    return p - std::floor(p);
}

// std::lround for |v| <= 32767, exactly (v minus its truncation is exact in float), without the call.
long RoundSample(float v) {
    const long t = static_cast<long>(v);
    // Halves go away from zero as in lround: -2.5 truncates to -2, leaves -0.5 and ends at -3.
    const float rest = v - static_cast<float>(t);
    return t + (rest >= 0.5f ? 1 : 0) - (rest <= -0.5f ? 1 : 0);
}

// Each waveform starts at zero and rises, so a note begins without a step.
float Oscillate(Wave wave, float phase) {
    switch (wave) {
        case Wave::SINE:
            return FastSine(phase);
        case Wave::SQUARE:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::TRIANGLE: {
            // The quarter-turn shift puts phase 0 on the rising zero crossing: phase 0 gives 0,
            // 0.25 gives 1 and 0.75 gives -1.
            const float p = phase + 0.25f;
            return 1.0f - 4.0f * std::fabs((p < 1.0f ? p : p - 1.0f) - 0.5f);
        }
        case Wave::SAW: {
            const float p = phase + 0.5f;
            return 2.0f * (p < 1.0f ? p : p - 1.0f) - 1.0f;
        }
        case Wave::NOISE:
            break;
    }
    return 0.0f;
}

// Linear attack to 1, squared decay to sustain, then a linear release that scales the current
// level, so even a note shorter than its attack and decay fades out. A stage of zero length is
// skipped, which avoids dividing by zero. Halfway through a decay to 0.2 the level is 0.2 + 0.8 *
// 0.25 = 0.4.
float EnvelopeAt(const Envelope& e, float t, float duration) {
    float level = e.sustain;
    if (t < e.attack) {
        level = t / e.attack;
    } else if (t < e.attack + e.decay) {
        const float u = 1.0f - (t - e.attack) / e.decay;
        level = e.sustain + (1.0f - e.sustain) * u * u;
    }
    const float left = duration - t;
    if (left < e.release) level *= std::max(left, 0.0f) / e.release;
    return level;
}

// Per-sample ratio of an exponential sweep from `from` to `to` over `count` samples.
float SweepRatio(float from, float to, long count) {
    // A ratio of 1 holds the value, which is how an end of 0 means no sweep. Otherwise a sweep
    // from 400 to 100 Hz passes 200 Hz at its halfway sample.
    if (to <= 0.0f || from <= 0.0f || count < 1) return 1.0f;
    return static_cast<float>(std::pow(static_cast<double>(to) / from, 1.0 / count));
}

// Adds one segment to the mix, so segments may overlap. Phase and filter state carry over from
// sample to sample, which keeps the waveform unbroken while pitch and cutoff sweep. The start must
// not be negative, as it becomes an index into mix.
void RenderSegment(const Segment& s, uint32_t seed, int sampleRate, bool wrap, std::vector<float>& mix) {
    const long size = static_cast<long>(mix.size());
    // An empty mix would make the wrap below a modulo by zero.
    if (size == 0) return;
    const long first = std::lround(s.start * sampleRate);
    const long count = std::lround(s.duration * sampleRate);
    const float dt = 1.0f / static_cast<float>(sampleRate);
    const bool noise = s.wave == Wave::NOISE;
    const float freqRatio = SweepRatio(s.freq, s.freqEnd, count);
    const float cutoffRatio = SweepRatio(s.lowPass, s.lowPassEnd, count);
    float freq = s.freq;
    float cutoff = s.lowPass;
    float phase = 0.0f;
    float lfoPhase = 0.0f;
    float stage1 = 0.0f;
    float stage2 = 0.0f;
    uint32_t rng = seed;
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (wrap) {
            // A tail past the loop's end lands at its start: in a 2 s loop at 44100 Hz, sample
            // 88200 goes to index 0.
            at %= size;
        } else if (at >= size) {
            break;
        }
        float wobble = 1.0f;
        if (s.vibratoDepth > 0.0f) {
            wobble += s.vibratoDepth * FastSine(lfoPhase);
            lfoPhase += s.vibratoRate * dt;
            lfoPhase = Wrap(lfoPhase);
        }
        float x;
        if (noise) {
            x = WhiteNoise(rng);
        } else {
            x = Oscillate(s.wave, phase);
            phase += freq * wobble * dt;
            phase = Wrap(phase);
        }
        if (cutoff > 0.0f) {
            // One-pole coefficient w/(1+w) instead of 1-exp(-w): close enough, and no exp per sample.
            const float w = kTwoPi * cutoff * (noise ? wobble : 1.0f) * dt;
            // Stays below 1 for any positive cutoff, so neither stage can overshoot its input.
            // 1000 Hz at 44100 Hz gives w of about 0.142 and a of about 0.125.
            const float a = w / (1.0f + w);
            stage1 += a * (x - stage1);
            stage2 += a * (stage1 - stage2);
            x = stage2;
        }
        mix[static_cast<size_t>(at)] += x * s.volume * EnvelopeAt(s.env, static_cast<float>(i) * dt, s.duration);
        freq *= freqRatio;
        cutoff *= cutoffRatio;
    }
}

struct Note {
    float frequency;  // 0 for a rest
    int steps;
};

// Bar lines separate tokens like spaces and carry no time. "C5 E5:2 -" yields C5 for one step, E5
// for two and a one-step rest; an empty text yields no notes.
std::vector<Note> ParseNotes(std::string_view text) {
    std::vector<Note> notes;
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ' || text[pos] == '|') {
            ++pos;
            continue;
        }
        const size_t end = std::min(text.find_first_of(" |", pos), text.size());
        const std::string_view token = text.substr(pos, end - pos);
        pos = end;
        const size_t colon = token.find(':');
        const std::string_view pitch = token.substr(0, colon);
        int steps = 1;
        if (colon != std::string_view::npos) {
            const std::string_view count = token.substr(colon + 1);
            const auto [last, error] = std::from_chars(count.data(), count.data() + count.size(), steps);
            // from_chars stops at the first foreign character without an error, so the end pointer
            // is compared too: "2x" is refused, as are an empty count and lengths below 1.
            if (error != std::errc() || last != count.data() + count.size() || steps < 1) {
                throw std::invalid_argument("bad note length: " + std::string(token));
            }
        }
        notes.push_back({pitch == "-" ? 0.0f : NoteFrequency(pitch), steps});
    }
    return notes;
}

int TotalSteps(const std::vector<Note>& notes) {
    int total = 0;
    for (const Note& n : notes) total += n.steps;
    return total;
}

}  // namespace

float NoteFrequency(std::string_view note) {
    // Semitones above C, because octave numbers change at C rather than at A.
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') {
        throw std::invalid_argument("bad note: " + std::string(note));
    }
    int semitone = kSemitoneOfLetter[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    // The length test comes first, so "C#" throws before its missing octave is read.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') {
        throw std::invalid_argument("bad note: " + std::string(note));
    }
    // A4 gives 12 * 5 + 9 = 69, hence 440 Hz. A flat may go below C: "Cb4" gives 59, the same
    // pitch as B3.
    const int midi = 12 * (note[i] - '0' + 1) + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

// Works in two passes: the first parses every line to find the loop length, the second repeats
// each line and the drum pattern until that length is filled.
ClipDef Arrange(const Score& score) {
    const float secondsPerBeat = 60.0f / score.bpm;
    std::vector<std::vector<Note>> lines;
    float loopBeats = 0.0f;
    for (const Track& track : score.tracks) {
        lines.push_back(ParseNotes(track.notes));
        loopBeats = std::max(loopBeats, static_cast<float>(TotalSteps(lines.back())) * track.step);
    }
    std::string pattern;
    for (char c : score.drums) {
        if (c != ' ' && c != '|') pattern += c;
    }
    const float patternBeats = static_cast<float>(pattern.size()) * score.drumStep;
    loopBeats = std::max(loopBeats, patternBeats);

    ClipDef def;
    def.gain = score.gain;
    def.length = loopBeats * secondsPerBeat;
    def.loop = true;
    for (size_t t = 0; t < score.tracks.size(); ++t) {
        const Track& track = score.tracks[t];
        const float lineBeats = static_cast<float>(TotalSteps(lines[t])) * track.step;
        // A 6-beat line in a 16-beat loop starts at 0, 6 and 12, and its third pass is cut at 16.
        // The lineBeats test keeps an empty track from looping forever.
        for (int rep = 0; lineBeats > 0.0f && static_cast<float>(rep) * lineBeats < loopBeats; ++rep) {
            int step = 0;
            for (const Note& note : lines[t]) {
                const float beat = static_cast<float>(rep) * lineBeats + static_cast<float>(step) * track.step;
                // Advanced before the rest check, so a rest still takes up its time.
                step += note.steps;
                if (beat >= loopBeats) break;
                if (note.frequency <= 0.0f) continue;
                Segment s = track.voice;
                s.start = beat * secondsPerBeat;
                // At 120 bpm, two steps of 0.5 beat with legato 0.9 sound for 0.45 s, leaving a
                // short gap before the next note.
                s.duration = static_cast<float>(note.steps) * track.step * track.legato * secondsPerBeat;
                s.freq = note.frequency;
                // Drops any sweep set in the track's voice, which would pull every note towards
                // one fixed pitch.
                s.freqEnd = 0.0f;
                def.segments.push_back(s);
            }
        }
    }
    for (int rep = 0; patternBeats > 0.0f && static_cast<float>(rep) * patternBeats < loopBeats; ++rep) {
        for (size_t k = 0; k < pattern.size(); ++k) {
            if (pattern[k] == '.') continue;
            const auto hit = std::find_if(score.kit.begin(), score.kit.end(),
                                          [&](const DrumHit& h) { return h.symbol == pattern[k]; });
            if (hit == score.kit.end()) throw std::invalid_argument(std::string("no drum for '") + pattern[k] + "'");
            const float beat = static_cast<float>(rep) * patternBeats + static_cast<float>(k) * score.drumStep;
            // Copied by value, so moving a part to its beat leaves the kit's own offsets intact
            // for the next hit.
            for (Segment s : hit->parts) {
                s.start += beat * secondsPerBeat;
                def.segments.push_back(s);
            }
        }
    }
    return def;
}

// A positive length wins even when segments run past it. Render and SynthesizeOnDemand both call
// this, so the size announced for a deferred clip matches what is rendered later.
size_t FrameCount(const ClipDef& def, int sampleRate) {
    float seconds = def.length;
    if (seconds <= 0.0f) {
        for (const Segment& s : def.segments) seconds = std::max(seconds, s.start + s.duration);
    }
    return static_cast<size_t>(std::lround(seconds * sampleRate));
}

std::vector<int16_t> Render(const ClipDef& def, int sampleRate) {
    const size_t size = FrameCount(def, sampleRate);
    std::vector<float> mix(size, 0.0f);
    for (size_t i = 0; i < def.segments.size(); ++i) {
        // Distinct, fixed seeds per segment; xorshift must never start at zero.
        const uint32_t seed = (static_cast<uint32_t>(i) + 1u) * 0x9E3779B9u ^ 0x85EBCA6Bu;
        RenderSegment(def.segments[i], seed == 0 ? 1u : seed, sampleRate, def.loop, mix);
    }

    std::vector<int16_t> samples(size);
    // A loop's seam is continuous by wrapping; fading it would dip the music once a loop.
    const size_t fade = def.loop ? 0 : std::min(size / 2, static_cast<size_t>(kFadeSeconds * sampleRate));
    for (size_t i = 0; i < size; ++i) {
        float g = def.gain * kFullScale;
        // The first and last samples become zero, and capping the fade at half the clip keeps the
        // two ramps apart. With a fade of 0 neither test passes, so nothing is divided by zero.
        if (i < fade) g *= static_cast<float>(i) / static_cast<float>(fade);
        if (size - 1 - i < fade) g *= static_cast<float>(size - 1 - i) / static_cast<float>(fade);
        const float v = std::clamp(mix[i] * g, -kFullScale, kFullScale);
        samples[i] = static_cast<int16_t>(RoundSample(v));
    }
    return samples;
}

ClipRef Synthesize(const std::string& name, const ClipDef& def, int sampleRate) {
    auto clip = std::make_shared<platform::AudioClip>(name, Render(def, sampleRate), sampleRate);
    clip->seamlessLoop = def.loop;
    return clip;
}

ClipRef SynthesizeOnDemand(std::string name, ClipDef def, int sampleRate) {
    // The frame count and loop flag must be read before def is moved into the closure, which then
    // owns the definition until the samples are needed.
    const size_t frames = FrameCount(def, sampleRate);
    const bool loop = def.loop;
    auto clip = std::make_shared<platform::AudioClip>(
        std::move(name), frames, [def = std::move(def), sampleRate] { return Render(def, sampleRate); }, sampleRate);
    clip->seamlessLoop = loop;
    return clip;
}

}  // namespace snackline
