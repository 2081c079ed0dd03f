// Audio state: clips and sources. A backend (OpenAL) mirrors every source's state once a frame;
// headless runs have none, and tests read the state. Without a device the null backend applies.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace engine {

// Mono PCM, float samples in -1..1. Immutable once shared.
//
// A clip is either made with its samples, or made on demand: it promises a sample count and
// holds a synthesiser that pcm() runs once, the first time a device needs the sound. Length and
// playing state come from the count alone, so a run without an audio device never synthesises.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // made with samples; stays empty for a clip made on demand
    // Made on demand: the count the synthesiser returns (checked), and the synthesiser.
    size_t promisedFrames = 0;
    std::function<std::vector<float>()> synthesise;

    // The samples, synthesised on the first call for a clip made on demand (main thread only).
    const std::vector<float>& pcm() const;
    bool synthesised() const { return !synthesise || madeOnce_; }
    size_t frameCount() const { return synthesise ? promisedFrames : samples.size(); }
    float length() const { return frameCount() == 0 ? 0.0f : float(frameCount()) / sampleRate; }

private:
    mutable std::vector<float> made_;
    mutable bool madeOnce_ = false;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A sound emitter. play() restarts the clip from the beginning (without a clip that has samples
// the source stays stopped); pause() keeps the position; stop() rewinds. playOneShot queues an
// overlapping copy that ignores later play/stop; a null or empty clip is ignored.
class AudioSource : public Component {
public:
    const char* typeName() const override { return "AudioSource"; }
    void inspect(Inspector& in) const override;
    void awake() override;
    void update() override;
    // Switching a source off stops it; switching it back on replays it when playOnAwake is set.
    void onDisable() override;
    void onEnable() override;

    AudioClipPtr clip;
    float volume = 1;   // 0..1
    float pitch = 1;    // playback rate, 1 = as recorded
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    bool spatial = false;  // false: 2D, same level everywhere (the device plays all in 2D today)

    void play();
    void pause();
    void unPause();
    void stop();
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    // Seconds into the clip, advanced by the engine with pitch and unscaled time.
    float time() const { return time_; }
    // Moves the clock by unscaled seconds times pitch; a non-looping clip stops at its end and a
    // looping one wraps. update() calls it with the frame's unscaled time unless the listener is
    // paused.
    void advance(float unscaledSeconds);
    void playOneShot(AudioClipPtr clip, float volumeScale = 1);

    enum class State { Stopped, Playing, Paused };
    State state() const { return state_; }
    // Counts play() calls, so a backend sees a restart between two frames.
    uint64_t playCount() const { return playCount_; }
    // frame: the engine frame the one-shot was asked for in (0 without an engine), so a backend
    // that first meets a source can skip requests that are already stale.
    struct OneShot { AudioClipPtr clip; float volumeScale; uint64_t serial; uint64_t frame = 0; };
    // One-shots requested so far this scene, newest last; the backend keeps its own cursor.
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    uint64_t oneShotCount() const { return oneShotSerial_; }
    const OneShot* lastOneShot() const { return oneShots_.empty() ? nullptr : &oneShots_.back(); }

private:
    State state_ = State::Stopped;
    float time_ = 0;
    uint64_t playCount_ = 0;
    uint64_t oneShotSerial_ = 0;
    std::vector<OneShot> oneShots_;  // trimmed to the last 16
    bool stoppedByDisable_ = false;
};

// Global listener volume (0..1), applied by the backend on top of every source.
struct AudioListener {
    static float volume();
    static void setVolume(float v);
    static bool paused();
    static void setPaused(bool p);
};

}  // namespace engine
