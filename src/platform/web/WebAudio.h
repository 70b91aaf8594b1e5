// Sound output in the browser through Emscripten's OpenAL (Web Audio underneath): one OpenAL source
// per audio source, a buffer per clip (mono at the clip's rate; Web Audio resamples). Browsers let a
// page make sound only after a user gesture, so the device opens on the first touch, click or key;
// until then every call does nothing, and looping players (the music) that still play then start.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"

namespace platform {

class World;

class WebAudio {
public:
    WebAudio() = default;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;
    ~WebAudio();

    // Opens the device and context; call from inside a user gesture's event handler. False when there is
    // no audio (the game then stays silent).
    bool Open();
    bool isOpen() const { return context_ != nullptr; }

    void Prepare(const ClipRef& clip);
    void Play(AudioSource& source);
    void Stop(AudioSource& source);
    void VolumeChanged(AudioSource& source);
    // Once a frame: the master volume, players that went, clips nobody holds.
    void Update(World& world);
    // A hidden or unfocused page pauses every sound, and suspends the audio context; sounds started
    // meanwhile wait too.
    void SetPaused(bool paused);

private:
    struct Voice {
        LifeRef life;  // of the player: its address may be reused after it goes
        AudioSource* source;
        unsigned id;  // OpenAL source
    };
    Voice& VoiceOf(AudioSource& source);
    unsigned BufferOf(const ClipRef& clip);
    float GainOf(const AudioSource& source) const;
    void Start(AudioSource& source);

    void* device_ = nullptr;
    void* context_ = nullptr;
    bool paused_ = false;
    float master_ = 1.0f;
    std::unordered_map<const AudioSource*, Voice> voices_;
    std::unordered_map<const AudioClip*, std::pair<ClipRef, unsigned>> buffers_;
    std::vector<std::pair<LifeRef, AudioSource*>> waiting_;  // looping players started before the device
    uint64_t frame_ = 0;
};

}  // namespace platform
