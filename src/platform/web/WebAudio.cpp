// OpenAL sources and buffers for audio sources and clips.
#include "platform/web/WebAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>

#include "platform/World.h"

namespace platform {

namespace {

// The Web Audio context under Emscripten's OpenAL, kept on the Module once the device opens (so the
// page can see its state), is suspended while the sound is paused: a paused OpenAL source still leaves
// the context mixing silence, a whole audio thread for nothing on a phone.
EM_JS(void, KeepAudioContext, (),
      { Module.snacklineAudioContext = (AL.currentCtx && AL.currentCtx.audioCtx) || null; });
EM_JS(void, SuspendAudioContext, (int suspend), {
    var ctx = Module.snacklineAudioContext;
    if (!ctx || ctx.state == 'closed') return;
    var done = suspend ? ctx.suspend() : ctx.resume();
    if (done && done.catch) done.catch(function(){});
});

}  // namespace

WebAudio::~WebAudio() {
    if (!context_) return;
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source, and both need the context to be current.
    for (auto& [source, v] : voices_) alDeleteSources(1, &v.id);
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.second);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool WebAudio::Open() {
    if (context_) return true;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    device_ = device;
    context_ = context;
    KeepAudioContext();
    if (paused_) SuspendAudioContext(1);
    std::vector<std::pair<LifeRef, AudioSource*>> waiting;
    waiting.swap(waiting_);
    for (auto& [life, source] : waiting)
        if (life.Alive() && source->isPlaying()) Start(*source);
    return true;
}

float WebAudio::GainOf(const AudioSource& s) const {
    return s.mute ? 0.0f : std::clamp(s.volume * master_, 0.0f, 1.0f);
}

// Each player keeps one OpenAL source, reused for every sound it plays. The returned reference
// stays valid when others are added, as an unordered_map does not move its elements.
WebAudio::Voice& WebAudio::VoiceOf(AudioSource& source) {
    auto it = voices_.find(&source);
    if (it != voices_.end()) {
        if (!it->second.life.Alive()) it->second.life = source.lifeRef();  // a new player at a freed address
        return it->second;
    }
    ALuint id = 0;
    alGenSources(1, &id);
    return voices_.emplace(&source, Voice{source.lifeRef(), &source, id}).first->second;
}

// The entry holds a reference to its clip as well as the buffer, so the clip's address, which is
// the key, cannot be reused while the entry exists.
unsigned WebAudio::BufferOf(const ClipRef& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.second;
    const std::vector<int16_t>& samples = clip->samples();  // synthesised here on a clip's first use
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 clip->sampleRate > 0 ? clip->sampleRate : 44100);
    buffers_.emplace(clip.get(), std::make_pair(clip, id));
    return id;
}

// Calling this ahead of time moves the cost of making the samples and the buffer out of the first
// Play.
void WebAudio::Prepare(const ClipRef& clip) {
    if (context_ && clip && clip->frames() > 0) BufferOf(clip);
}

// Needs an open context and a clip, which the callers see to.
void WebAudio::Start(AudioSource& source) {
    const unsigned buffer = BufferOf(source.clip);
    Voice& v = VoiceOf(source);
    // OpenAL does not accept a new buffer on a source that is playing or paused, so the old sound
    // is stopped first.
    alSourceStop(v.id);
    alSourcei(v.id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v.id, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    alSourcef(v.id, AL_GAIN, GainOf(source));
    alSourcePlay(v.id);
    if (paused_) alSourcePause(v.id);  // so that resuming starts it
}

void WebAudio::Play(AudioSource& source) {
    if (!source.clip || source.clip->frames() == 0) return;
    if (!context_) {
        // A short sound asked for before the device opens is dropped, as it would come too late;
        // only loops are remembered.
        if (source.loop) waiting_.emplace_back(source.lifeRef(), &source);
        return;
    }
    Start(source);
}

void WebAudio::Stop(AudioSource& source) {
    if (!context_) return;
    auto it = voices_.find(&source);
    if (it == voices_.end()) return;
    // A clip that ran to its end is left to finish: stopping it would cut the buffered tail.
    if (source.clip && !source.loop && source.time() >= source.clip->length() - 1e-4f) return;
    alSourceStop(it->second.id);
}

void WebAudio::VolumeChanged(AudioSource& source) {
    if (!context_) return;
    auto it = voices_.find(&source);
    if (it != voices_.end()) alSourcef(it->second.id, AL_GAIN, GainOf(source));
}

void WebAudio::Update(World& world) {
    if (!context_) return;
    // The master volume is read first because GainOf uses it for every voice below.
    master_ = std::clamp(world.audio.masterVolume, 0.0f, 1.0f);
    for (auto it = voices_.begin(); it != voices_.end();) {
        // The player pointer of a dead voice must not be followed, so the voice is removed before
        // its gain would be read.
        if (!it->second.life.Alive()) {
            alDeleteSources(1, &it->second.id);
            it = voices_.erase(it);
            continue;
        }
        alSourcef(it->second.id, AL_GAIN, GainOf(*it->second.source));
        ++it;
    }
    // The search for unused clips runs on every 120th call, about every two seconds at 60 frames
    // per second.
    if (++frame_ % 120 != 0) return;
    // Clips nobody else holds go once no source plays them.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // The map itself holds one reference, so only a count above one means that somebody else
        // has the clip.
        bool used = it->second.first.use_count() > 1;
        for (auto& [source, v] : voices_) {
            ALint buffer = 0, state = 0;
            alGetSourcei(v.id, AL_BUFFER, &buffer);
            alGetSourcei(v.id, AL_SOURCE_STATE, &state);
            if (static_cast<unsigned>(buffer) == it->second.second) {
                if (state == AL_PLAYING || state == AL_PAUSED)
                    used = true;
                else
                    alSourcei(v.id, AL_BUFFER, 0);
            }
        }
        if (used) {
            ++it;
        } else {
            alDeleteBuffers(1, &it->second.second);
            it = buffers_.erase(it);
        }
    }
}

void WebAudio::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!context_) return;
    SuspendAudioContext(paused ? 1 : 0);
    for (auto& [source, v] : voices_) {
        ALint state = 0;
        alGetSourcei(v.id, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(v.id);
        if (!paused && state == AL_PAUSED) alSourcePlay(v.id);
    }
}

}  // namespace platform
