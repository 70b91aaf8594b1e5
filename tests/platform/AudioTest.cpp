// Audio players: play, replace, end of a clip, looping, stopping when disabled, volume of all players.
#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Runs audio sources in a TestWorld and checks what its backend recorded, the sources' playing
// state and their volume. The helper builds clips of zero samples whose length follows from 44100
// samples per second, so 0.1 seconds gives 4410 samples. Stepping the world then takes a source
// past the end of its clip.
ClipRef Clip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(name, std::vector<int16_t>(static_cast<size_t>(seconds * 44100)));
}

TEST(Audio, PlayersPlayReplaceEndLoopAndStop) {
    TestWorld tw;
    auto* a = tw.world.CreateObject("sfxSource")->AddComponent<AudioSource>();
    auto* music = tw.world.CreateObject("musicSource")->AddComponent<AudioSource>();
    a->clip = Clip("blip", 0.1f);
    a->Play();
    a->clip = Clip("punch", 0.2f);
    a->Play();
    music->clip = Clip("tune", 0.5f);
    music->loop = true;
    music->Play();
    ASSERT_EQ(tw.backend.played.size(), 3u);
    EXPECT_EQ(tw.backend.played[1].clip, "punch");
    EXPECT_EQ(tw.CountEvents("sound"), 3);
    // The 0.2 second "punch" has ended by now, the 0.5 second tune has not.
    tw.StepSeconds(0.3);
    EXPECT_FALSE(a->isPlaying()) << "a one-shot ends with its clip";
    // At 1.3 seconds in all the tune has passed its end twice, so only looping keeps it playing.
    tw.StepSeconds(1.0);
    EXPECT_TRUE(music->isPlaying()) << "a loop goes on";
    music->gameObject().SetActive(false);
    EXPECT_FALSE(music->isPlaying()) << "a hidden player stops";
}

TEST(Audio, SetVolumeOfAllReachesEveryActivePlayer) {
    TestWorld tw;
    std::vector<AudioSource*> players;
    GameObject* root = tw.world.CreateObject("Audio");
    for (int i = 0; i < 3; ++i)
        players.push_back(tw.world.CreateObject("p", &root->transform())->AddComponent<AudioSource>());
    tw.world.audio.SetVolumeOfAll(0.25f);
    for (AudioSource* p : players) EXPECT_FLOAT_EQ(p->volume, 0.25f);
}

}  // namespace
