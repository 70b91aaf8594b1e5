// SDL2_mixer channels for audio sources. Clips are mono at their own rate; chunks are made at the
// device rate in stereo, resampled linearly when the rates differ.
#include "platform/sdl/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/World.h"

namespace platform {

namespace {
constexpr int kRate = 44100;
constexpr int kInitialChannels = 16;
}  // namespace

// Channels are halted before their chunks are freed, and the chunks go before the device closes.
// Without an open device there is nothing to undo, as a failed Open cleans up after itself.
AudioMixer::~AudioMixer() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        if (error) *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channelCount_ = Mix_AllocateChannels(kInitialChannels);
    // Pushed from high to low because VoiceOf takes from the back: with 16 channels, channel 0 is
    // handed out first.
    for (int c = channelCount_ - 1; c >= 0; --c) freeChannels_.push_back(c);
    open_ = true;
    return true;
}

int AudioMixer::VolumeOf(const AudioSource& s) const {
    if (s.mute) return 0;
    // MIX_MAX_VOLUME is 128, so a source at 0.5 under a master of 0.5 gives 32. The clamp also
    // catches source volumes outside 0 to 1.
    return std::clamp(static_cast<int>(std::lround(s.volume * master_ * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// Finds the source's channel or assigns one. The reference stays valid when other voices are
// added, since an unordered_map does not move its elements.
AudioMixer::Voice& AudioMixer::VoiceOf(AudioSource& source) {
    auto it = voices_.find(&source);
    if (it != voices_.end()) {
        if (!it->second.life.Alive()) it->second.life = source.lifeRef();  // a new source at a freed address
        return it->second;
    }
    // Doubling from 16 to 32 adds channels 31 down to 16, so 16 is the next one used. Channels
    // already playing keep their numbers.
    if (freeChannels_.empty()) {
        const int grown = Mix_AllocateChannels(channelCount_ * 2);
        for (int c = grown - 1; c >= channelCount_; --c) freeChannels_.push_back(c);
        channelCount_ = grown;
    }
    const int channel = freeChannels_.back();
    freeChannels_.pop_back();
    // The volume starts at -1, which VolumeOf never returns, so it cannot pass for a level already
    // sent to the mixer.
    return voices_.emplace(&source, Voice{source.lifeRef(), &source, channel, -1}).first->second;
}

// Returns the cached chunk or builds one. A failed build returns null and caches nothing, so the
// next request tries again.
Mix_Chunk* AudioMixer::ChunkOf(const ClipRef& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second.chunk;
    const std::vector<int16_t>& samples = clip->samples();  // synthesised here on a clip's first use
    const int srcRate = clip->sampleRate > 0 ? clip->sampleRate : kRate;
    // The length is scaled to keep the duration: 11025 samples at 22050 Hz become 22050 frames at
    // 44100 Hz.
    const size_t frames =
        srcRate == kRate ? samples.size() : static_cast<size_t>(static_cast<double>(samples.size()) * kRate / srcRate);
    // Holds at least one silent stereo frame, so the buffer is not empty even when the scaled
    // length rounds down to 0.
    Chunk entry{clip, std::vector<int16_t>(std::max<size_t>(frames, 1) * 2, 0), nullptr};
    for (size_t i = 0; i < frames; ++i) {
        int16_t v;
        if (srcRate == kRate) {
            v = samples[i];
        } else {
            // At 22050 Hz, output frame 3 falls at position 1.5, halfway between samples 1 and 2.
            // The upper index is capped because the last positions can lie beyond the final
            // sample.
            const double pos = static_cast<double>(i) * srcRate / kRate;
            const size_t i0 = static_cast<size_t>(pos);
            const size_t i1 = std::min(i0 + 1, samples.size() - 1);
            const double f = pos - i0;
            v = static_cast<int16_t>(std::lround(samples[i0] * (1 - f) + samples[i1] * f));
        }
        entry.stereo[i * 2] = entry.stereo[i * 2 + 1] = v;
    }
    // SDL_mixer does not copy these bytes: the chunk points into entry.stereo, which has to live,
    // unresized, as long as the chunk.
    entry.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry.stereo.data()),
                                    static_cast<Uint32>(entry.stereo.size() * sizeof(int16_t)));
    if (!entry.chunk) return nullptr;
    // The vector's buffer stays put when the entry moves into the map.
    return chunks_.emplace(clip.get(), std::move(entry)).first->second.chunk;
}

void AudioMixer::Prepare(const ClipRef& clip) {
    if (open_ && clip && clip->frames() > 0) ChunkOf(clip);
}

// A source has a single channel, so playing it again replaces the sound it was still making. The
// volume is set first, so that the sound does not begin at the channel's old level.
void AudioMixer::Play(AudioSource& source) {
    if (!open_ || !source.clip || source.clip->frames() == 0) return;
    Mix_Chunk* chunk = ChunkOf(source.clip);
    if (!chunk) return;
    Voice& v = VoiceOf(source);
    v.volume = VolumeOf(source);
    Mix_Volume(v.channel, v.volume);
    Mix_PlayChannel(v.channel, chunk, source.loop ? -1 : 0);
    // Mix_Pause(-1) in SetPaused reached only the channels playing then, so one started later is
    // paused by itself.
    if (paused_) Mix_Pause(v.channel);
}

void AudioMixer::Stop(AudioSource& source) {
    if (!open_) return;
    auto it = voices_.find(&source);
    if (it == voices_.end()) return;
    // A clip that ran to its end is left to finish in the mixer: halting it would cut the buffered tail.
    if (source.clip && !source.loop && source.time() >= source.clip->length() - 1e-4f) return;
    // The voice keeps its channel for the next Play; only Update gives channels back, once the
    // source is gone.
    Mix_HaltChannel(it->second.channel);
}

void AudioMixer::VolumeChanged(AudioSource& source) {
    if (!open_) return;
    auto it = voices_.find(&source);
    if (it == voices_.end()) return;
    it->second.volume = VolumeOf(source);
    Mix_Volume(it->second.channel, it->second.volume);
}

void AudioMixer::Update(World& world) {
    if (!open_) return;
    master_ = std::clamp(world.audio.masterVolume, 0.0f, 1.0f);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // This has to come before VolumeOf below, which reads through v.source, a dangling pointer
        // once the source is gone.
        if (!v.life.Alive()) {
            Mix_HaltChannel(v.channel);
            freeChannels_.push_back(v.channel);
            it = voices_.erase(it);
            continue;
        }
        const int vol = VolumeOf(*v.source);
        if (vol != v.volume) {
            v.volume = vol;
            Mix_Volume(v.channel, vol);
        }
        ++it;
    }
    // Clips nobody else holds go once no channel plays them.
    if (++frame_ % 120 != 0) return;
    // Runs on every 120th call. A use count of 1 means that the cache holds the last reference,
    // and only then are the channels searched.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool playing = false;
        if (it->second.clip.use_count() == 1)
            for (int c = 0; c < channelCount_ && !playing; ++c)
                playing = Mix_Playing(c) && Mix_GetChunk(c) == it->second.chunk;
        if (it->second.clip.use_count() == 1 && !playing) {
            Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioMixer::SetPaused(bool paused) {
    // A repeated call with the same state is dropped.
    if (!open_ || paused == paused_) return;
    paused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace platform
