// Audio players: play state and timing; the backend does the actual output.
#include "platform/Audio.h"

#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace platform {

// Keeps each player's state by the clock: Play and Stop flip it and tell AudioService, which
// passes the change to the backend, while Update ends or wraps a clip once enough frame time has
// gone by. A clip's samples are either given at construction or made by its recipe on first
// request.
AudioClip::AudioClip(std::string clipName, std::vector<int16_t> samples, int rate)
    : name(std::move(clipName)), sampleRate(rate), frames_(samples.size()), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string clipName, size_t frames, Recipe recipe, int rate)
    : name(std::move(clipName)), sampleRate(rate), frames_(frames), recipe_(std::move(recipe)) {}

const std::vector<int16_t>& AudioClip::samples() const {
    // Once the recipe is null, later calls return the stored samples as they are.
    if (recipe_) {
        samples_ = recipe_();
        samples_.resize(frames_, 0);
        recipe_ = nullptr;  // frees what the recipe held (a clip definition)
    }
    return samples_;
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    time_ = 0.0f;
    world().audio.Started(*this);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    time_ = 0.0f;
    world().audio.Stopped(*this);
}

void AudioSource::Update() {
    if (!playing_) return;
    // Unscaled time, so the play position keeps moving while game time is slowed or stopped.
    time_ += world().time.unscaledDeltaTime;
    if (clip && time_ >= clip->length()) {
        // A looping clip keeps its overshoot: length 1.5 with time 3.2 wraps to 0.2. A clip of
        // length 0 stops even when looping, since subtracting 0 would never end.
        if (loop && clip->length() > 0) {
            while (time_ >= clip->length()) time_ -= clip->length();
        } else {
            playing_ = false;
            world().audio.Stopped(*this);
        }
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioService::Started(AudioSource& s) {
    world_.events.Emit("sound", {{"player", s.gameObject().name}, {"clip", s.clip ? s.clip->name : std::string()}});
    world_.backend().SoundStarted(s);
}

void AudioService::Stopped(AudioSource& s) {
    world_.backend().SoundStopped(s);
}

void AudioService::Prepare(std::span<const ClipRef> clips) {
    for (const ClipRef& clip : clips)
        if (clip) world_.backend().PrepareClip(clip);
}

void AudioService::SetVolumeOfAll(float volume) {
    std::vector<AudioSource*> all;
    for (Scene* scene : {&world_.persistentScene(), &world_.activeScene()})
        for (GameObject* root : scene->roots()) root->GetComponentsInChildren(all);
    for (AudioSource* s : all) {
        s->volume = volume;
        world_.backend().VolumeChanged(*s);
    }
}

}  // namespace platform
