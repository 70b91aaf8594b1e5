// What a long run records for reading back (sounds, haptics, log lines, links) keeps only the latest
// entries, in order, and counts them all.
#include <gtest/gtest.h>

#include <string>

#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Pushes the same large number of entries through the sound, haptic, log and link records and
// checks that their sizes stay bounded while their totals do not. Haptics and links are recorded
// twice, by the backend and by the device, and both copies must agree. A second test clears one
// record between two entries to separate what is kept from what is counted.
constexpr int kMany = 20000;  // far more than any record keeps

TEST(Records, ALongRunKeepsTheLatestEntriesAndCountsThemAll) {
    TestWorld tw;
    tw.world.events.Capture(false);
    auto* player = tw.world.CreateObject("sfxSource")->AddComponent<AudioSource>();
    auto clip = std::make_shared<AudioClip>("", std::vector<int16_t>(441));
    player->clip = clip;
    for (int i = 0; i < kMany; ++i) {
        // One clip object is renamed on every pass, so a played entry has to hold the name as it
        // was at Play(). An entry that looked the name up later would show clip19999 for the last
        // two alike.
        clip->name = "clip" + std::to_string(i);
        player->Play();
        tw.world.device.Haptic(i % 2 ? HapticPreset::LightImpact : HapticPreset::SoftImpact);
        tw.world.log.Info("line " + std::to_string(i));
        tw.world.device.OpenURL("https://example.org/" + std::to_string(i));
    }
    const auto& played = tw.backend.played;
    EXPECT_EQ(played.total(), static_cast<uint64_t>(kMany));
    EXPECT_LT(played.size(), 5000u);
    EXPECT_EQ(played.back().clip, "clip" + std::to_string(kMany - 1));
    EXPECT_EQ(played[played.size() - 2].clip, "clip" + std::to_string(kMany - 2)) << "oldest first";

    const RecentList<HapticPreset>* hapticRecords[] = {&tw.backend.haptics, &tw.world.device.haptics()};
    for (const auto* haptics : hapticRecords) {
        EXPECT_EQ(haptics->total(), static_cast<uint64_t>(kMany));
        EXPECT_LT(haptics->size(), 5000u);
        // The last index, 19999, is odd, so the newest entry is the light one.
        EXPECT_EQ(haptics->back(), HapticPreset::LightImpact);
    }
    const RecentList<std::string>* urlRecords[] = {&tw.backend.urls, &tw.world.device.openedUrls()};
    for (const auto* urls : urlRecords) {
        EXPECT_EQ(urls->total(), static_cast<uint64_t>(kMany));
        EXPECT_LT(urls->size(), 5000u);
        EXPECT_EQ(urls->back(), "https://example.org/" + std::to_string(kMany - 1));
    }

    EXPECT_EQ(tw.world.log.lines().total(), static_cast<uint64_t>(kMany));
    EXPECT_LT(tw.world.log.lines().size(), 5000u);
    EXPECT_TRUE(tw.LogContains("line " + std::to_string(kMany - 1)));
    // No later number starts with 0, so a newer line cannot match this text by accident.
    EXPECT_FALSE(tw.LogContains("line 0")) << "the oldest lines are gone";
}

TEST(Records, ClearingForgetsTheKeptEntriesButNotTheCount) {
    TestWorld tw;
    tw.world.device.Haptic(HapticPreset::SoftImpact);
    tw.backend.haptics.clear();
    EXPECT_TRUE(tw.backend.haptics.empty());
    tw.world.device.Haptic(HapticPreset::MediumImpact);
    ASSERT_EQ(tw.backend.haptics.size(), 1u);
    EXPECT_EQ(tw.backend.haptics[0], HapticPreset::MediumImpact);
    // One entry from before the clear and one after it: the size is 1, the total 2.
    EXPECT_EQ(tw.backend.haptics.total(), 2u);
}

}  // namespace
