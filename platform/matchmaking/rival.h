// A rival of the wager race: a recorded run over the race's 5 km, raced again as a ghost. It
// holds the car (number and upgrade levels), the level scene and the traffic seed it drove, the
// z and x positions it reached every 0.1 s of the race clock and, when the session recorded
// one, the input recording that drove it.
//
// File format (little-endian), version 1:
//   "NMRV"  u16 version  u8 nameLength  name (UTF-8, at most 32 bytes)
//   u8 scene (3..7)  u8 car (1..18)  3 bytes upgrades ('0'..'6')  u64 seed
//   u32 samples (1..kMaxSamples)  i32 z, i32 x of the first (cm), then for each later sample
//   i16 dz, i16 dx: its step from the one before (cm)
//   u32 inputLength  input (text, at most kMaxInput bytes)
//   u32 CRC-32 (the common polynomial, as zlib's crc32) of every byte before it.
// The name comes first so a tool can rename a rival by rewriting the head and the checksum.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Rival {
    static constexpr uint16_t kVersion = 1;
    static constexpr double kSamplePeriod = 0.1;  // s of race clock between samples
    static constexpr float kRaceMetres = 5000;
    static constexpr size_t kMaxName = 32;
    static constexpr uint32_t kMaxSamples = 6000;   // 10 minutes
    static constexpr uint32_t kMaxInput = 1 << 20;  // 1 MB of input text

    std::string name;           // shown in the lobby and on the result; empty: the player's own
    int scene = 3;              // level scene, 3..7
    int car = 1;                // car number, 1..18
    std::string upgrades = "000";  // power, handling, brake levels, '0'..'6' each
    uint64_t seed = 0;          // the traffic's seed
    std::vector<float> z;       // m, sample i at i * kSamplePeriod s
    std::vector<float> x;       // m, same times
    std::string input;          // the input recording (may be empty)

    // Whether the recording reaches the race's finish (a shorter one crashed or left).
    bool finished() const { return !z.empty() && z.back() >= kRaceMetres; }
    // Race-clock seconds at the finish, interpolated between samples; -1 when not finished.
    double finishSeconds() const;
    // Race-clock seconds of the last sample.
    double lastSeconds() const { return z.empty() ? 0 : double(z.size() - 1) * kSamplePeriod; }
    // z and x at race-clock time t (s), interpolated between samples; before the first sample the
    // first. After the last: a finished rival drives on at its last sample's speed, one that did
    // not finish stays where its recording ended.
    float zAt(double t) const;
    float xAt(double t) const;
};

// The bytes of a rival file.
std::string encodeRival(const Rival& rival);
// Reads a rival file; false with a one-line reason (damaged, another version, values out of
// range) and `out` unchanged on any fault.
bool decodeRival(const std::string& bytes, Rival& out, std::string& why);
// CRC-32 of `bytes` (the common polynomial; crc32("123456789") == 0xCBF43926).
uint32_t crc32(const std::string& bytes);
// "1:23.45" for seconds; "-" for a negative value.
std::string raceTimeText(double seconds);

}  // namespace platform
