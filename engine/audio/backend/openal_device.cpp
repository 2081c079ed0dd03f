// OpenAL Soft output. Each AudioSource of the active scene owns one OpenAL source for its clip;
// one-shots borrow sources from a small pool. Once a frame mirror() compares each source's
// engine state with what it last told OpenAL and sends only the changes, so a source is never
// re-seeked while it plays and its sound stays continuous.
//
// Pitch: OpenAL Soft accepts any positive pitch, but other implementations guarantee only up to
// 2, and a rate far above the mix rate aliases. The engine plays clips at 0.2..2 (engine rpm) and
// the nitro up to about 4, so the device clamps pitch to 1/64..4; a pitch at or below 0 holds the
// sound (the engine's clock does not move either).
//
// Every source plays in 2D (relative to the listener, at its position): the game's sounds all
// belong to the player's car or the menu, so `spatial` is not placed in the world yet.
#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/backend/audio_device.h"

namespace engine {

namespace {

constexpr float kMinPitch = 1.0f / 64.0f;
constexpr float kMaxPitch = 4.0f;
constexpr size_t kShotPool = 12;

float devicePitch(float p) { return std::clamp(std::isfinite(p) ? p : 1.0f, kMinPitch, kMaxPitch); }
float unitVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// The silent stand-in for machines without sound.
class NullAudioDevice final : public AudioDevice {
public:
    void mirror(Engine&) override {}
};

// Everything the device keeps; shared with the engine's scene-change hook through a weak
// pointer, so a hook outliving the device does nothing.
class AlState {
public:
    AlState(ALCdevice* d, ALCcontext* c) : device_(d), context_(c) {}
    ~AlState();
    void mirror(Engine& e);
    void releaseScene(Scene& old);
    AudioDeviceStats stats() const;
    std::optional<VoiceLevels> levels(const AudioSource& s) const;

private:
    enum class Cmd { Stopped, Playing, Paused };  // what OpenAL was last told
    struct Voice {
        ALuint source = 0;
        AudioClipPtr clip;
        bool bound = false;  // clip's buffer attached; done when the source first plays
        Cmd cmd = Cmd::Stopped;
        uint64_t playCount = 0;
        uint64_t oneShotSeen = 0;
        float gain = -1, pitch = -1;
        int loop = -1;
    };
    struct Shot {
        ALuint source = 0;
        AudioClipPtr clip;  // held while it plays, so its buffer stays valid
        const AudioSource* owner = nullptr;
        float volumeScale = 1;
        uint64_t started = 0;
        bool held = false;  // queued or paused while the listener is paused
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };

    void sync(Voice& v, const AudioSource& s, bool firstSight);
    void applyParams(Voice& v, const AudioSource& s);
    void applyTransport(Voice& v, const AudioSource& s);
    void startShots(Voice& v, const AudioSource& s, bool firstSight);
    void startShot(const AudioSource& s, const AudioSource::OneShot& os);
    void updateShots(const std::unordered_map<const AudioSource*, Voice>& live);
    void release(const AudioSource* s);
    void setListenerPaused(bool paused);
    ALuint bufferFor(const AudioClipPtr& clip);
    bool bind(Voice& v);
    void purgeBuffers();
    ALint alState(ALuint src) const;
    void warnOnce(const char* what);

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<const AudioSource*, Voice> voices_;
    std::vector<Shot> shots_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    bool listenerPaused_ = false;
    uint64_t frame_ = 0;        // mirrors so far
    uint64_t engineFrame_ = 0;  // the engine's frame count at this mirror
    uint64_t shotSerial_ = 0;
    bool warned_ = false;

public:
    Engine* hooked = nullptr;
};

AlState::~AlState() {
    for (auto& [src, v] : voices_)
        if (v.source) alDeleteSources(1, &v.source);
    for (auto& s : shots_) alDeleteSources(1, &s.source);
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void AlState::warnOnce(const char* what) {
    if (warned_) return;
    warned_ = true;
    logLine(std::string("audio: ") + what);
}

ALint AlState::alState(ALuint src) const {
    ALint st = AL_STOPPED;
    alGetSourcei(src, AL_SOURCE_STATE, &st);
    return st;
}

// ---------------------------------------------------------------- buffers
// One 16-bit mono buffer per clip, uploaded on first use and kept while the clip lives.
ALuint AlState::bufferFor(const AudioClipPtr& clip) {
    if (!clip || clip->frameCount() == 0) return 0;
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
        if (!it->second.clip.expired()) return it->second.id;
        alDeleteBuffers(1, &it->second.id);  // a new clip at a dead one's address
        buffers_.erase(it);
    }
    const std::vector<float>& samples = clip->pcm();  // a clip made on demand is synthesised here
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < pcm.size(); ++i) {
        float s = samples[i];
        s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        pcm[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 std::max(clip->sampleRate, 1));
    if (alGetError() != AL_NO_ERROR) {
        if (id) alDeleteBuffers(1, &id);
        warnOnce("could not upload a clip; it stays silent");
        return 0;
    }
    buffers_[clip.get()] = {clip, id};
    return id;
}

// Drops buffers whose clips are gone; no source can still hold them, since every voice and
// shot keeps a reference to the clip it plays.
void AlState::purgeBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- voices
void AlState::applyParams(Voice& v, const AudioSource& s) {
    float gain = s.mute ? 0.0f : unitVolume(s.volume) * AudioListener::volume();
    float pitch = devicePitch(s.pitch);
    int loop = s.loop ? 1 : 0;
    if (gain != v.gain) alSourcef(v.source, AL_GAIN, v.gain = gain);
    if (pitch != v.pitch) alSourcef(v.source, AL_PITCH, v.pitch = pitch);
    if (loop != v.loop) alSourcei(v.source, AL_LOOPING, v.loop = loop);
}

// Play, pause and stop from the engine's state: a new playCount restarts the clip at the
// engine's position (a few milliseconds in when play() came earlier in the frame).
void AlState::applyTransport(Voice& v, const AudioSource& s) {
    const bool restart = s.playCount() != v.playCount;
    v.playCount = s.playCount();
    Cmd want = Cmd::Stopped;
    if (s.state() == AudioSource::State::Playing) want = listenerPaused_ || s.pitch <= 0 ? Cmd::Paused : Cmd::Playing;
    else if (s.state() == AudioSource::State::Paused) want = Cmd::Paused;
    if (!v.clip) want = Cmd::Stopped;
    if (want != Cmd::Stopped && !v.bound && !bind(v)) want = Cmd::Stopped;

    if (want == Cmd::Stopped) {
        if (v.cmd != Cmd::Stopped) alSourceStop(v.source);
    } else if (restart || v.cmd == Cmd::Stopped) {
        alSourceRewind(v.source);
        float at = s.time();
        if (at > 0 && at < v.clip->length()) alSourcef(v.source, AL_SEC_OFFSET, at);
        if (want == Cmd::Playing) alSourcePlay(v.source);
        else alSourcePause(v.source);  // rewound and held; a later play resumes from here
    } else if (want != v.cmd) {
        if (want == Cmd::Playing) alSourcePlay(v.source);
        else alSourcePause(v.source);
    }
    v.cmd = want;
}

// Attaches the voice's clip, uploading (and for a clip made on demand, synthesising) it on its
// first use anywhere. A clip that gives no buffer is dropped, so the next sync tries again.
bool AlState::bind(Voice& v) {
    ALuint buf = bufferFor(v.clip);
    if (!buf) {
        v.clip.reset();
        return false;
    }
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buf));
    v.bound = true;
    return true;
}

void AlState::sync(Voice& v, const AudioSource& s, bool firstSight) {
    if (!v.source) return;
    if (v.clip != s.clip) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.clip = s.clip;
        v.bound = false;
        v.cmd = Cmd::Stopped;  // a playing source picks up the new clip at its position
    }
    applyParams(v, s);
    applyTransport(v, s);
    startShots(v, s, firstSight);
}

// ---------------------------------------------------------------- one-shots
void AlState::startShots(Voice& v, const AudioSource& s, bool firstSight) {
    if (s.oneShotCount() < v.oneShotSeen) v.oneShotSeen = 0;  // a new source at an old address
    for (const auto& os : s.oneShots()) {
        if (os.serial <= v.oneShotSeen) continue;
        // A source met for the first time plays only what was asked this frame or the last.
        if (firstSight && os.frame + 1 < engineFrame_) continue;
        startShot(s, os);
    }
    v.oneShotSeen = s.oneShotCount();
}

void AlState::startShot(const AudioSource& s, const AudioSource::OneShot& os) {
    ALuint buf = bufferFor(os.clip);
    if (!buf) return;
    Shot* slot = nullptr;
    for (auto& sh : shots_)
        if (!sh.clip) { slot = &sh; break; }
    if (!slot && shots_.size() < kShotPool) {
        Shot sh;
        alGetError();
        alGenSources(1, &sh.source);
        if (alGetError() == AL_NO_ERROR) {
            alSourcei(sh.source, AL_SOURCE_RELATIVE, AL_TRUE);
            shots_.push_back(sh);
            slot = &shots_.back();
        }
    }
    if (!slot) {  // every voice busy: the oldest one gives way
        if (shots_.empty()) return;
        slot = &*std::min_element(shots_.begin(), shots_.end(),
                                  [](const Shot& a, const Shot& b) { return a.started < b.started; });
    }
    alSourceStop(slot->source);
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buf));
    slot->clip = os.clip;
    slot->owner = &s;
    slot->volumeScale = os.volumeScale;
    slot->started = ++shotSerial_;
    float gain = s.mute ? 0.0f : std::min(1.0f, unitVolume(s.volume) * os.volumeScale * AudioListener::volume());
    alSourcef(slot->source, AL_GAIN, gain);
    alSourcef(slot->source, AL_PITCH, devicePitch(s.pitch));
    slot->held = listenerPaused_;
    if (!slot->held) alSourcePlay(slot->source);
}

// Frees finished shots and lets the running ones follow their source's volume, mute and pitch.
void AlState::updateShots(const std::unordered_map<const AudioSource*, Voice>& live) {
    for (auto& sh : shots_) {
        if (!sh.clip) continue;
        if (!sh.held && alState(sh.source) == AL_STOPPED) {
            alSourcei(sh.source, AL_BUFFER, 0);
            sh.clip.reset();
            sh.owner = nullptr;
            continue;
        }
        if (!live.count(sh.owner)) continue;
        const AudioSource& s = *sh.owner;
        float gain = s.mute ? 0.0f : std::min(1.0f, unitVolume(s.volume) * sh.volumeScale * AudioListener::volume());
        alSourcef(sh.source, AL_GAIN, gain);
        alSourcef(sh.source, AL_PITCH, devicePitch(s.pitch));
    }
}

void AlState::setListenerPaused(bool paused) {
    if (paused == listenerPaused_) return;
    listenerPaused_ = paused;
    for (auto& sh : shots_) {
        if (!sh.clip) continue;
        if (paused && alState(sh.source) == AL_PLAYING) {
            alSourcePause(sh.source);
            sh.held = true;
        } else if (!paused && sh.held) {
            alSourcePlay(sh.source);
            sh.held = false;
        }
    }
}

// A source that went away falls silent at once, with the one-shots it started.
void AlState::release(const AudioSource* s) {
    auto it = voices_.find(s);
    if (it == voices_.end()) return;
    if (it->second.source) {
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
    }
    voices_.erase(it);
    for (auto& sh : shots_)
        if (sh.clip && sh.owner == s) {
            alSourceStop(sh.source);
            alSourcei(sh.source, AL_BUFFER, 0);
            sh.clip.reset();
            sh.owner = nullptr;
            sh.held = false;
        }
}

// Called before the old scene is freed: its sources can still be read but are about to die.
void AlState::releaseScene(Scene& old) {
    alcMakeContextCurrent(context_);
    for (AudioSource* s : old.findComponents<AudioSource>()) release(s);
}

std::optional<VoiceLevels> AlState::levels(const AudioSource& s) const {
    auto it = voices_.find(&s);
    if (it == voices_.end() || !it->second.source) return std::nullopt;
    alcMakeContextCurrent(context_);
    VoiceLevels l;
    alGetSourcef(it->second.source, AL_GAIN, &l.gain);
    alGetSourcef(it->second.source, AL_PITCH, &l.pitch);
    return l;
}

AudioDeviceStats AlState::stats() const {
    alcMakeContextCurrent(context_);
    AudioDeviceStats st;
    st.output = true;
    for (auto& [s, v] : voices_) {
        if (!v.source) continue;
        ++st.voices;
        if (alState(v.source) == AL_PLAYING) ++st.playing;
    }
    for (auto& sh : shots_)
        if (sh.clip) ++st.shots;
    st.buffers = static_cast<int>(buffers_.size());
    return st;
}

void AlState::mirror(Engine& e) {
    ++frame_;
    engineFrame_ = e.time().frameCount;
    alcMakeContextCurrent(context_);
    setListenerPaused(AudioListener::paused());
    std::vector<AudioSource*> live;
    if (Scene* sc = e.scene()) live = sc->listOf<AudioSource>();
    std::unordered_set<const AudioSource*> liveSet(live.begin(), live.end());
    std::vector<const AudioSource*> gone;
    for (auto& [s, v] : voices_)
        if (!liveSet.count(s)) gone.push_back(s);
    for (const AudioSource* s : gone) release(s);

    for (AudioSource* s : live) {
        auto [it, fresh] = voices_.try_emplace(s);
        Voice& v = it->second;
        if (fresh) {
            alGetError();
            alGenSources(1, &v.source);
            if (alGetError() != AL_NO_ERROR) {
                v.source = 0;
                warnOnce("out of sound sources; some sources stay silent");
            } else {
                alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);  // 2D: same level everywhere
            }
        }
        sync(v, *s, fresh);
    }
    updateShots(voices_);
    if (frame_ % 120 == 0) purgeBuffers();
}

class OpenAlDevice final : public AudioDevice {
public:
    explicit OpenAlDevice(std::shared_ptr<AlState> s) : state_(std::move(s)) {}
    void mirror(Engine& e) override {
        if (state_->hooked != &e) {
            state_->hooked = &e;
            std::weak_ptr<AlState> weak = state_;
            e.sceneChangeHooks.push_back([weak](Scene&, Scene* old) {
                if (auto s = weak.lock(); s && old) s->releaseScene(*old);
            });
        }
        state_->mirror(e);
    }
    AudioDeviceStats stats() const override { return state_->stats(); }
    std::optional<VoiceLevels> levels(const AudioSource& s) const override { return state_->levels(s); }

private:
    std::shared_ptr<AlState> state_;
};

// Keeps the sound libraries' own complaints (every driver that finds no card prints several
// lines) off stderr while a device opens; the game reports the outcome in one line of its own.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<AudioDevice> openAudioDevice() { return openAudioDevice(nullptr); }

std::unique_ptr<AudioDevice> openAudioDevice(const char* deviceName) {
    ALCdevice* dev = nullptr;
    ALCcontext* ctx = nullptr;
    bool current = false;
    {
        QuietStderr quiet;
        dev = alcOpenDevice(deviceName);
        ctx = dev ? alcCreateContext(dev, nullptr) : nullptr;
        current = ctx && alcMakeContextCurrent(ctx);
        if (!current) {
            if (ctx) alcDestroyContext(ctx);
            if (dev) alcCloseDevice(dev);
        }
    }
    if (!current) {
        logLine("audio: no output device, playing without sound");
        return std::make_unique<NullAudioDevice>();
    }
    alListenerf(AL_GAIN, 1.0f);
    return std::make_unique<OpenAlDevice>(std::make_shared<AlState>(dev, ctx));
}

}  // namespace engine
