// Building blocks for the game's synthesised sounds: deterministic noise, oscillators, filters,
// envelopes and buffer operations. Everything works on mono float buffers at kRate samples per
// second; nothing here keeps global state, so clips build the same on every run.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace assets::synth {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;
using Buffer = std::vector<float>;

// Samples in `seconds` at kRate, rounded.
inline size_t samplesFor(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }
// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
inline double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Seeded white noise (xorshift32): the same seed gives the same sequence.
class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
    float uniform();  // 0..1
    float white() { return uniform() * 2.0f - 1.0f; }  // -1..1

private:
    uint32_t s_;
};

// Second-order filter in the usual cookbook forms. The set* functions retune without clearing
// the state, so a sweep stays continuous.
class Biquad {
public:
    static Biquad lowpass(double hz, double q = 0.7071);
    static Biquad highpass(double hz, double q = 0.7071);
    static Biquad bandpass(double hz, double q);  // unity gain at the centre
    static Biquad peaking(double hz, double q, double gainDb);
    void setLowpass(double hz, double q = 0.7071);
    void setHighpass(double hz, double q = 0.7071);
    void setBandpass(double hz, double q);
    void setPeaking(double hz, double q, double gainDb);
    float process(float x) {
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return static_cast<float>(y);
    }
    void reset() { z1_ = z2_ = 0; }

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// One-pole low-pass smoother; cutoff in Hz.
class OnePole {
public:
    explicit OnePole(double hz = 1000) { setCutoff(hz); }
    void setCutoff(double hz) { a_ = 1.0 - std::exp(-kTwoPi * hz / kRate); }
    float process(float x) { z_ += a_ * (x - z_); return static_cast<float>(z_); }

private:
    double a_ = 0, z_ = 0;
};

// One cycle of a waveform built from harmonic amplitudes (index 0 = fundamental), read with
// linear interpolation; phase in cycles (any real, wraps).
class Wavetable {
public:
    explicit Wavetable(const std::vector<float>& harmonics, size_t size = 2048);
    float at(double phase) const {
        double p = (phase - std::floor(phase)) * size_;
        size_t i = static_cast<size_t>(p);
        float f = static_cast<float>(p - i);
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }
    // Faster read for a phase already in 0..1.
    float atUnit(float phase) const {
        float p = phase * sizeF_;
        int i = static_cast<int>(p);  // phase < 1, so i < size
        float f = p - static_cast<float>(i);
        const float* t = table_.data() + i;
        return t[0] + (t[1] - t[0]) * f;
    }

private:
    size_t size_;
    float sizeF_;
    std::vector<float> table_;  // size_ + 1 entries, the last repeats the first
};

// Small Schroeder reverb (four combs, two all-passes); delays in samples at kRate.
class Reverb {
public:
    Reverb(float roomSeconds, float damping);
    float process(float x);

private:
    struct Line { std::vector<float> buf; size_t pos = 0; float lp = 0; };
    Line comb_[4];
    Line all_[2];
    float feedback_;
    float damping_;
};

// Envelopes: t in seconds since the note began.
inline float expDecay(double t, double tau) { return t < 0 ? 0.0f : static_cast<float>(std::exp(-t / tau)); }
// Attack, hold at 1 until `release` begins, then an exponential fall with time constant tauR.
float attackRelease(double t, double attack, double releaseAt, double tauR);

// The same envelope, stepped once per sample without calling exp (for long notes).
class AttackRelease {
public:
    AttackRelease(double attack, double releaseAt, double tauR)
        : rise_(attack > 0 ? 1.0 / (attack * kRate) : 1.0),
          holdSamples_(static_cast<long long>(releaseAt * kRate)),
          fall_(std::exp(-1.0 / (std::max(tauR, 1e-4) * kRate))) {}
    float next() {
        if (i_++ < holdSamples_) level_ = std::min(1.0, level_ + rise_);
        else level_ *= fall_;
        return static_cast<float>(level_);
    }

private:
    double rise_;
    long long holdSamples_;
    double fall_;
    double level_ = 0;
    long long i_ = 0;
};

// One cycle of a sine, for cheap vibrato and partials.
const Wavetable& sineTable();

// sin(2 pi c) from the table: c in cycles.
inline float sinCycles(double c) { return sineTable().at(c); }

// Buffer operations.
float peakOf(const Buffer& b);
float rmsOf(const Buffer& b);
void scale(Buffer& b, float g);
void normalizePeak(Buffer& b, float peak);
// Scales to an RMS level, then lowers the gain if the peak would pass peakCap.
void normalizeRms(Buffer& b, float rms, float peakCap);
void fadeIn(Buffer& b, double seconds);
void fadeOut(Buffer& b, double seconds);
void softClip(Buffer& b, float drive);  // tanh with unity slope at 0 restored
template <class F>
void filter(Buffer& b, F& f) {
    for (float& s : b) s = f.process(s);
}
// Filters a buffer that loops: first runs the filter over the loop's last 0.37 s (every filter
// used here settles far sooner) so it enters the start in the state the end leaves it in, then
// produces the output; the end flows into the start without a step.
template <class F>
void filterLooped(Buffer& b, F f) {
    const size_t warm = std::min<size_t>(b.size(), 16384);
    for (size_t i = b.size() - warm; i < b.size(); ++i) f.process(b[i]);
    for (float& s : b) s = f.process(s);
}
// Adds v at index i of a looping buffer (wraps both ways).
inline void addWrapped(Buffer& b, long long i, float v) {
    long long n = static_cast<long long>(b.size());
    b[static_cast<size_t>(((i % n) + n) % n)] += v;
}
void mixInto(Buffer& dst, const Buffer& src, size_t offset, float gain);

// Wraps samples into an immutable clip.
engine::AudioClipPtr toClip(std::string name, Buffer samples, int sampleRate = kRate);

}  // namespace assets::synth
