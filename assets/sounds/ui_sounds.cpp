// Menu cues: click, cash, error, the lucky wheel and the two award fanfares. Short and dry,
// except the fanfares, which get a little room.
#include <algorithm>

#include "assets/sounds/families.h"

namespace assets::sounds {

using namespace synth;

namespace {

// A plucked or struck tone: harmonic partials with their own weights, decaying with tau.
void addNote(Buffer& b, double at, double hz, float amp, double tau, const std::vector<float>& partials,
             double attack = 0.002) {
    size_t start = samplesFor(at);
    if (start >= b.size()) return;
    size_t n = std::min(b.size() - start, samplesFor(tau * 7 + attack));
    for (size_t k = 0; k < partials.size(); ++k) {
        double f = hz * double(k + 1);
        if (f > 16000) break;
        double tk = tau / (1.0 + 0.5 * double(k));  // upper partials fade first
        const double fall = std::exp(-1.0 / (tk * kRate)), rise = 1.0 / (attack * kRate);
        double decay = amp * partials[k], att = 0, phase = 0;
        for (size_t i = 0; i < n; ++i) {
            att = std::min(1.0, att + rise);
            b[start + i] += static_cast<float>(decay * att) * sinCycles(phase);
            decay *= fall;
            phase += f / kRate;
        }
    }
}

// A brassy swelling note for the fanfares: a saw-like stack behind a low-pass that opens.
void addBrass(Buffer& b, double at, double hz, float amp, double hold) {
    size_t start = samplesFor(at);
    if (start >= b.size()) return;
    std::vector<float> h;
    for (int k = 1; k <= 12 && k * hz < 9000; ++k) h.push_back(1.0f / float(k));
    Wavetable w(h);
    Biquad lp;
    size_t n = std::min(b.size() - start, samplesFor(hold + 0.6));
    double phase = 0;
    AttackRelease env(0.025, hold, 0.12);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        if (i % 32 == 0) lp.setLowpass(900 + 3500 * std::min(1.0, t / 0.05) * std::exp(-t / 0.8), 0.8);
        phase += hz * (1.0 + 0.003 * sinCycles(5.5 * t) * std::min(1.0, t / 0.3)) / kRate;
        b[start + i] += amp * env.next() * lp.process(w.at(phase));
    }
}

void addRoom(Buffer& b, float seconds, float mix) {
    Reverb room(seconds, 0.35f);
    for (float& s : b) s = s + mix * room.process(s);
}

const std::vector<float> kBell = {1.0f, 0.35f, 0.5f, 0.12f, 0.2f};
const std::vector<float> kPluck = {1.0f, 0.45f, 0.2f, 0.1f};

}  // namespace

Buffer uiClick() {
    Buffer b(uiClickFrames(), 0.0f);
    Noise nz(101);
    auto band = Biquad::bandpass(3200, 1.5);
    for (size_t i = 0; i < samplesFor(0.003); ++i) b[i] += 0.7f * band.process(nz.white());
    addNote(b, 0, 1400, 0.6f, 0.005, {1.0f, 0.2f});
    fadeOut(b, 0.01);
    normalizePeak(b, 0.6f);
    return b;
}

// "Ka-ching": a short hit, two bright bell partials, and a few coins.
Buffer uiCash() {
    Buffer b(uiCashFrames(), 0.0f);
    Noise nz(111);
    auto band = Biquad::bandpass(2500, 1.0);
    for (size_t i = 0; i < samplesFor(0.012); ++i) b[i] += 0.8f * expDecay(double(i) / kRate, 0.004) * band.process(nz.white());
    addNote(b, 0.035, noteHz(96), 0.45f, 0.12, kBell);
    addNote(b, 0.035, noteHz(100), 0.35f, 0.14, kBell);
    for (int k = 0; k < 6; ++k)
        addNote(b, 0.06 + 0.04 * k + 0.015 * nz.uniform(), 3200 + 1800 * nz.uniform(), 0.12f * (1 - k / 7.0f), 0.02, {1.0f, 0.3f});
    fadeOut(b, 0.05);
    normalizePeak(b, 0.8f);
    return b;
}

// Two falling, muted buzzes.
Buffer uiError() {
    Buffer b(uiErrorFrames(), 0.0f);
    const std::vector<float> buzz = {1.0f, 0.0f, 0.33f, 0.0f, 0.2f, 0.0f, 0.14f, 0.0f, 0.11f};
    const double tones[2] = {196, 165};
    for (int k = 0; k < 2; ++k) {
        Wavetable w(buzz);
        size_t start = samplesFor(0.16 * k);
        size_t n = samplesFor(0.14);
        for (size_t i = 0; i < n && start + i < b.size(); ++i) {
            double t = double(i) / kRate;
            b[start + i] += attackRelease(t, 0.005, 0.11, 0.01) * w.at(tones[k] * t);
        }
    }
    auto lp = Biquad::lowpass(1800);
    filter(b, lp);
    fadeOut(b, 0.02);
    normalizeRms(b, 0.18f, 0.7f);
    return b;
}

// The wheel sets off: a ratchet that slows down under a rising pentatonic run.
Buffer uiCasino() {
    Buffer b(uiCasinoFrames(), 0.0f);
    const int scale[5] = {0, 2, 4, 7, 9};
    for (int k = 0; k < 14; ++k) {
        double note = 72 + scale[k % 5] + 12 * (k / 5);
        addNote(b, 0.055 * k, noteHz(note), 0.32f, 0.09, kPluck);
    }
    double t = 0, gap = 0.03;
    Noise nz(121);
    while (t < 1.2) {
        addNote(b, t, 2600 + 400 * nz.uniform(), 0.12f * float(1.0 - t / 1.3), 0.004, {1.0f});
        t += gap;
        gap *= 1.09;
    }
    addRoom(b, 0.6f, 0.2f);
    fadeOut(b, 0.15);
    normalizePeak(b, 0.8f);
    return b;
}

// A short fanfare: rising major arpeggio into a held chord with a bell on top.
Buffer uiAward1() {
    Buffer b(uiAward1Frames(), 0.0f);
    const double notes[4] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) addBrass(b, 0.09 * k, noteHz(notes[k]), 0.22f, 0.7 - 0.09 * k);
    addNote(b, 0.27, noteHz(96), 0.2f, 0.4, kBell);
    addRoom(b, 1.0f, 0.25f);
    fadeOut(b, 0.3);
    normalizePeak(b, 0.85f);
    return b;
}

// The jackpot: a pickup, a full chord with bass, and a sparkle running up over it.
Buffer uiAward2() {
    Buffer b(uiAward2Frames(), 0.0f);
    addBrass(b, 0.0, noteHz(67), 0.22f, 0.1);
    addBrass(b, 0.13, noteHz(67), 0.22f, 0.1);
    const double chord[4] = {60, 64, 67, 72};
    for (double n : chord) addBrass(b, 0.28, noteHz(n), 0.17f, 1.2);
    addBrass(b, 0.28, noteHz(48), 0.2f, 1.2);
    for (int k = 0; k < 10; ++k) addNote(b, 0.32 + 0.05 * k, noteHz(84 + (k % 5) * 2 + 12 * (k / 5)), 0.12f, 0.25, kBell);
    addRoom(b, 1.4f, 0.3f);
    fadeOut(b, 0.4);
    normalizePeak(b, 0.9f);
    return b;
}

}  // namespace assets::sounds
