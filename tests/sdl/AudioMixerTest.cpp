// The desktop mixer's arithmetic, without a sound device: what a buffer of the callback holds for a few
// channels, and where each channel is after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/AudioMixer.h"

namespace platform {
namespace {

using Channel = AudioMixer::Channel;

// One row of the table. clips, volumes and loops are read by the same index, so they need equal
// lengths, and expected needs at least frames values; nothing checks this.
struct MixCase {
    std::string name;
    std::vector<std::vector<int16_t>> clips;  // one channel each, all playing
    std::vector<int> volumes;
    std::vector<bool> loops;
    size_t frames;
    std::vector<int16_t> expected;  // one value a frame (both sides alike)
    std::vector<bool> playingAfter;
};

// googletest finds this by argument-dependent lookup, so it must stay in MixCase's namespace;
// without it a failing case prints as raw bytes.
void PrintTo(const MixCase& c, std::ostream* os) {
    *os << c.name;
}

class MixChannelsTest : public ::testing::TestWithParam<MixCase> {};

TEST_P(MixChannelsTest, FillsTheBufferAndMovesEachChannelOn) {
    const MixCase& c = GetParam();
    std::vector<Channel> channels(c.clips.size());
    for (size_t i = 0; i < c.clips.size(); ++i) {
        // The channel only points at the samples; they belong to the test parameter, which
        // outlives the mix.
        channels[i].samples = c.clips[i].data();
        channels[i].frames = c.clips[i].size();
        channels[i].volume = c.volumes[i];
        channels[i].loop = c.loops[i];
        channels[i].playing = true;
    }
    channels.emplace_back();  // an idle channel adds nothing
    // Filled with 7 so that a frame the mixer fails to overwrite shows up, above all where silence
    // is expected.
    std::vector<int16_t> stereo(c.frames * 2, 7);
    std::vector<int32_t> sum;
    AudioMixer::MixChannels(channels, stereo.data(), c.frames, sum);
    for (size_t i = 0; i < c.frames; ++i) {
        EXPECT_EQ(stereo[i * 2], c.expected[i]) << "left, frame " << i;
        EXPECT_EQ(stereo[i * 2 + 1], c.expected[i]) << "right, frame " << i;
    }
    // Stops at playingAfter's length, so the idle channel added last is not compared.
    for (size_t i = 0; i < c.playingAfter.size(); ++i) EXPECT_EQ(channels[i].playing, c.playingAfter[i]) << i;
}

constexpr int kFull = AudioMixer::kMaxVolume;

// Worked rows: 301 at half volume is expected as 150, without the fraction; 30000 + 30000 = 60000
// is held at 32767; seven frames of a looping three-frame clip are two full passes and one sample
// more. The names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Mixer, MixChannelsTest,
    ::testing::Values(
        MixCase{"OneChannelAtFullVolume", {{100, -200, 300}}, {kFull}, {false}, 3, {100, -200, 300}, {true}},
        MixCase{"HalfVolume", {{100, -200, 301}}, {kFull / 2}, {false}, 3, {50, -100, 150}, {true}},
        MixCase{"Muted", {{100, -200}}, {0}, {false}, 2, {0, 0}, {true}},
        MixCase{"TwoChannelsAdd", {{100, 200}, {-50, 50}}, {kFull, kFull}, {false, false}, 2, {50, 250}, {true, true}},
        MixCase{"ASumPastSixteenBitsIsClamped",
                {{30000, -30000}, {30000, -30000}},
                {kFull, kFull},
                {false, false},
                2,
                {32767, -32768},
                {true, true}},
        MixCase{"AClipEndsInTheBufferAndStops", {{5, 6}}, {kFull}, {false}, 4, {5, 6, 0, 0}, {false}},
        MixCase{"ALoopWrapsRound", {{1, 2, 3}}, {kFull}, {true}, 7, {1, 2, 3, 1, 2, 3, 1}, {true}},
        MixCase{"ALoopAndAShortClip", {{1, 2}, {10}}, {kFull, kFull}, {true, false}, 4, {11, 2, 1, 2}, {true, false}}),
    [](const auto& info) { return info.param.name; });

TEST(MixChannels, GoesOnWhereTheLastBufferEnded) {
    const std::vector<int16_t> clip{1, 2, 3, 4, 5};
    std::vector<Channel> channels(1);
    channels[0].samples = clip.data();
    channels[0].frames = clip.size();
    channels[0].playing = true;
    std::vector<int16_t> stereo(4);
    std::vector<int32_t> sum;
    AudioMixer::MixChannels(channels, stereo.data(), 2, sum);
    // Reuses both buffers: if the first call's sums were kept, the left sample would be 1 + 3 = 4
    // instead of 3.
    AudioMixer::MixChannels(channels, stereo.data(), 2, sum);
    EXPECT_EQ(stereo[0], 3);
    EXPECT_EQ(stereo[2], 4);
    // The position counts clip frames, not stereo samples: two calls of two frames give 4.
    EXPECT_EQ(channels[0].pos, 4u);
}

}  // namespace
}  // namespace platform
