// The game's own mixer on an SDL audio device. Clips are mono at their own rate; a clip at the device's
// rate is played from its samples as they are, one at another rate is resampled linearly once.
#include "platform/sdl/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/World.h"

namespace platform {

namespace {
// Two threads share this mixer: the game calls Play, Stop and Update, while SDL's audio callback
// runs Mix. Play gets samples at the device's rate from the clip cache, finds the source's channel
// and fills it in; Mix then reads only the channels and its scratch buffer. Once the device runs,
// the game side changes channels under the device lock, while voices, free channels and cached
// clips are left to the game side alone. Update takes back the channels of sources that have gone
// and drops unused clips.
constexpr int kRate = 44100;
constexpr int kInitialChannels = 16;
constexpr int kBufferFrames = 1024;

// Holds the device's lock for a scope: the callback does not run meanwhile.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};
}  // namespace

AudioMixer::~AudioMixer() {
    // A failed Open has already shut its subsystem down, so there is nothing to undo here.
    if (!open_) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback; none comes after
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &AudioMixer::Mix;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
    if (device_ == 0) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused, so these vectors can be filled without the lock; the callback
    // first runs after the unpause below.
    sum_.resize(static_cast<size_t>(kBufferFrames));
    channels_.resize(kInitialChannels);
    // Pushed from high to low because channels are taken from the back: channel 0 goes out first.
    for (int c = kInitialChannels - 1; c >= 0; --c) freeChannels_.push_back(c);
    open_ = true;
    SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
    return true;
}

void AudioMixer::Mix(void* self, uint8_t* stream, int bytes) {
    auto& m = *static_cast<AudioMixer*>(self);
    // A stereo frame is two 16-bit samples, so 4096 bytes make 1024 frames.
    const size_t frames = static_cast<size_t>(bytes) / (2 * sizeof(int16_t));
    MixChannels(m.channels_, reinterpret_cast<int16_t*>(stream), frames, m.sum_);
}

void AudioMixer::MixChannels(std::vector<Channel>& channels, int16_t* out, size_t frames, std::vector<int32_t>& sum) {
    if (sum.size() < frames) sum.resize(frames);
    std::fill_n(sum.begin(), frames, 0);
    for (Channel& c : channels) {
        if (!c.playing || !c.samples || c.frames == 0) continue;
        for (size_t i = 0; i < frames; ++i) {
            // Checked before each read, so a clip ending exactly with the buffer stays marked as
            // playing until the next call, which adds nothing and stops it.
            if (c.pos >= c.frames) {
                if (!c.loop) {
                    c.playing = false;
                    break;
                }
                c.pos = 0;
            }
            // Volume is still a factor of up to 128 here; 32 bits hold 512 full-scale channels at
            // full volume.
            sum[i] += c.samples[c.pos++] * c.volume;
        }
    }
    for (size_t i = 0; i < frames; ++i) {
        // Two channels at 30000 and full volume sum to 7680000, which divides to 60000 and is
        // clamped to 32767.
        const int32_t v = std::clamp(sum[i] / kMaxVolume, int32_t{-32768}, int32_t{32767});
        out[i * 2] = out[i * 2 + 1] = static_cast<int16_t>(v);
    }
}

int AudioMixer::VolumeOf(const AudioSource& s) const {
    if (s.mute) return 0;
    // A volume of 0.5 under a master of 0.5 gives 32 of 128.
    return std::clamp(static_cast<int>(std::lround(s.volume * master_ * kMaxVolume)), 0, kMaxVolume);
}

void AudioMixer::SetChannelVolume(int channel, int volume) {
    DeviceLock lock(device_);
    channels_[static_cast<size_t>(channel)].volume = volume;
}

void AudioMixer::Halt(int channel) {
    DeviceLock lock(device_);
    Channel& c = channels_[static_cast<size_t>(channel)];
    c.playing = false;
    c.samples = nullptr;
    c.clip.reset();
}

AudioMixer::Voice& AudioMixer::VoiceOf(AudioSource& source) {
    auto it = voices_.find(&source);
    if (it != voices_.end()) {
        if (!it->second.life.Alive()) it->second.life = source.lifeRef();  // a new source at a freed address
        return it->second;
    }
    if (freeChannels_.empty()) {
        const size_t had = channels_.size();
        {
            DeviceLock lock(device_);
            // Growing may move the array the callback walks through, hence the lock. Going from 16
            // to 32 then frees 16 to 31, with 16 handed out first.
            channels_.resize(had * 2);
        }
        for (size_t c = channels_.size(); c-- > had;) freeChannels_.push_back(static_cast<int>(c));
    }
    const int channel = freeChannels_.back();
    freeChannels_.pop_back();
    // The volume -1 matches no result of VolumeOf, so it reads as not yet set. References to map
    // elements survive later insertions.
    return voices_.emplace(&source, Voice{source.lifeRef(), &source, channel, -1}).first->second;
}

const AudioMixer::Prepared* AudioMixer::PreparedOf(const ClipRef& clip) {
    auto it = prepared_.find(clip.get());
    if (it != prepared_.end()) return &it->second;
    const std::vector<int16_t>& samples = clip->samples();  // synthesised here on a clip's first use
    Prepared entry{clip, {}, samples.data(), samples.size()};
    // A clip with no valid rate counts as being at the device's rate and is not resampled.
    const int srcRate = clip->sampleRate > 0 ? clip->sampleRate : kRate;
    if (srcRate != kRate && !samples.empty()) {
        const size_t frames = static_cast<size_t>(static_cast<double>(samples.size()) * kRate / srcRate);
        entry.resampled.resize(std::max<size_t>(frames, 1), 0);
        for (size_t i = 0; i < frames; ++i) {
            // From 22050 Hz, 1000 samples become 2000 frames; frame 3 falls at 1.5, halfway
            // between samples 1 and 2. Frame 1999 falls at 999.5, where both indices stop at 999
            // and the last sample repeats.
            const double pos = static_cast<double>(i) * srcRate / kRate;
            const size_t i0 = std::min(static_cast<size_t>(pos), samples.size() - 1);
            const size_t i1 = std::min(i0 + 1, samples.size() - 1);
            const double f = pos - static_cast<double>(i0);
            entry.resampled[i] = static_cast<int16_t>(std::lround(samples[i0] * (1 - f) + samples[i1] * f));
        }
        entry.samples = entry.resampled.data();
        entry.frames = entry.resampled.size();
    }
    // The vector's buffer stays put when the entry moves into the map.
    return &prepared_.emplace(clip.get(), std::move(entry)).first->second;
}

void AudioMixer::Prepare(const ClipRef& clip) {
    if (open_ && clip && clip->frames() > 0) PreparedOf(clip);
}

void AudioMixer::Play(AudioSource& source) {
    if (!open_ || !source.clip || source.clip->frames() == 0) return;
    const Prepared* p = PreparedOf(source.clip);
    if (!p || !p->samples) return;
    // Found before locking, as is the clip, so that making samples never holds up the callback.
    Voice& v = VoiceOf(source);
    v.volume = VolumeOf(source);
    DeviceLock lock(device_);
    Channel& c = channels_[static_cast<size_t>(v.channel)];
    c.clip = p->clip;
    c.samples = p->samples;
    c.frames = p->frames;
    c.pos = 0;
    c.loop = source.loop;
    c.volume = v.volume;
    c.playing = true;
}

void AudioMixer::Stop(AudioSource& source) {
    if (!open_) return;
    auto it = voices_.find(&source);
    if (it == voices_.end()) return;
    // A clip that ran to its end is left to finish in the mixer: halting it would cut the buffered tail.
    if (source.clip && !source.loop && source.time() >= source.clip->length() - 1e-4f) return;
    // The source keeps its voice and channel for its next Play; only Update gives the channel
    // back.
    Halt(it->second.channel);
}

void AudioMixer::VolumeChanged(AudioSource& source) {
    if (!open_) return;
    auto it = voices_.find(&source);
    if (it == voices_.end()) return;
    it->second.volume = VolumeOf(source);
    SetChannelVolume(it->second.channel, it->second.volume);
}

void AudioMixer::Update(World& world) {
    if (!open_) return;
    master_ = std::clamp(world.audio.masterVolume, 0.0f, 1.0f);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // Tested before the source pointer is used, since that pointer dangles once the source is
        // gone.
        if (!v.life.Alive()) {
            Halt(v.channel);
            freeChannels_.push_back(v.channel);
            it = voices_.erase(it);
            continue;
        }
        const int vol = VolumeOf(*v.source);
        if (vol != v.volume) {
            v.volume = vol;
            SetChannelVolume(v.channel, vol);
        }
        ++it;
    }
    // Clips nobody else holds go once no channel plays them.
    if (++frame_ % 120 != 0) return;
    {
        // Finished channels let go of their clips first, so the count below can drop to one in
        // this same pass.
        DeviceLock lock(device_);
        for (Channel& c : channels_)
            if (!c.playing && c.clip) {
                c.clip.reset();
                c.samples = nullptr;
            }
    }
    // One reference means only the cache holds the clip. A channel's own reference therefore also
    // protects the resampled copy it reads, which lives in this entry.
    std::erase_if(prepared_, [](const auto& entry) { return entry.second.clip.use_count() == 1; });
}

void AudioMixer::SetPaused(bool paused) {
    // A call before the device is open is not remembered.
    if (!open_ || paused == paused_) return;
    paused_ = paused;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace platform
