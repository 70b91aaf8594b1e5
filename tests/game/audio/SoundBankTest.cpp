// The sound bank and the synthesiser under it. Bank: every clip field filled and named after it,
// clips distinct, levels audible but not clipped, one-shots short, music long and seamless, builds
// repeatable. Synthesiser: pitch and sweeps, end fades, loop wrap-round, low-pass, note lists.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/audio/ClipSynth.h"
#include "game/audio/SoundBank.h"
#include "support/TestWorld.h"

namespace snackline {
namespace {

using Samples = std::vector<int16_t>;

// Turns seconds into sample indexes throughout, so 0.1 s is sample 4410, and is the rate expected
// of a clip that is given none.
constexpr int kRate = 44100;

// One bank serves every test of the suite. Its clips render on first use and keep their samples,
// so whether a clip already holds samples here depends on which tests ran before; a test that
// cares about that must build its own bank.
class SoundBankTest : public testing::Test {
protected:
    static void SetUpTestSuite() { bank_ = new SoundBank(BuildSoundBank()); }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    static const SoundBank& Bank() { return *bank_; }
    static bool IsMusic(const ClipRef& clip) { return clip->name == "titleClip" || clip->name == "gamePlayClip"; }

private:
    static inline SoundBank* bank_ = nullptr;
};

// Folds in one whole 16-bit sample per round, not one byte. The cast to uint16_t stops a negative
// sample from being sign-extended: -1 changes the low 16 bits only, not all 64. The product wraps
// modulo 2^64, which is well defined for unsigned types.
uint64_t Fnv1a(const Samples& samples) {
    uint64_t hash = 1469598103934665603ull;
    for (int16_t s : samples) {
        hash = (hash ^ static_cast<uint16_t>(s)) * 1099511628211ull;
    }
    return hash;
}

// The audio service as the start-up step fills it from the bank: every field holds a clip named after it.
TEST_F(SoundBankTest, EveryClipFieldHoldsAClipNamedAfterIt) {
    testing_support::TestWorld tw;
    AudioSystem* audio = tw.world.CreateObject("AudioSystem")->AddComponent<AudioSystem>();
    Bank().FillAudio(*audio);
    // Pointers to members tie each field to the name its clip must carry, so two fields filled the
    // wrong way round fail by name. A clip added to the bank needs a row here too, or the count at
    // the end no longer agrees.
    const std::vector<std::pair<ClipRef AudioSystem::*, std::string>> fields = {
        {&AudioSystem::titleClip, "titleClip"},
        {&AudioSystem::gamePlayClip, "gamePlayClip"},
        {&AudioSystem::winClip, "winClip"},
        {&AudioSystem::itemPickupClip, "itemPickupClip"},
        {&AudioSystem::punchClip, "punchClip"},
        {&AudioSystem::pierceClip, "pierceClip"},
        {&AudioSystem::cutClip, "cutClip"},
        {&AudioSystem::fryClip, "fryClip"},
        {&AudioSystem::propClip, "propClip"},
        {&AudioSystem::ingredientsClip, "ingredientsClip"},
        {&AudioSystem::soldClip, "soldClip"},
        {&AudioSystem::fellDownClip, "fellDownClip"},
        {&AudioSystem::coinClip, "coinClip"},
        {&AudioSystem::milkClip, "milkClip"},
        {&AudioSystem::coffeeClip, "coffeeClip"},
        {&AudioSystem::creamClip, "creamClip"},
        {&AudioSystem::cupChangeClip, "cupChangeClip"},
        {&AudioSystem::steamClip, "steamClip"},
        {&AudioSystem::cupCoverClip, "cupCoverClip"},
        {&AudioSystem::newPizzaClip, "newPizzaClip"},
        {&AudioSystem::swipeClip, "swipeClip"},
        {&AudioSystem::winStackClip, "winStackClip"},
        {&AudioSystem::fellClip, "fellClip"},
        {&AudioSystem::buttonClick, "buttonClick"},
        {&AudioSystem::moneyMeterTileClip, "moneyMeterTileClip"},
    };
    for (const auto& [field, name] : fields) {
        const ClipRef& clip = audio->*field;
        // Stops the test at an empty field, because the checks below dereference the clip.
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, kRate) << name;
        EXPECT_FALSE(clip->samples().empty()) << name;
    }
    const std::vector<std::pair<std::vector<ClipRef> AudioSystem::*, std::string>> lists = {
        {&AudioSystem::sauceClips, "sauceClip"}, {&AudioSystem::hurdleHitClip, "hurdleHitClip"}};
    for (const auto& [list, stem] : lists) {
        const std::vector<ClipRef>& clips = audio->*list;
        ASSERT_EQ(clips.size(), 3u) << stem;
        for (size_t i = 0; i < clips.size(); ++i) {
            ASSERT_TRUE(clips[i]) << stem << i + 1;
            // Variants are numbered from 1 while the list counts from 0: sauceClips[0] is
            // sauceClip1.
            EXPECT_EQ(clips[i]->name, stem + std::to_string(i + 1));
            EXPECT_FALSE(clips[i]->samples().empty()) << stem << i + 1;
        }
    }
    // The 25 single fields and two lists of three make 31, so a bank clip that no field takes
    // shows up here.
    EXPECT_EQ(Bank().All().size(), fields.size() + 6);
}

TEST_F(SoundBankTest, EveryClipSoundsDifferent) {
    // Length and hash together stand for a clip, which saves keeping its samples; insert reports
    // false when an equal pair is already in the set.
    std::set<std::pair<size_t, uint64_t>> fingerprints;
    for (const ClipRef& clip : Bank().All()) {
        EXPECT_TRUE(fingerprints.insert({clip->samples().size(), Fnv1a(clip->samples())}).second)
            << clip->name << " has the same samples as an earlier clip";
    }
}

TEST_F(SoundBankTest, LevelsAreAudibleAndNotClippedFlat) {
    for (const ClipRef& clip : Bank().All()) {
        int peak = 0;
        size_t atLimit = 0;
        for (int16_t s : clip->samples()) {
            // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            if (s >= 32767 || s <= -32767) ++atLimit;
        }
        // Integer arithmetic puts the floor at 9830, three tenths of full scale.
        EXPECT_GE(peak, 32767 * 3 / 10) << clip->name << " is too quiet";
        // One sample in a thousand may touch the limit: 44 in a clip of 44100, and none in a clip
        // shorter than 1000 samples.
        EXPECT_LE(atLimit, clip->samples().size() / 1000) << clip->name << " clips";
    }
}

TEST_F(SoundBankTest, OneShotsAreShortAndMusicLoopsLong) {
    for (const ClipRef& clip : Bank().All()) {
        if (IsMusic(clip)) {
            EXPECT_GE(clip->length(), 8.0f) << clip->name;
            EXPECT_LE(clip->length(), 16.5f) << clip->name;
        } else {
            EXPECT_LT(clip->length(), 2.0f) << clip->name;
        }
    }
    // Faster and busier play music while running than on the title screen.
    EXPECT_LT(Bank().Find("gamePlayClip")->length(), Bank().Find("titleClip")->length());
}

TEST_F(SoundBankTest, MusicLoopsJoinWithoutAJump) {
    for (const ClipRef& clip : {Bank().Find("titleClip"), Bank().Find("gamePlayClip")}) {
        const Samples& s = clip->samples();
        // When the clip loops, the first sample follows the last, so their difference is the step
        // heard at the seam. 1000 is about 3% of full scale.
        EXPECT_LE(std::abs(s.back() - s.front()), 1000) << clip->name;
    }
}

TEST_F(SoundBankTest, RebuildingGivesTheSameSamples) {
    const std::vector<ClipRef> first = Bank().All();
    // Copied into a vector of its own, because the bank it comes from is a temporary that is gone
    // after this statement.
    const std::vector<ClipRef> second = BuildSoundBank().All();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Compares the handles, not the sound. If both builds shared a clip, the next check would
        // compare it with itself and prove nothing.
        EXPECT_NE(first[i], second[i]) << "a fresh build makes fresh clips";
        EXPECT_TRUE(first[i]->samples() == second[i]->samples()) << first[i]->name;
    }
}

// A fresh bank makes no samples: each clip knows its name, rate, length and loop from its definition
// alone, and the samples it renders when first asked are those an eager synthesis of that row gives.
TEST(SoundBankOnDemandTest, ClipsAreKnownWithoutSamplesAndRenderAsEagerSynthesisDoes) {
    // A bank of its own rather than the suite's, whose clips may already have been rendered by
    // another test.
    const SoundBank bank = BuildSoundBank();
    size_t row = 0;
    for (const ClipSlot& slot : ClipSlots()) {
        // The row runs on across slots, so this also fixes the bank's order: slot by slot, and
        // within a slot by variant from 1.
        for (int v = 1; v <= slot.variants; ++v, ++row) {
            ASSERT_LT(row, bank.All().size());
            const ClipRef& lazy = bank.All()[row];
            const ClipDef def = slot.Define(v);
            const ClipRef eager = Synthesize(slot.ClipName(v), def);
            EXPECT_EQ(lazy->name, eager->name);
            EXPECT_EQ(lazy->sampleRate, eager->sampleRate) << lazy->name;
            EXPECT_EQ(lazy->frames(), eager->samples().size()) << lazy->name;
            EXPECT_EQ(lazy->length(), eager->length()) << lazy->name;
            EXPECT_EQ(lazy->seamlessLoop, def.loop) << lazy->name;
            // Must stay after the checks of name, rate, frames, length and loop and before the
            // first call of samples(): it shows that none of those questions made the clip render.
            EXPECT_FALSE(lazy->hasSamples()) << lazy->name << " was synthesised before anyone asked";
            EXPECT_TRUE(lazy->samples() == eager->samples()) << lazy->name;
            EXPECT_TRUE(lazy->hasSamples()) << lazy->name;
        }
    }
    // The loop only proves that every defined variant has a clip; this proves the bank holds no
    // more than those.
    EXPECT_EQ(row, bank.All().size());
    EXPECT_TRUE(bank.Find("titleClip")->seamlessLoop);
    EXPECT_FALSE(bank.Find("coinClip")->seamlessLoop);
}

// A clip's recipe runs once, and whatever it returns, the clip holds exactly the frames it announced.
TEST(AudioClipTest, ARecipeRunsOnceAndItsSamplesMatchTheAnnouncedLength) {
    // An exact recipe, one that falls short, one that runs over, and one that makes samples for a
    // clip of no frames.
    const struct { size_t announced, made; } cases[] = {{4, 4}, {4, 2}, {2, 5}, {0, 3}};
    for (const auto& c : cases) {
        int runs = 0;
        const platform::AudioClip clip("c", c.announced, [&] {
            ++runs;
            return Samples(c.made, 7);
        });
        EXPECT_FLOAT_EQ(clip.length(), static_cast<float>(c.announced) / kRate);
        // Asking for the length must not run the recipe.
        EXPECT_EQ(runs, 0);
        // A short recipe is padded with silence and a long one cut: 4 announced and 2 made gives 7
        // 7 0 0, while 2 announced and 5 made gives 7 7.
        const Samples expected = [&] {
            Samples e(c.announced, 0);
            std::fill_n(e.begin(), std::min(c.announced, c.made), 7);
            return e;
        }();
        EXPECT_EQ(clip.samples(), expected) << c.announced << " from " << c.made;
        // The second call must come from the kept samples. For the clip of no frames this means an
        // empty result still counts as rendered, so emptiness cannot serve as the sign that the
        // recipe has yet to run.
        EXPECT_EQ(clip.samples(), expected);
        EXPECT_EQ(runs, 1);
    }
}

// Rising zero crossings per second over [from, to) seconds.
float MeasuredPitch(const Samples& s, float from, float to) {
    int crossings = 0;
    // Only the scan is cut at the clip's end; the division below still uses the full window, so a
    // window reaching past the end reads too low.
    const size_t last = std::min(s.size(), static_cast<size_t>(to * kRate));
    // Starts one sample in, so that s[i - 1] exists when the window begins at 0.
    for (size_t i = static_cast<size_t>(from * kRate) + 1; i < last; ++i) {
        // Counts once a cycle, and silence counts nothing. One crossing weighs 1 / (to - from):
        // 1.25 Hz over 0.8 s, but 10 Hz over 0.1 s.
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    }
    return static_cast<float>(crossings) / (to - from);
}

Segment Held(Wave wave, float freq, float duration) {
    return {.wave = wave, .duration = duration, .freq = freq, .env = {0.005f, 0.0f, 1.0f, 0.005f}};
}

TEST(ClipSynthTest, EveryWaveformPlaysAtItsPitch) {
    const struct {
        Wave wave;
        float freq;
    } cases[] = {{Wave::SINE, 441.0f},
                 {Wave::SQUARE, 220.0f},
                 {Wave::TRIANGLE, 1000.0f},
                 {Wave::SAW, 97.0f},
                 {Wave::SINE, 3520.0f}};
    for (const auto& c : cases) {
        const ClipRef clip = Synthesize("tone", {{Held(c.wave, c.freq, 1.0f)}, 0.5f});
        ASSERT_EQ(clip->samples().size(), static_cast<size_t>(kRate));
        // The window keeps clear of both ends of the tone. At 97 Hz it holds 77.6 cycles, so the
        // count is 77 or 78 and the result 96.25 or 97.5, both inside the 0.97 Hz allowed; a much
        // shorter window would fail on counting alone.
        EXPECT_NEAR(MeasuredPitch(clip->samples(), 0.1f, 0.9f), c.freq, c.freq * 0.01f) << static_cast<int>(c.wave);
    }
}

TEST(ClipSynthTest, SweepGlidesExponentiallyToItsEndPitch) {
    Segment sweep = Held(Wave::SINE, 200.0f, 1.0f);
    sweep.freqEnd = 800.0f;
    const ClipRef clip = Synthesize("sweep", {{sweep}, 0.5f});
    for (const float from : {0.05f, 0.45f, 0.85f}) {
        // The pitch at the middle of the 0.1 s window. Halfway through the sweep it is 200 * 4^0.5
        // = 400 Hz, where a linear glide would be at 500, far outside the 8% allowed.
        const float expected = 200.0f * std::pow(4.0f, from + 0.05f);
        EXPECT_NEAR(MeasuredPitch(clip->samples(), from, from + 0.1f), expected, expected * 0.08f) << from;
    }
}

TEST(ClipSynthTest, OneShotsFadeToSilenceAtBothEnds) {
    // A square wave at full level starting and stopping abruptly would click.
    const ClipRef clip = Synthesize(
        "square", {{{.wave = Wave::SQUARE, .duration = 0.2f, .freq = 300.0f, .env = {0.0f, 0.0f, 1.0f, 0.0f}}}});
    const Samples& s = clip->samples();
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
    // The neighbours of the end samples are still quiet, so the fade is a ramp and not just a
    // zeroed first and last sample.
    EXPECT_LT(std::abs(s[1]), 1000);
    EXPECT_LT(std::abs(s[s.size() - 2]), 1000);
    // The middle is at nearly full level, so the fade stays near the ends.
    EXPECT_GT(std::abs(s[s.size() / 2]), 30000);
}

TEST(ClipSynthTest, LoopsWrapSegmentsPastTheEndRoundToTheStart) {
    ClipDef def{{Held(Wave::SINE, 500.0f, 0.2f)}, 0.5f, 0.5f, true};
    // The tone runs from 0.4 s to 0.6 s in a loop of 0.5 s, so its last 0.1 s belongs at the
    // start.
    def.segments[0].start = 0.4f;
    // Copies the samples, since the clip handle is a temporary.
    const Samples s = Synthesize("loop", def)->samples();
    ASSERT_EQ(s.size(), static_cast<size_t>(kRate / 2));
    const auto peakIn = [&](float from, float to) {
        int peak = 0;
        for (size_t i = static_cast<size_t>(from * kRate); i < static_cast<size_t>(to * kRate); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        }
        return peak;
    };
    EXPECT_GT(peakIn(0.0f, 0.09f), 15000) << "the tail wraps to the start";
    // Exactly zero between the two parts; the windows stay 0.01 s away from the tone's edges at
    // 0.1 s and 0.4 s.
    EXPECT_EQ(peakIn(0.11f, 0.39f), 0);
    EXPECT_GT(peakIn(0.41f, 0.5f), 15000);
    // A 500 Hz sine peaking at 16000 moves by up to about 1140 from one sample to the next, so
    // 1500 leaves room for an ordinary step but not for a break in the wave.
    EXPECT_LE(std::abs(s.back() - s.front()), 1500) << "the seam is continuous";
}

TEST(ClipSynthTest, LowPassDarkensNoise) {
    const Segment white{.wave = Wave::NOISE, .duration = 0.5f, .env = {0.0f, 0.0f, 1.0f, 0.0f}};
    Segment dull = white;
    dull.lowPass = 800.0f;
    // Noise has no pitch; its rate of zero crossings serves as a measure of brightness, which
    // falls as the high frequencies are taken out.
    const float whiteRate = MeasuredPitch(Synthesize("white", {{white}, 0.5f})->samples(), 0.0f, 0.5f);
    const float dullRate = MeasuredPitch(Synthesize("dull", {{dull}, 0.5f})->samples(), 0.0f, 0.5f);
    EXPECT_GT(whiteRate, 5000.0f);
    EXPECT_LT(dullRate, whiteRate / 4.0f);
    // Silence would pass the check above with no crossings at all, so this one requires that some
    // noise is left.
    EXPECT_GT(dullRate, 100.0f);
}

TEST(ClipSynthTest, NoteNamesGiveEqualTemperedPitches) {
    const std::pair<const char*, float> cases[] = {{"A4", 440.0f},    {"C4", 261.626f}, {"C#5", 554.365f},
                                                   {"Bb3", 233.082f}, {"A0", 27.5f},    {"G9", 12543.854f}};
    // The tolerance is relative, as pitch is: 0.00275 Hz at A0 but 1.25 Hz at G9.
    for (const auto& [note, freq] : cases) EXPECT_NEAR(NoteFrequency(note), freq, freq * 1e-4f) << note;
    // Each breaks one part of the form, a capital A to G, an optional # or b, and a one-digit
    // octave. The lone dash is a rest in a score, but not a note name.
    for (const char* bad : {"", "A", "H4", "a4", "C#", "Cx4", "A10", "-"}) {
        EXPECT_THROW(NoteFrequency(bad), std::invalid_argument) << bad;
    }
}

TEST(ClipSynthTest, ArrangeRepeatsShortLinesToFillTheLoop) {
    Score score;
    score.bpm = 120.0f;  // half a second a beat
    // A step is half a beat, 0.25 s, and a note sounds for 0.8 of its steps: C4 for 0.2 s, E4 with
    // its two steps for 0.4 s. The rest takes a step and the bar line none, so the line lasts four
    // steps, 1 s.
    score.tracks = {{"C4 - | E4:2", 0.5f, 0.8f, {.wave = Wave::TRIANGLE, .volume = 0.3f}}};
    score.drums = "k... ....";
    score.drumStep = 0.5f;
    score.kit = {{'k', {{.start = 0.01f, .duration = 0.1f, .freq = 100.0f}}}};
    const ClipDef def = Arrange(score);
    EXPECT_TRUE(def.loop);
    // The drums set the length: eight steps of half a beat are 4 beats, 2 s, the space not
    // counting. The 1 s line of notes is therefore played twice.
    EXPECT_FLOAT_EQ(def.length, 2.0f);
    const struct {
        float start, duration, freq;
    } expected[] = {{0.0f, 0.2f, 261.626f},
                    {0.5f, 0.4f, 329.628f},
                    {1.0f, 0.2f, 261.626f},
                    {1.5f, 0.4f, 329.628f},
                    {0.01f, 0.1f, 100.0f}};
    ASSERT_EQ(def.segments.size(), std::size(expected));
    for (size_t i = 0; i < def.segments.size(); ++i) {
        EXPECT_NEAR(def.segments[i].start, expected[i].start, 1e-5f) << i;
        EXPECT_NEAR(def.segments[i].duration, expected[i].duration, 1e-5f) << i;
        EXPECT_NEAR(def.segments[i].freq, expected[i].freq, 0.01f) << i;
    }
    EXPECT_EQ(def.segments[0].wave, Wave::TRIANGLE);
}

TEST(ClipSynthTest, ArrangeRejectsMalformedScores) {
    const std::pair<std::string, std::string> cases[] = {
        {"C4:0", ""}, {"C4:x", ""}, {"C4:2x", ""}, {"Q4", ""}, {"C4", "k.s"}};
    for (const auto& [notes, drums] : cases) {
        Score score;
        score.tracks = {{notes}};
        score.drums = drums;
        score.kit = {{'k', {Segment{}}}};
        EXPECT_THROW(Arrange(score), std::invalid_argument) << notes << " / " << drums;
    }
}

}  // namespace
}  // namespace snackline
