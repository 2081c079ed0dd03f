// AudioSource state: what a source plays and where it is in its clip. The engine advances the
// clock once a frame in update(); a backend copies the state to the device after the frame.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"

namespace engine {

namespace {
constexpr size_t kKeptOneShots = 16;
}

const std::vector<float>& AudioClip::pcm() const {
    if (!synthesise) return samples;
    if (!madeOnce_) {
        madeOnce_ = true;
        made_ = synthesise();
        // The promise decides the clip's length everywhere; the samples are held to it.
        made_.resize(promisedFrames, 0.0f);
    }
    return made_;
}

void AudioSource::inspect(Inspector& in) const {
    in.field("clip", clip ? clip->name : std::string());
    in.field("volume", volume);
    in.field("pitch", pitch);
    in.field("loop", loop);
    in.field("mute", mute);
    in.field("playOnAwake", playOnAwake);
    in.field("isPlaying", isPlaying());
    in.field("isPaused", isPaused());
    in.field("time", time_);
    in.field("oneShots", static_cast<int>(oneShotSerial_));
}

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    // A switched-off source falls silent and forgets its position, like a stopped one.
    if (state_ != State::Stopped) {
        stop();
        stoppedByDisable_ = true;
    }
}

void AudioSource::onEnable() {
    if (stoppedByDisable_ && playOnAwake) play();
    stoppedByDisable_ = false;
}

void AudioSource::update() {
    if (state_ != State::Playing) return;
    if (AudioListener::paused()) return;
    advance(Time::unscaledDeltaTime());
}

void AudioSource::advance(float unscaledSeconds) {
    if (state_ != State::Playing) return;
    const float len = clip ? clip->length() : 0.0f;
    if (len <= 0) {  // the clip went away or is empty: nothing left to play
        stop();
        return;
    }
    time_ += std::max(unscaledSeconds, 0.0f) * std::max(pitch, 0.0f);
    if (time_ < len) return;
    if (loop) {
        time_ = std::fmod(time_, len);
    } else {
        stop();
    }
}

void AudioSource::play() {
    ++playCount_;
    time_ = 0;
    stoppedByDisable_ = false;
    state_ = clip && clip->frameCount() > 0 ? State::Playing : State::Stopped;
}

void AudioSource::pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::unPause() {
    if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::stop() {
    state_ = State::Stopped;
    time_ = 0;
}

void AudioSource::playOneShot(AudioClipPtr c, float volumeScale) {
    if (!c || c->frameCount() == 0) return;
    const uint64_t frame = Engine::exists() ? Engine::current().time().frameCount : 0;
    oneShots_.push_back({std::move(c), std::max(volumeScale, 0.0f), ++oneShotSerial_, frame});
    if (oneShots_.size() > kKeptOneShots)
        oneShots_.erase(oneShots_.begin(), oneShots_.end() - kKeptOneShots);
}

// ---------------------------------------------------------------- listener
namespace {
float gListenerVolume = 1;
bool gListenerPaused = false;
}  // namespace

float AudioListener::volume() { return gListenerVolume; }
void AudioListener::setVolume(float v) {
    gListenerVolume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
bool AudioListener::paused() { return gListenerPaused; }
void AudioListener::setPaused(bool p) { gListenerPaused = p; }

}  // namespace engine
