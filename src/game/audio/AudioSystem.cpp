// AudioSystem and VibrationSystem: settings are read from the progress record at every request.
#include "game/audio/AudioSystem.h"

#include "game/save/DataManager.h"

namespace snackline {

// Without a data manager (a bare test scene) everything is on, as for a new player.
bool AudioSystem::MusicOn() const {
    const GameData* d = DataManager::Record();
    return !d || d->music;
}

bool AudioSystem::SoundOn() const {
    const GameData* d = DataManager::Record();
    return !d || d->sound;
}

void AudioSystem::PlayMusic(const platform::ClipRef& clip, bool loop) {
    // A request made with music off is dropped, not remembered: turning music on later starts
    // nothing until the next call. Music already playing is left alone here.
    if (!MusicOn() || !musicSource) return;
    musicSource->loop = loop;
    musicSource->clip = clip;
    // Taken from the ducking state, so music started during a pause begins at 0.3 rather than full
    // volume.
    musicSource->volume = MusicVolume();
    musicSource->Play();
}

void AudioSystem::StopBackgroundMusic() {
    if (!musicSource) return;
    musicSource->Stop();
    musicSource->clip = nullptr;
}

// Mute is left untouched, so a sound started while an ad shows stays silent; loop and volume are
// set afresh each time.
void AudioSystem::PlayOnce(platform::AudioSource* source, const platform::ClipRef& clip) {
    if (!source) return;
    source->loop = false;
    source->volume = 1.0f;
    source->clip = clip;
    source->Play();
}

void AudioSystem::PlaySfxSingle(const platform::ClipRef& clip) {
    if (SoundOn()) PlayOnce(sfxSource, clip);
}
void AudioSystem::PlayVOSingle(const platform::ClipRef& clip) {
    if (SoundOn()) PlayOnce(voSource, clip);
}
void AudioSystem::PlaySoundSingle(const platform::ClipRef& clip) {
    if (SoundOn()) PlayOnce(soundSource, clip);
}
void AudioSystem::PlayUISingle(const platform::ClipRef& clip) {
    if (SoundOn()) PlayOnce(uiSource, clip);
    if (VibrationSystem* v = VibrationSystem::Instance()) v->ButtonClickVibrate();
}

platform::ClipRef AudioSystem::RandomOf(const std::vector<platform::ClipRef>& clips) {
    if (clips.empty()) return nullptr;
    return clips[world().device.RandomRange(0, static_cast<int>(clips.size()))];
}

void AudioSystem::SetAdShowing(bool showing) {
    // A non-empty list means an ad is showing, so a repeated call does nothing. Without this, a
    // second "true" would record the players' ad-time mute as their earlier state, and they would
    // stay silent after the ad.
    if (showing == !mutedBeforeAd_.empty()) return;
    if (!showing) {
        for (auto [source, muted] : mutedBeforeAd_) source->mute = muted;
        mutedBeforeAd_.clear();
        return;
    }
    for (platform::AudioSource* source : {musicSource, sfxSource, voSource, soundSource, uiSource})
        if (source) {
            // The old mute must be recorded before it is overwritten on the next line.
            mutedBeforeAd_.emplace_back(source, source->mute);
            source->mute = true;
        }
}

void AudioSystem::SetMusicDucked(bool ducked) {
    musicDucked_ = ducked;
    if (!musicSource) return;
    musicSource->volume = MusicVolume();
    // The music may already be sounding, so the backend is told of the new volume; PlayMusic
    // instead sets it before Play.
    world().backend().VolumeChanged(*musicSource);
}

void VibrationSystem::Fire(platform::HapticPreset preset) {
    const GameData* d = DataManager::Record();
    // Without a progress record vibration counts as on, like music and sound.
    if (d && !d->vibration) return;
    world().device.Haptic(preset);
}

void VibrationSystem::ButtonClickVibrate() {
    Fire(platform::HapticPreset::SoftImpact);
}
void VibrationSystem::CrossingVibrate() {
    Fire(platform::HapticPreset::LightImpact);
}
void VibrationSystem::HurdleVibrate() {
    Fire(platform::HapticPreset::MediumImpact);
}
void VibrationSystem::PickVibrate() {
    Fire(platform::HapticPreset::LightImpact);
}

}  // namespace snackline
