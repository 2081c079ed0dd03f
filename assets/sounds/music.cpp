// The menu music: 32 s in D major at 90 beats a minute (12 bars), soft pads, a sine bass, a
// quiet arpeggio and a gentle lead, in a small room. Every note is written into the loop with
// its tail wrapping to the start and the room runs over the loop twice, so the loop is seamless.
#include <algorithm>
#include <array>

#include "assets/sounds/families.h"

namespace assets::sounds {

using namespace synth;

namespace {

constexpr size_t kBeat = kRate * 60 / 90;  // 29400 samples
constexpr size_t kBar = kBeat * 4;
constexpr int kBars = 12;
constexpr size_t kLoop = kBar * kBars;     // 32 s

struct Chord { int bass; std::array<int, 4> pad; };
// Dmaj9, Bm11, Gmaj9, Asus, F#m7, Bm(add9), Em9, A7, Gmaj7, D/F#, Em7, A7sus4.
const Chord kChords[kBars] = {
    {38, {57, 61, 64, 66}}, {35, {57, 62, 64, 66}}, {43, {57, 59, 62, 66}}, {45, {57, 59, 62, 64}},
    {42, {57, 61, 64, 66}}, {35, {57, 61, 62, 66}}, {40, {55, 59, 62, 66}}, {45, {55, 57, 61, 64}},
    {43, {54, 57, 59, 62}}, {42, {57, 62, 64, 66}}, {40, {55, 59, 62, 64}}, {45, {55, 57, 62, 64}},
};

struct Note { int bar; double beat; double beats; int midi; };
// Call (bars 1-4), answer (5-8), a higher variation that settles (9-12).
const Note kLead[] = {
    {0, 0, 1.5, 78}, {0, 1.5, 0.5, 76}, {0, 2, 2, 74},
    {1, 1, 1, 73},   {1, 2, 1, 74},     {1, 3, 1, 78},
    {2, 0, 2, 81},   {2, 2, 1, 79},     {2, 3, 1, 78},
    {3, 0, 3, 76},
    {4, 0, 1.5, 73}, {4, 1.5, 0.5, 74}, {4, 2, 2, 76},
    {5, 0, 1, 78},   {5, 1, 1, 76},     {5, 2, 2, 74},
    {6, 0, 1.5, 71}, {6, 1.5, 0.5, 74}, {6, 2, 1, 76}, {6, 3, 1, 79},
    {7, 0, 2, 76},   {7, 2, 2, 73},
    {8, 0, 1, 74},   {8, 1, 1, 78},     {8, 2, 1.5, 81}, {8, 3.5, 0.5, 83},
    {9, 0, 2, 81},   {9, 2, 2, 78},
    {10, 0, 1.5, 79}, {10, 1.5, 0.5, 78}, {10, 2, 2, 76},
    {11, 0, 2, 73},  {11, 3, 1, 69},
};

size_t at(int bar, double beat) { return size_t(bar) * kBar + size_t(beat * double(kBeat)); }

// Writes a held tone from a wavetable into the loop; the envelope rises over `attack`, holds
// for `hold` seconds and falls with time constant tauR, and the tail wraps round.
void addTone(Buffer& out, size_t start, const Wavetable& w, double hz, float amp, double attack, double hold,
             double tauR, double vibrato = 0) {
    const size_t n = samplesFor(hold + tauR * 4.5);
    const size_t len = out.size();
    const Wavetable& sine = sineTable();
    AttackRelease env(attack, hold, tauR);
    const double step = hz / kRate;
    const double vibStep = 5.2 / kRate, vibRise = 1.0 / (0.5 * kRate);
    double vibPhase = 0, vibDepth = 0;
    float phase = 0;
    size_t idx = start % len;
    for (size_t i = 0; i < n; ++i) {
        if (vibrato > 0) {
            vibPhase += vibStep;
            vibDepth = std::min(vibrato, vibDepth + vibrato * vibRise);
            phase += static_cast<float>(step * (1.0 + vibDepth * sine.at(vibPhase)));
        } else {
            phase += static_cast<float>(step);
        }
        if (phase >= 1.0f) phase -= 1.0f;
        out[idx] += amp * env.next() * w.atUnit(phase);
        if (++idx == len) idx = 0;
    }
}

// One bar of pad: every voice of the chord in two detuned copies under one shared envelope,
// summed in one pass so the loop is written once per sample.
void addPadBar(Buffer& out, const Wavetable& pad, const Chord& chord, size_t start) {
    constexpr int kVoices = 8;
    float phase[kVoices] = {}, step[kVoices];
    for (int v = 0; v < kVoices; ++v) {
        double cents = v % 2 ? 6.0 : -7.0;
        step[v] = static_cast<float>(noteHz(chord.pad[size_t(v / 2)] + cents / 100.0) / kRate);
        phase[v] = 0.13f * float(v);
    }
    const double barSec = double(kBar) / kRate;
    AttackRelease env(0.9, barSec - 0.2, 0.55);
    const size_t n = samplesFor(barSec - 0.2 + 0.55 * 4.5);
    const size_t len = out.size();
    size_t idx = start % len;
    for (size_t i = 0; i < n; ++i) {
        float sum = 0;
        for (int v = 0; v < kVoices; ++v) {
            phase[v] += step[v];
            if (phase[v] >= 1.0f) phase[v] -= 1.0f;
            sum += pad.atUnit(phase[v]);
        }
        out[idx] += 0.035f * env.next() * sum;
        if (++idx == len) idx = 0;
    }
}

void addPads(Buffer& out) {
    const Wavetable pad({1.0f, 0.42f, 0.22f, 0.12f, 0.07f, 0.04f});
    for (int b = 0; b < kBars; ++b) addPadBar(out, pad, kChords[b], at(b, 0));
}

void addBass(Buffer& out) {
    const Wavetable bass({1.0f, 0.25f, 0.06f});
    const double beat = double(kBeat) / kRate;
    for (int b = 0; b < kBars; ++b) {
        double hz = noteHz(kChords[b].bass);
        addTone(out, at(b, 0), bass, hz, 0.16f, 0.02, beat * 2.2, 0.25);
        addTone(out, at(b, 2.5), bass, hz * (b % 2 ? 1.5 : 1.0), 0.11f, 0.02, beat * 1.2, 0.2);
    }
}

// Eighth notes through the chord, an octave up, quiet and short.
void addArpeggio(Buffer& out) {
    const Wavetable pluck({1.0f, 0.3f, 0.12f, 0.05f});
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int b = 0; b < kBars; ++b)
        for (int e = 0; e < 8; ++e) {
            int m = kChords[b].pad[size_t(pattern[e])] + 12;
            float amp = (e % 2 ? 0.022f : 0.03f);
            addTone(out, at(b, e * 0.5), pluck, noteHz(m), amp, 0.004, 0.02, 0.32);
        }
}

void addLead(Buffer& out) {
    const Wavetable lead({1.0f, 0.16f, 0.06f, 0.02f});
    const double beat = double(kBeat) / kRate;
    for (const Note& n : kLead)
        addTone(out, at(n.bar, n.beat), lead, noteHz(n.midi), 0.07f, 0.06, n.beats * beat - 0.05, 0.28, 0.004);
}

}  // namespace

size_t menuMusicFrames() { return kLoop; }

Buffer menuMusic() {
    Buffer dry(kLoop, 0.0f);
    addPads(dry);
    addBass(dry);
    addArpeggio(dry);
    addLead(dry);
    filterLooped(dry, Biquad::lowpass(5500, 0.6));
    // The room: fill its delay lines with the loop's last 4 s (its tail has died away by then),
    // then the pass to keep.
    Reverb room(2.2f, 0.45f);
    for (size_t i = kLoop - samplesFor(4.0); i < kLoop; ++i) room.process(dry[i]);
    Buffer out(kLoop);
    for (size_t i = 0; i < kLoop; ++i) out[i] = dry[i] + 0.35f * room.process(dry[i]);
    filterLooped(out, Biquad::highpass(30));
    normalizePeak(out, 0.8f);
    return out;
}

}  // namespace assets::sounds
