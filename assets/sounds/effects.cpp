// Run effects: crash, scrape, tick, gear-change pop, nitro, near-miss whoosh, count-up, reward.
#include <algorithm>

#include "assets/sounds/families.h"

namespace assets::sounds {

using namespace synth;

namespace {

// A low sine whose pitch falls from f0 to f1 with time constant tauF; amplitude decays with tauA.
void addThump(Buffer& b, size_t start, float amp, double f0, double f1, double tauF, double tauA) {
    double phase = 0;
    size_t n = std::min(b.size() - std::min(b.size(), start), samplesFor(tauA * 7));
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        phase += (f1 + (f0 - f1) * std::exp(-t / tauF)) / kRate;
        float att = static_cast<float>(std::min(1.0, t / 0.002));
        b[start + i] += amp * att * expDecay(t, tauA) * sinCycles(phase);
    }
}

// Noise burst through a low-pass whose cutoff falls from hz0 to hz1.
void addNoiseBurst(Buffer& b, size_t start, float amp, double seconds, double tauA, double hz0, double hz1,
                   uint32_t seed) {
    Noise nz(seed);
    Biquad lp;
    size_t n = std::min(b.size() - std::min(b.size(), start), samplesFor(seconds));
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        if (i % 32 == 0) lp.setLowpass(hz1 + (hz0 - hz1) * std::exp(-t / (seconds * 0.3)), 0.9);
        float att = static_cast<float>(std::min(1.0, t / 0.0015));
        b[start + i] += amp * att * expDecay(t, tauA) * lp.process(nz.white());
    }
}

// Decaying inharmonic partials: struck metal or glass.
void addRing(Buffer& b, size_t start, float amp, const std::vector<double>& hz, double tau, uint32_t seed) {
    Noise nz(seed);
    for (size_t k = 0; k < hz.size(); ++k) {
        float a = amp * (0.5f + 0.5f * nz.uniform()) / float(k + 1);
        double tk = tau * (1.0 - 0.12 * double(k));
        size_t n = std::min(b.size() - std::min(b.size(), start), samplesFor(tk * 6));
        const double fall = std::exp(-1.0 / (tk * kRate)), step = hz[k] / kRate;
        double env = a, phase = 0.16 * double(k);
        for (size_t i = 0; i < n; ++i) {
            b[start + i] += static_cast<float>(env) * sinCycles(phase);
            env *= fall;
            phase += step;
        }
    }
}

// A short sine blip (ticks, clicks and coins).
void addBlip(Buffer& b, long long start, float amp, double hz, double tau, bool wrap) {
    size_t n = samplesFor(tau * 7);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        float v = amp * expDecay(t, tau) * static_cast<float>(std::min(1.0, t / 0.0004)) * sinCycles(hz * t);
        long long at = start + static_cast<long long>(i);
        if (wrap) addWrapped(b, at, v);
        else if (at < static_cast<long long>(b.size())) b[size_t(at)] += v;
    }
}

}  // namespace

Buffer crash() {
    Buffer b(crashFrames(), 0.0f);
    addThump(b, 0, 0.7f, 110, 38, 0.05, 0.14);
    addNoiseBurst(b, 0, 2.4f, 1.5, 0.30, 6500, 350, 11);
    addThump(b, samplesFor(0.17), 0.4f, 90, 40, 0.04, 0.09);
    addNoiseBurst(b, samplesFor(0.17), 1.2f, 0.9, 0.18, 4000, 300, 12);
    addRing(b, samplesFor(0.004), 0.3f, {523, 1187, 1763, 2411, 3150}, 0.35, 13);
    // Debris: sparse crackles thinning out over the first second.
    Noise nz(14);
    for (int k = 0; k < 26; ++k) {
        double at = 0.03 + std::pow(nz.uniform(), 1.8) * 0.95;
        float a = 0.35f * (1.0f - float(at)) * (0.4f + 0.6f * nz.uniform());
        addRing(b, samplesFor(at), a, {2800 + 2400 * nz.uniform(), 4700 + 2600 * nz.uniform()}, 0.025, 20 + k);
    }
    auto rumbleCut = Biquad::highpass(28);
    filter(b, rumbleCut);
    softClip(b, 1.6f);
    fadeOut(b, 0.3);
    normalizePeak(b, 0.9f);
    return b;
}

Buffer scrape() {
    Buffer b(scrapeFrames(), 0.0f);
    addThump(b, 0, 0.7f, 150, 70, 0.02, 0.045);
    addNoiseBurst(b, 0, 0.5f, 0.05, 0.012, 6000, 2000, 31);
    // Grinding: band-passed noise whose level jitters like metal catching on metal.
    Noise nz(32), jitter(33);
    auto band1 = Biquad::bandpass(1900, 2.5);
    auto band2 = Biquad::bandpass(3700, 3.0);
    OnePole grit(28);
    size_t n = b.size();
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        float j = 0.5f + 1.4f * std::fabs(grit.process(jitter.white()));
        float env = attackRelease(t, 0.02, 0.08, 0.16);
        float x = nz.white();
        b[i] += env * j * (0.9f * band1.process(x) + 0.6f * band2.process(x));
    }
    fadeOut(b, 0.05);
    normalizePeak(b, 0.8f);
    return b;
}

Buffer tick() {
    Buffer b(tickFrames(), 0.0f);
    addBlip(b, 0, 0.8f, 2200, 0.006, false);
    addBlip(b, 0, 0.25f, 4400, 0.003, false);
    addNoiseBurst(b, 0, 0.3f, 0.004, 0.0008, 8000, 5000, 41);
    fadeOut(b, 0.01);
    normalizePeak(b, 0.6f);
    return b;
}

Buffer gearPop() {
    Buffer b(gearPopFrames(), 0.0f);
    const double at[4] = {0.0, 0.065, 0.15, 0.24};
    const float amp[4] = {1.0f, 0.7f, 0.5f, 0.28f};
    for (int k = 0; k < 4; ++k) {
        size_t s = samplesFor(at[k]);
        addNoiseBurst(b, s, 0.9f * amp[k], 0.09, 0.014, 1800, 500, 51 + k);
        addThump(b, s, 0.7f * amp[k], 95, 55, 0.01, 0.022);
    }
    softClip(b, 1.8f);
    fadeOut(b, 0.04);
    normalizePeak(b, 0.85f);
    return b;
}

// Two seconds of roaring hiss; noise is periodic in the buffer and every filter runs looped, so
// the clip repeats without a seam. The swell repeats 3 times a second (whole cycles in 2 s).
Buffer nitro() {
    const size_t n = nitroFrames();
    Buffer hiss(n), roar(n);
    Noise nz(61);
    for (size_t i = 0; i < n; ++i) hiss[i] = roar[i] = nz.white();
    filterLooped(hiss, Biquad::bandpass(1400, 0.6));
    filterLooped(hiss, Biquad::highpass(500));
    filterLooped(roar, Biquad::lowpass(180, 0.9));
    Buffer b(n);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        float swell = 1.0f + 0.18f * sinCycles(3.0 * t);
        b[i] = swell * (0.55f * hiss[i] + 1.3f * roar[i]);
    }
    normalizeRms(b, 0.22f, 0.8f);
    return b;
}

// Air rushing past: noise through a band-pass that sweeps up and back down as a car goes by.
Buffer nearMiss() {
    const double peakAt = 0.27;
    Buffer b(nearMissFrames(), 0.0f);
    Noise nz(71);
    Biquad band, body;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double d = (t - peakAt) / (t < peakAt ? 0.12 : 0.2);
        double closeness = std::exp(-d * d);
        if (i % 16 == 0) {
            band.setBandpass(500 + 2200 * closeness, 1.4);
            body.setLowpass(250 + 500 * closeness, 0.8);
        }
        float x = nz.white();
        b[i] = static_cast<float>(closeness) * (band.process(x) + 0.6f * body.process(x));
    }
    fadeOut(b, 0.05);
    normalizePeak(b, 0.85f);
    return b;
}

// Coins running through a counter: 25 blips a second, alternating pitch, 0.4 s loop. Blip tails
// wrap to the start so the loop has no seam.
Buffer countUp() {
    const size_t step = kRate / 25;
    Buffer b(countUpFrames(), 0.0f);
    const double pitches[4] = {1760, 2349, 1976, 2637};
    for (int k = 0; k < 10; ++k) {
        long long s = static_cast<long long>(k * step);
        addBlip(b, s, 0.6f, pitches[k % 4], 0.007, true);
        addBlip(b, s, 0.2f, pitches[k % 4] * 2.0, 0.004, true);
    }
    normalizePeak(b, 0.55f);
    return b;
}

// A bright rising arpeggio of bell tones with a short room.
Buffer reward() {
    Buffer b(rewardFrames(), 0.0f);
    const double notes[5] = {72, 76, 79, 84, 88};
    for (int k = 0; k < 5; ++k) {
        double f = noteHz(notes[k]);
        addRing(b, samplesFor(0.075 * k), 0.5f, {f, f * 2.0, f * 3.01, f * 4.2}, 0.35 + 0.08 * k, 80 + k);
    }
    Reverb room(0.9f, 0.3f);
    for (float& s : b) s = s + 0.3f * room.process(s);
    fadeOut(b, 0.25);
    normalizePeak(b, 0.85f);
    return b;
}

}  // namespace assets::sounds
