// Music and sound effects on five players, honouring the player's music and sound settings at the
// moment of each request. Long-lived services, built once at start-up with their players.
#pragma once

#include <utility>
#include <vector>

#include "game/core/Singleton.h"
#include "platform/Audio.h"

namespace snackline {

class AudioSystem : public StaticInstance<AudioSystem> {
public:
    // The players are children of this component's object, built with it: they go (and persist) with it.
    platform::AudioSource* musicSource = nullptr;
    platform::AudioSource* sfxSource = nullptr;
    platform::AudioSource* voSource = nullptr;
    platform::AudioSource* soundSource = nullptr;
    platform::AudioSource* uiSource = nullptr;

    // The clips, each filled from its row of the clip table (SoundBank.h).
    platform::ClipRef titleClip, gamePlayClip, winClip, itemPickupClip, punchClip, pierceClip, cutClip, fryClip,
        propClip, ingredientsClip, soldClip, fellDownClip, coinClip, milkClip, coffeeClip, creamClip, cupChangeClip,
        steamClip, cupCoverClip, newPizzaClip, swipeClip, winStackClip, fellClip;
    std::vector<platform::ClipRef> sauceClips;
    std::vector<platform::ClipRef> hurdleHitClip;
    platform::ClipRef buttonClick, moneyMeterTileClip;

    // With music on: (re)starts clip from its beginning on the music player.
    void PlayMusic(const platform::ClipRef& clip, bool loop);
    void StopBackgroundMusic();
    // With sound on: plays clip once on the named player, replacing what it played.
    void PlaySfxSingle(const platform::ClipRef& clip);
    void PlayVOSingle(const platform::ClipRef& clip);
    void PlaySoundSingle(const platform::ClipRef& clip);
    // UI sound (with sound on), then always the button haptic.
    void PlayUISingle(const platform::ClipRef& clip);
    // One clip of the list, chosen uniformly (nothing for an empty list).
    platform::ClipRef RandomOf(const std::vector<platform::ClipRef>& clips);
    // While a full-screen ad shows every player is muted (what starts meanwhile too); afterwards each
    // player is as it was before, volume and mute alike.
    void SetAdShowing(bool showing);
    // A paused game keeps its music playing, softer (this volume), until the pause ends.
    void SetMusicDucked(bool ducked);
    static constexpr float kDuckedMusicVolume = 0.3f;

private:
    std::vector<std::pair<platform::AudioSource*, bool>> mutedBeforeAd_;  // filled while an ad shows
    bool musicDucked_ = false;
    float MusicVolume() const { return musicDucked_ ? kDuckedMusicVolume : 1.0f; }
    bool MusicOn() const;
    bool SoundOn() const;
    static void PlayOnce(platform::AudioSource* source, const platform::ClipRef& clip);
};

// Haptic cues; each does nothing with vibration off.
class VibrationSystem : public StaticInstance<VibrationSystem> {
public:
    void ButtonClickVibrate();
    void CrossingVibrate();
    void HurdleVibrate();
    void PickVibrate();

private:
    void Fire(platform::HapticPreset preset);
};

}  // namespace snackline
