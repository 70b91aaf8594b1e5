// Audio players, clips and the listener. Clips hold mono 16-bit samples (synthesised at start-up by
// the game); players play one clip at a time. The backend hears every start and stop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace platform {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;
    float length() const { return samples.empty() ? 0.0f : static_cast<float>(samples.size()) / sampleRate; }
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

private:
    World& world_;
};

}  // namespace platform
