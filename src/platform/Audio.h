// Audio players, clips and the listener. Clips are mono 16-bit (synthesised by the game, on demand);
// players play one clip at a time. The backend hears every start and stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace platform {

// A clip's name, rate, length and loop are known from the start; its samples may come from a recipe
// that runs only when a backend first asks for them, so a run that plays nothing aloud never makes them.
class AudioClip {
public:
    using Recipe = std::function<std::vector<int16_t>()>;

    // A clip holding these samples.
    explicit AudioClip(std::string clipName, std::vector<int16_t> samples = {}, int rate = 44100);
    // A clip of `frames` samples that `recipe` makes on the first call of samples().
    AudioClip(std::string clipName, size_t frames, Recipe recipe, int rate = 44100);

    std::string name;
    int sampleRate = 44100;
    bool seamlessLoop = false;  // made to repeat: its last sample leads straight back to its first

    size_t frames() const { return frames_; }
    float length() const { return frames_ == 0 ? 0.0f : static_cast<float>(frames_) / sampleRate; }
    // Exactly frames() samples (a recipe giving more or fewer is cut or padded with silence). The first
    // call runs the recipe, if the clip has one; main thread only.
    const std::vector<int16_t>& samples() const;
    // False while the recipe has not run.
    bool hasSamples() const { return !recipe_; }

private:
    size_t frames_ = 0;
    mutable Recipe recipe_;
    mutable std::vector<int16_t> samples_;
};
using ClipRef = std::shared_ptr<const AudioClip>;

class AudioSource : public Component {
public:
    ClipRef clip;
    bool loop = false;
    float volume = 1.0f;
    bool mute = false;

    // Starts the clip from its beginning, replacing what this player was playing.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }

    void Update() override;
    void OnDisable() override;

private:
    friend class AudioService;
    bool playing_ = false;
    float time_ = 0.0f;
};

class AudioListener : public Component {};

// Owned by the World: knows every player, forwards starts and stops to the backend.
class AudioService {
public:
    explicit AudioService(World& world) : world_(world) {}
    // Sets the volume of every player that is active now.
    void SetVolumeOfAll(float volume);
    // Global gain applied on top of every player (a paused or unfocused app mutes through this).
    float masterVolume = 1.0f;
    void Started(AudioSource& s);
    void Stopped(AudioSource& s);
    // Clips the game is about to play: a backend that plays sound makes their samples ready now, so
    // that no first start stalls a frame; one that plays nothing leaves them unmade.
    void Prepare(std::span<const ClipRef> clips);

private:
    World& world_;
};

}  // namespace platform
