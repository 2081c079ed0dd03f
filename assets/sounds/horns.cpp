// Horns: two detuned buzzy tones each, from small cars (high, short) to lorries (low air horns).
#include <algorithm>

#include "assets/sounds/families.h"

namespace assets::sounds {

using namespace synth;

namespace {

struct HornSpec {
    double lowHz, highHz;  // the two tones
    double beep;           // seconds each honk lasts
    int beeps;             // honks in the clip
    double gap;            // silence between honks, seconds
    float rolloff;         // harmonic fall: amplitude of harmonic k is k^-rolloff
    double formantHz;      // resonance of the horn's bell
    float detune;          // cents between the two copies of each tone (chorus of a real horn pair)
};

// Cars 0-2, 4, 7, 9; vans and buses 5, 8; lorries 3 and 6 (lower, longer, brassier).
const HornSpec kHorns[10] = {
    {420, 525, 0.42, 1, 0.00, 1.00, 2600, 6},
    {500, 630, 0.13, 2, 0.07, 1.05, 3000, 5},
    {370, 466, 0.55, 1, 0.00, 0.95, 2400, 8},
    {220, 277, 0.85, 1, 0.00, 0.70, 1500, 10},
    {455, 540, 0.16, 2, 0.08, 1.00, 2800, 6},
    {330, 392, 0.48, 1, 0.00, 0.90, 2200, 7},
    {175, 233, 0.95, 1, 0.00, 0.65, 1200, 12},
    {560, 705, 0.12, 3, 0.06, 1.10, 3300, 5},
    {262, 311, 0.70, 1, 0.00, 0.80, 1800, 9},
    {392, 440, 0.50, 1, 0.00, 0.95, 2500, 7},
};

Wavetable hornWave(double hz, float rolloff) {
    std::vector<float> h;
    for (int k = 1; k * hz < 7500 && k <= 40; ++k) h.push_back(std::pow(float(k), -rolloff) * (k % 2 ? 1.0f : 0.8f));
    return Wavetable(h);
}

// One honk of both tones; `steady` skips the attack scoop (for the looping player horn).
void addHonk(Buffer& out, size_t start, double seconds, const HornSpec& s, bool steady) {
    const double freqs[2] = {s.lowHz, s.highHz};
    const size_t n = samplesFor(seconds);
    for (int t = 0; t < 2; ++t) {
        Wavetable w = hornWave(freqs[t], s.rolloff);
        for (int copy = 0; copy < 2; ++copy) {
            double f = freqs[t] * std::pow(2.0, (copy ? s.detune : -s.detune) / 2400.0);
            double phase = 0.25 * copy;
            for (size_t i = 0; i < n && start + i < out.size(); ++i) {
                double tt = double(i) / kRate;
                double scoop = steady ? 1.0 : 1.0 - 0.04 * std::exp(-tt / 0.02);
                double vib = 1.0 + 0.002 * sinCycles(5.0 * tt + 0.16 * t);
                phase += f * scoop * vib / kRate;
                float env = steady ? 1.0f : attackRelease(tt, 0.008, seconds - 0.03, 0.012);
                out[start + i] += 0.25f * env * w.at(phase);
            }
        }
    }
}

void shapeHorn(Buffer& b, const HornSpec& s) {
    auto bell = Biquad::peaking(s.formantHz, 1.2, 7);
    auto top = Biquad::lowpass(6500);
    auto low = Biquad::highpass(120);
    filter(b, bell);
    filter(b, top);
    filter(b, low);
    softClip(b, 1.4f);
}

}  // namespace

size_t trafficHornFrames(int index) {
    const HornSpec& s = kHorns[std::clamp(index, 0, 9)];
    return samplesFor(s.beeps * s.beep + (s.beeps - 1) * s.gap + 0.08);
}

Buffer trafficHorn(int index) {
    const HornSpec& s = kHorns[std::clamp(index, 0, 9)];
    Buffer b(trafficHornFrames(index), 0.0f);
    for (int k = 0; k < s.beeps; ++k) addHonk(b, samplesFor(k * (s.beep + s.gap)), s.beep, s, false);
    shapeHorn(b, s);
    fadeOut(b, 0.02);
    // Horns are dense and sustained: level them by loudness so none stands over a crash.
    normalizeRms(b, 0.2f, 0.85f);
    return b;
}

// One second, every frequency a whole number of hertz: the loop holds whole cycles of each tone
// and of the vibrato, and the filters run in their steady state, so the seam is inaudible.
Buffer playerHorn() {
    const HornSpec s{415, 523, 1.0, 1, 0, 0.95, 2500, 0};
    Buffer b(playerHornFrames(), 0.0f);
    addHonk(b, 0, 1.0 + 1.0 / kRate, s, true);
    filterLooped(b, Biquad::peaking(s.formantHz, 1.2, 7));
    filterLooped(b, Biquad::lowpass(6500));
    filterLooped(b, Biquad::highpass(120));
    softClip(b, 1.4f);
    normalizeRms(b, 0.2f, 0.8f);
    return b;
}

}  // namespace assets::sounds
