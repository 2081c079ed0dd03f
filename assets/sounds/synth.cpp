/*
 * Implements the signal processing that the sound recipes share: noise, filter tuning, wavetables,
 * a reverb, envelopes, level control and the final conversion to a clip. Noise, filters and reverb
 * carry state from sample to sample, so a signal must pass through them in time order. The buffer
 * operations work in place, and recipes typically mix tones, filter, fade and normalise before
 * toClip() bounds the result.
 */
#include "assets/sounds/synth.h"

#include <algorithm>

namespace assets::synth {

// Xorshift never leaves a zero state, which is why the constructor replaces a zero seed. The top
// 24 bits fit a float exactly, and dividing by their maximum gives 0..1.
float Noise::uniform() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(s_ >> 8) * (1.0f / 16777215.0f);
}

// ---------------------------------------------------------------- biquad
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    // Dividing by a0 here lets process() leave that coefficient out.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

namespace {
// Terms shared by the four filter shapes. The frequency is held between 1 Hz and 21609 Hz (0.49 of
// the rate), below Nyquist, and the floor on q avoids a division by zero.
struct Omega {
    double cs, alpha;
    Omega(double hz, double q) {
        double w = kTwoPi * std::clamp(hz, 1.0, kRate * 0.49) / kRate;
        cs = std::cos(w);
        alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
    }
};
}  // namespace

void Biquad::setLowpass(double hz, double q) {
    Omega o(hz, q);
    set((1 - o.cs) / 2, 1 - o.cs, (1 - o.cs) / 2, 1 + o.alpha, -2 * o.cs, 1 - o.alpha);
}
void Biquad::setHighpass(double hz, double q) {
    Omega o(hz, q);
    set((1 + o.cs) / 2, -(1 + o.cs), (1 + o.cs) / 2, 1 + o.alpha, -2 * o.cs, 1 - o.alpha);
}
void Biquad::setBandpass(double hz, double q) {
    Omega o(hz, q);
    set(o.alpha, 0, -o.alpha, 1 + o.alpha, -2 * o.cs, 1 - o.alpha);
}
void Biquad::setPeaking(double hz, double q, double gainDb) {
    Omega o(hz, q);
    // This is the square root of the amplitude gain, as the centre gain is a * a: 7 dB gives a =
    // 1.496 and a gain of 2.24.
    double a = std::pow(10.0, gainDb / 40.0);
    set(1 + o.alpha * a, -2 * o.cs, 1 - o.alpha * a, 1 + o.alpha / a, -2 * o.cs, 1 - o.alpha / a);
}
Biquad Biquad::lowpass(double hz, double q) { Biquad b; b.setLowpass(hz, q); return b; }
Biquad Biquad::highpass(double hz, double q) { Biquad b; b.setHighpass(hz, q); return b; }
Biquad Biquad::bandpass(double hz, double q) { Biquad b; b.setBandpass(hz, q); return b; }
Biquad Biquad::peaking(double hz, double q, double gainDb) { Biquad b; b.setPeaking(hz, q, gainDb); return b; }

// ---------------------------------------------------------------- wavetable
Wavetable::Wavetable(const std::vector<float>& harmonics, size_t size)
    : size_(size), sizeF_(static_cast<float>(size)), table_(size + 1) {
    for (size_t i = 0; i < size; ++i) {
        double ph = kTwoPi * double(i) / double(size);
        double v = 0;
        // Entry h drives harmonic h + 1. The sum is not normalised, so the table can peak above 1.
        for (size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(ph * double(h + 1));
        table_[i] = static_cast<float>(v);
    }
    // Interpolation reads entry i + 1, so the last cell needs this copy of the start.
    table_[size] = table_[0];
}

const Wavetable& sineTable() {
    static const Wavetable t({1.0f}, 4096);
    return t;
}

// ---------------------------------------------------------------- reverb
Reverb::Reverb(float roomSeconds, float damping) : damping_(damping) {
    // Mutually prime delays around 30-45 ms, scaled by the room size.
    static const int combs[4] = {1557, 1617, 1491, 1422};
    static const int alls[2] = {556, 441};
    float s = std::max(roomSeconds, 0.1f);
    // Delay lengths stop growing at 2 s, while the 0.1 s floor keeps the lines from being empty.
    for (int i = 0; i < 4; ++i) comb_[i].buf.assign(size_t(combs[i] * std::min(s, 2.0f)), 0.0f);
    for (int i = 0; i < 2; ++i) all_[i].buf.assign(size_t(alls[i]), 0.0f);
    // Feedback for a 60 dB fall over roomSeconds at the mean comb delay.
    float meanDelay = float(comb_[0].buf.size()) / kRate;
    // For 2.2 s the first comb has 3114 samples (0.0706 s), giving 0.001^(0.0706 / 2.2), about
    // 0.80.
    feedback_ = std::pow(0.001f, meanDelay / s);
}

// Returns only the wet signal, so callers add the dry one. The combs run in parallel, then the
// all-passes in series.
float Reverb::process(float x) {
    float out = 0;
    for (auto& c : comb_) {
        float y = c.buf[c.pos];
        // Smoothing inside the feedback path makes high frequencies die sooner; more damping gives
        // a darker tail.
        c.lp = y * (1 - damping_) + c.lp * damping_;
        c.buf[c.pos] = x + c.lp * feedback_;
        if (++c.pos == c.buf.size()) c.pos = 0;
        out += y;
    }
    out *= 0.25f;
    for (auto& a : all_) {
        float b = a.buf[a.pos];
        float y = -out + b;
        a.buf[a.pos] = out + b * 0.5f;
        if (++a.pos == a.buf.size()) a.pos = 0;
        out = y;
    }
    return out;
}

// ---------------------------------------------------------------- envelopes and buffers
float attackRelease(double t, double attack, double releaseAt, double tauR) {
    if (t < 0) return 0;
    float a = attack > 0 ? static_cast<float>(std::min(1.0, t / attack)) : 1.0f;
    if (t < releaseAt) return a;
    // Multiplying by the attack level keeps the curve continuous even when release starts before
    // the attack is complete.
    return a * expDecay(t - releaseAt, tauR);
}

float peakOf(const Buffer& b) {
    float p = 0;
    for (float s : b) p = std::max(p, std::fabs(s));
    return p;
}

float rmsOf(const Buffer& b) {
    if (b.empty()) return 0;
    double e = 0;
    for (float s : b) e += double(s) * s;
    return static_cast<float>(std::sqrt(e / double(b.size())));
}

void scale(Buffer& b, float g) {
    for (float& s : b) s *= g;
}

void normalizePeak(Buffer& b, float peak) {
    float p = peakOf(b);
    if (p > 0) scale(b, peak / p);
}

void normalizeRms(Buffer& b, float rms, float peakCap) {
    float r = rmsOf(b);
    if (r <= 0) return;
    float g = rms / r;
    float p = peakOf(b) * g;
    // With rms 0.2 and peakCap 0.85, a buffer at RMS 0.1 and peak 0.5 gets gain 2, would peak at
    // 1.0, and ends with gain 1.7 and RMS 0.17.
    if (p > peakCap) g *= peakCap / p;
    scale(b, g);
}

void fadeIn(Buffer& b, double seconds) {
    size_t n = std::min(b.size(), samplesFor(seconds));
    for (size_t i = 0; i < n; ++i) b[i] *= float(i) / float(n);
}

void fadeOut(Buffer& b, double seconds) {
    size_t n = std::min(b.size(), samplesFor(seconds));
    // Counts back from the end, so the last sample becomes exactly zero.
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= float(i) / float(n);
}

// Output stays within 1 / drive: a drive of 1.4 limits it to about 0.71.
void softClip(Buffer& b, float drive) {
    if (drive <= 0) return;
    for (float& s : b) s = std::tanh(s * drive) / drive;
}

// Samples past the end of dst are dropped, neither wrapped nor appended.
void mixInto(Buffer& dst, const Buffer& src, size_t offset, float gain) {
    for (size_t i = 0; i < src.size() && offset + i < dst.size(); ++i) dst[offset + i] += src[i] * gain;
}

// Non-finite samples become silence, since clamping alone would let NaN through.
engine::AudioClipPtr toClip(std::string name, Buffer samples, int sampleRate) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = std::move(name);
    c->sampleRate = sampleRate;
    // Guard the contract: every shared clip stays inside -1..1.
    for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    c->samples = std::move(samples);
    return c;
}

}  // namespace assets::synth
