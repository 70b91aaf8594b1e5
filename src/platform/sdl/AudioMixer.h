// Sound output on an SDL audio device, mixed by the game itself: one channel per audio source (allocated as
// sources appear), each playing a clip's own mono samples in place (a clip at another rate is resampled
// once and kept while it lives), at the source's volume times the master volume. The device gets the mix
// in stereo, both sides alike. Mixing here rather than through a mixer library keeps one copy of every
// clip in memory (a stereo chunk beside the clip doubled the music loops) and loads no decoder libraries.
// When the device cannot open, every call does nothing and the game runs silent.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"

namespace platform {

class World;

class AudioMixer {
public:
    static constexpr int kMaxVolume = 128;  // a channel's full volume

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    // Opens the device at 44100 Hz stereo 16-bit; false with the reason (the mixer then stays silent).
    bool Open(std::string* error);
    bool isOpen() const { return open_; }

    // Makes the clip's samples now, so that its first Play does not have to.
    void Prepare(const ClipRef& clip);
    void Play(AudioSource& source);
    void Stop(AudioSource& source);
    void VolumeChanged(AudioSource& source);
    // Once a frame: follows the master volume and mutes, and frees channels of sources that are gone.
    void Update(World& world);
    // Focus loss pauses everything; sounds started meanwhile wait too.
    void SetPaused(bool paused);
    int channelCount() const { return static_cast<int>(channels_.size()); }

    // What the device callback reads for a channel; changed only with the device locked.
    struct Channel {
        ClipRef clip;  // keeps the samples alive while the channel may play them
        const int16_t* samples = nullptr;
        size_t frames = 0, pos = 0;
        bool loop = false;
        bool playing = false;
        int volume = kMaxVolume;
    };
    // Mixes the next `frames` frames of the playing channels into interleaved stereo (both sides alike),
    // each at its volume, clamped to 16 bits once summed; moves every channel on, wrapping a loop round
    // and stopping one at its clip's end. `sum` is scratch space.
    static void MixChannels(std::vector<Channel>& channels, int16_t* stereo, size_t frames, std::vector<int32_t>& sum);

private:
    struct Voice {
        LifeRef life;  // of the source: its address may be reused after it goes
        AudioSource* source;
        int channel;
        int volume;
    };
    // The samples at the device's rate: the clip's own, or a resampled copy.
    struct Prepared {
        ClipRef clip;  // keeps the clip (and so its address) alive while cached
        std::vector<int16_t> resampled;
        const int16_t* samples = nullptr;
        size_t frames = 0;
    };
    Voice& VoiceOf(AudioSource& source);
    const Prepared* PreparedOf(const ClipRef& clip);
    int VolumeOf(const AudioSource& source) const;
    void SetChannelVolume(int channel, int volume);
    void Halt(int channel);
    static void Mix(void* self, uint8_t* stream, int bytes);

    bool open_ = false;
    bool paused_ = false;
    uint32_t device_ = 0;
    float master_ = 1.0f;
    std::unordered_map<const AudioSource*, Voice> voices_;
    std::vector<int> freeChannels_;
    std::vector<Channel> channels_;
    std::vector<int32_t> sum_;  // the callback's mixing buffer
    std::unordered_map<const AudioClip*, Prepared> prepared_;
    uint64_t frame_ = 0;
};

}  // namespace platform
