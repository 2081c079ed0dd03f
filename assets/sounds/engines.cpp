// Engine loops, one per car, recorded at the reference speed of 4000 rpm so that the run's
// pitch of rpm/4000 plays them at the car's revolutions. A four-stroke engine fires every
// cylinder once per two turns of the crank: at 4000 rpm that cycle lasts 2 x 0.015 s = 1323
// samples exactly, so every sound here is built from whole engine cycles and loops cleanly.
#include <algorithm>
#include <array>

#include "assets/sounds/families.h"

namespace assets::sounds {

using namespace synth;

namespace {

constexpr double kReferenceRpm = 4000;
constexpr size_t kCycle = 1323;         // samples per engine cycle (two crank turns) at 4000 rpm
constexpr int kCyclesPerLoop = 48;      // 1.44 s loops
static_assert(kCycle * kReferenceRpm == 120.0 * kRate);

struct EngineProfile {
    int cylinders;       // firings per engine cycle
    float unevenTime;    // spread of firing instants (fraction of the even spacing): burble
    float unevenLevel;   // spread of pulse strength between cylinders
    double resonanceHz;  // exhaust resonance ringing after each firing
    double ringMs;       // how long that ringing lasts
    float thump;         // weight of the low pressure pulse of each firing
    float rumble;        // crank-order hum (half and first orders)
    double brightnessHz; // muffler low-pass
    float noise;         // intake and exhaust hiss
    float whine;         // supercharger or gear whine
    int whineOrder;      // whine frequency in multiples of the cycle frequency (33.3 Hz)
    float drive;         // saturation: grit of a loud exhaust
    uint32_t seed;
};

// Cheap small fours at the start of the garage, V8s in the middle-upper range, V10, W16 and V12s
// for the supercars.
const std::array<EngineProfile, kEngineCount> kProfiles = {{
    {4, 0.01f, 0.05f, 720, 3.0, 0.8f, 0.10f, 2600, 0.06f, 0.00f, 0, 1.2f, 1},    // 1 small 1.2 four
    {4, 0.02f, 0.07f, 610, 3.5, 0.9f, 0.12f, 2900, 0.05f, 0.00f, 0, 1.4f, 2},    // 2 1.6 four
    {3, 0.01f, 0.06f, 540, 4.0, 1.0f, 0.16f, 2500, 0.05f, 0.00f, 0, 1.5f, 3},    // 3 turbo triple
    {4, 0.02f, 0.06f, 820, 2.6, 0.7f, 0.08f, 4200, 0.10f, 0.00f, 0, 1.8f, 4},    // 4 hot hatch
    {4, 0.02f, 0.05f, 690, 3.0, 0.8f, 0.10f, 3600, 0.07f, 0.05f, 67, 1.6f, 5},  // 5 turbo four, spool whine
    {4, 0.14f, 0.18f, 430, 5.0, 1.1f, 0.22f, 2200, 0.05f, 0.00f, 0, 1.7f, 6},    // 6 flat four, unequal headers
    {5, 0.03f, 0.10f, 560, 4.0, 1.0f, 0.18f, 3000, 0.06f, 0.00f, 0, 1.8f, 7},    // 7 five-cylinder warble
    {6, 0.03f, 0.08f, 600, 3.2, 0.9f, 0.14f, 3300, 0.06f, 0.00f, 0, 1.7f, 8},    // 8 V6
    {6, 0.01f, 0.04f, 760, 2.8, 0.8f, 0.08f, 3900, 0.05f, 0.00f, 0, 1.5f, 9},    // 9 smooth straight six
    {6, 0.02f, 0.05f, 980, 2.2, 0.7f, 0.07f, 5200, 0.08f, 0.00f, 0, 2.0f, 10},   // 10 flat six, high revving
    {8, 0.16f, 0.20f, 380, 5.5, 1.3f, 0.28f, 2100, 0.05f, 0.00f, 0, 2.4f, 11},   // 11 muscle V8, cross-plane
    {8, 0.12f, 0.15f, 450, 4.5, 1.2f, 0.22f, 2600, 0.05f, 0.10f, 91, 2.2f, 12}, // 12 supercharged V8
    {8, 0.02f, 0.05f, 880, 2.4, 0.8f, 0.10f, 4800, 0.07f, 0.00f, 0, 2.2f, 13},   // 13 flat-plane V8
    {10, 0.04f, 0.08f, 1050, 2.0, 0.7f, 0.09f, 5600, 0.07f, 0.00f, 0, 2.3f, 14}, // 14 V10 screamer
    {8, 0.18f, 0.22f, 330, 6.5, 1.4f, 0.32f, 1800, 0.04f, 0.00f, 0, 2.6f, 15},   // 15 big-block V8
    {16, 0.03f, 0.06f, 640, 3.0, 1.0f, 0.16f, 3600, 0.08f, 0.06f, 73, 2.0f, 16},// 16 W16, quad turbo
    {12, 0.02f, 0.05f, 930, 2.4, 0.8f, 0.10f, 5000, 0.06f, 0.00f, 0, 2.0f, 17},  // 17 V12
    {12, 0.02f, 0.04f, 1150, 2.0, 0.7f, 0.08f, 6200, 0.07f, 0.02f, 83, 2.3f, 18},// 18 hyper V12
}};

const EngineProfile kGeneric = {6, 0.04f, 0.08f, 620, 3.2, 0.9f, 0.14f, 3200, 0.06f, 0.0f, 0, 1.7f, 99};

// Adds one firing at sample `at` of the loop: a short pressure lobe and the ringing of the
// exhaust behind it. Tails wrap round to the start of the loop.
void addFiring(Buffer& b, long long at, float level, const EngineProfile& p) {
    const double ring = p.ringMs / 1000.0;
    const size_t n = samplesFor(ring * 6 + 0.004);
    const double lobe = 0.0025;  // seconds of the pressure lobe
    const double fall = std::exp(-1.0 / (ring * kRate));
    const Wavetable& sine = sineTable();
    const long long len = static_cast<long long>(b.size());
    size_t idx = static_cast<size_t>(((at % len) + len) % len);
    double decay = 1;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double pulse = t < lobe ? sine.at(0.5 * t / lobe) : 0.0;
        double ringV = decay * sine.at(p.resonanceHz * t) * std::min(1.0, t / 0.0005);
        decay *= fall;
        b[idx] += level * float(p.thump * pulse + 0.6 * ringV);
        if (++idx == b.size()) idx = 0;
    }
}

// Fixed per-cylinder offsets (timing and strength) from the profile's seed: the engine's own
// irregular rhythm, identical in every cycle.
struct Cylinder { double offset; float level; };
std::vector<Cylinder> cylinders(const EngineProfile& p) {
    Noise nz(p.seed * 7919u + 1u);
    std::vector<Cylinder> c(static_cast<size_t>(p.cylinders));
    for (int i = 0; i < p.cylinders; ++i) {
        double even = double(i) / p.cylinders;
        double skew = p.unevenTime * nz.white() / p.cylinders;
        c[size_t(i)] = {even + skew, 1.0f + p.unevenLevel * nz.white()};
    }
    return c;
}

Buffer firings(const EngineProfile& p, size_t n) {
    Buffer b(n, 0.0f);
    Noise life(p.seed * 104729u + 3u);
    auto cyl = cylinders(p);
    for (int c = 0; c < kCyclesPerLoop; ++c) {
        for (auto& cy : cyl) {
            double pos = (double(c) + cy.offset) * kCycle + 2.0 * life.white();
            float level = cy.level * (1.0f + 0.04f * life.white());
            addFiring(b, static_cast<long long>(std::lround(pos)), level, p);
        }
    }
    return b;
}

// Crank hum and whine: sines at whole orders of the cycle frequency, so they fit the loop.
void addOrders(Buffer& b, const EngineProfile& p) {
    const double cycleHz = kReferenceRpm / 120.0;
    const double crankHz = 2 * cycleHz;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double v = p.rumble * (0.6 * sinCycles(crankHz * 0.5 * t) + 0.4 * sinCycles(crankHz * t + 0.16));
        if (p.whine > 0) v += p.whine * sinCycles(cycleHz * p.whineOrder * t);
        b[i] += static_cast<float>(v);
    }
}

// Hiss breathing with the firings: noise shaped by the loop's own envelope.
void addBreath(Buffer& b, const EngineProfile& p) {
    Buffer hiss(b.size());
    Noise nz(p.seed * 31u + 5u);
    for (float& s : hiss) s = nz.white();
    filterLooped(hiss, Biquad::bandpass(1600 + 30.0 * p.cylinders * 10, 0.8));
    Buffer env(b.size());
    for (size_t i = 0; i < b.size(); ++i) env[i] = std::fabs(b[i]);
    filterLooped(env, OnePole(120));
    float level = peakOf(env);
    if (level <= 0) return;
    for (size_t i = 0; i < b.size(); ++i) b[i] += p.noise * hiss[i] * (0.4f + env[i] / level);
}

Buffer buildEngine(const EngineProfile& p) {
    Buffer b = firings(p, engineFrames());
    normalizePeak(b, 1.0f);
    addOrders(b, p);
    addBreath(b, p);
    filterLooped(b, Biquad::lowpass(p.brightnessHz, 0.8));
    filterLooped(b, Biquad::highpass(35));
    normalizePeak(b, 1.0f);
    for (float& s : b) s = std::tanh(s * p.drive);
    // Saturation adds fizz above the muffler's range; take the edge off it again.
    filterLooped(b, Biquad::lowpass(p.brightnessHz * 1.8, 0.7));
    // Engines share one loudness; the run sets their volume under the effects.
    normalizeRms(b, 0.26f, 0.85f);
    return b;
}

}  // namespace

size_t engineFrames() { return kCycle * kCyclesPerLoop; }

Buffer carEngine(int carNumber) {
    return buildEngine(kProfiles[size_t(std::clamp(carNumber, 1, kEngineCount) - 1)]);
}

Buffer genericEngine() { return buildEngine(kGeneric); }

}  // namespace assets::sounds
