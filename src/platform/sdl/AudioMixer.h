// Sound output through SDL2_mixer: one mixer channel per audio source (allocated as sources appear),
// a stereo chunk per clip (made, and the clip synthesised, when the clip is prepared or first played;
// cached while the clip lives), the source's volume times the master volume.
// When the device cannot open, every call does nothing and the game runs silent.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace platform {

class World;

class AudioMixer {
public:
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    // Opens the device at 44100 Hz stereo 16-bit; false with the reason (the mixer then stays silent).
    bool Open(std::string* error);
    bool isOpen() const { return open_; }

    // Makes the clip's chunk now, so that its first Play does not have to.
    void Prepare(const ClipRef& clip);
    void Play(AudioSource& source);
    void Stop(AudioSource& source);
    void VolumeChanged(AudioSource& source);
    // Once a frame: follows the master volume and mutes, and frees channels of sources that are gone.
    void Update(World& world);
    // Focus loss pauses everything; sounds started meanwhile wait too.
    void SetPaused(bool paused);
    int channelCount() const { return channelCount_; }

private:
    struct Voice {
        LifeRef life;  // of the source: its address may be reused after it goes
        AudioSource* source;
        int channel;
        int volume;
    };
    struct Chunk {
        ClipRef clip;  // keeps the clip (and so its address) alive while cached
        std::vector<int16_t> stereo;
        Mix_Chunk* chunk;
    };
    Voice& VoiceOf(AudioSource& source);
    Mix_Chunk* ChunkOf(const ClipRef& clip);
    int VolumeOf(const AudioSource& source) const;

    bool open_ = false;
    bool paused_ = false;
    float master_ = 1.0f;
    int channelCount_ = 0;
    std::unordered_map<const AudioSource*, Voice> voices_;
    std::vector<int> freeChannels_;
    std::unordered_map<const AudioClip*, Chunk> chunks_;
    uint64_t frame_ = 0;
};

}  // namespace platform
