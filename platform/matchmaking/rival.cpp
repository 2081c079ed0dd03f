// Rival files: writing, reading and checking (see rival.h for the layout).
#include "platform/matchmaking/rival.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace platform {

namespace {
// Four bytes with no terminating zero, so both uses pass the length 4 themselves.
constexpr char kMagic[4] = {'N', 'M', 'R', 'V'};
constexpr float kCm = 100;
constexpr float kMaxAbs = 2.0e7f;  // m: well inside what an i32 of centimetres holds

// Appends the low `bytes` bytes of v, lowest first: 0x0102 in 2 bytes goes out as 02 01. Higher
// bits are dropped, so the caller picks a width that holds the value.
void put(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

// Sequential little-endian reader; every read past the end fails the whole read.
class Reader {
public:
    // Keeps a reference, so the string must outlive the reader; decodeRival holds both of its
    // strings in locals for this.
    explicit Reader(const std::string& b) : b_(b) {}
    bool get(uint64_t& v, int bytes) {
        // pos_ never passes the size, so the subtraction cannot wrap, whereas pos_ + n could for a
        // huge n. A failed read leaves v and pos_ as they were.
        if (b_.size() - pos_ < size_t(bytes)) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i) v |= uint64_t(uint8_t(b_[pos_ + size_t(i)])) << (8 * i);
        pos_ += size_t(bytes);
        return true;
    }
    bool text(std::string& s, size_t n) {
        if (b_.size() - pos_ < n) return false;
        s = b_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    size_t pos() const { return pos_; }

private:
    const std::string& b_;
    size_t pos_ = 0;
};

// Centimetres of m held to +-limit metres (a NaN reads 0).
int32_t centimetres(float m, float limit) {
    // NaN passes through clamp unchanged and lround has no defined result for it, so it is caught
    // first; infinities are clamped to the limit.
    if (!(m == m)) return 0;
    return int32_t(std::lround(double(std::clamp(m, -limit, limit)) * kCm));
}

// f may exceed 1, which carries the line on past b; sampleAt extrapolates this way.
float lerp(float a, float b, double f) { return float(a + (b - a) * f); }

// Sample value at time t over `v` (see zAt); `extrapolate` carries the last speed on.
float sampleAt(const std::vector<float>& v, double t, bool extrapolate) {
    if (v.empty()) return 0;
    const double at = t / Rival::kSamplePeriod;
    if (at <= 0) return v.front();
    const size_t last = v.size() - 1;
    if (at >= double(last)) {
        // A single sample gives no speed to carry on, so it is held. With samples 0, 10, 30 and t
        // = 0.4, at is 4 and the result is 10 + 20 * 3 = 70; without extrapolation it stays 30.
        if (!extrapolate || last == 0) return v.back();
        return lerp(v[last - 1], v[last], at - double(last - 1));
    }
    // Here at is below last, so i + 1 is still a valid index.
    const size_t i = size_t(at);
    return lerp(v[i], v[i + 1], at - double(i));
}

bool validUpgrades(const std::string& u) {
    if (u.size() != 3) return false;
    for (char c : u)
        if (c < '0' || c > '6') return false;
    return true;
}

bool validName(const std::string& n) {
    for (unsigned char c : n)
        if (c < 0x20 || c == 0x7f) return false;  // no control characters; UTF-8 bytes pass
    return true;
}
}  // namespace

uint32_t crc32(const std::string& bytes) {
    // Built once, on the first call: entry i is what eight single-bit steps make of the byte i, so
    // the loop below can take a whole byte at a time.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

double Rival::finishSeconds() const {
    for (size_t i = 0; i < z.size(); ++i) {
        if (z[i] < kRaceMetres) continue;
        if (i == 0) return 0;
        // The sample before is short of the line and this one is at or past it, so the divisor is
        // positive. With 4990 m at sample 999 and 5010 m at sample 1000, f is 0.5 and the finish
        // is 99.95 s.
        const double f = (kRaceMetres - z[i - 1]) / double(z[i] - z[i - 1]);
        return (double(i - 1) + f) * kSamplePeriod;
    }
    return -1;
}

// Only z drives on after a finish; x keeps its last value.
float Rival::zAt(double t) const { return sampleAt(z, t, finished()); }
float Rival::xAt(double t) const { return sampleAt(x, t, false); }

// The order and widths of the fields must match decodeRival; a change to the layout has to be made
// in both, with a new kVersion.
std::string encodeRival(const Rival& r) {
    std::string out(kMagic, 4);
    put(out, Rival::kVersion, 2);
    const std::string name = r.name.substr(0, Rival::kMaxName);
    put(out, name.size(), 1);
    out += name;
    put(out, uint64_t(r.scene), 1);
    put(out, uint64_t(r.car), 1);
    // Pads short upgrades with zeros and cuts long ones, as the field is always three bytes: "2"
    // becomes "200".
    out += (r.upgrades + "000").substr(0, 3);
    put(out, r.seed, 8);
    const size_t n = std::min<size_t>(r.z.size(), Rival::kMaxSamples);
    put(out, n, 4);
    // The first sample whole, then each as the step from the one before, in whole centimetres
    // (a step held to what an i16 holds carries its rest into the next one).
    int64_t z = 0, x = 0;
    for (size_t i = 0; i < n; ++i) {
        const int64_t wantZ = centimetres(r.z[i], kMaxAbs), wantX = centimetres(i < r.x.size() ? r.x[i] : 0, kMaxAbs);
        if (i == 0) {
            put(out, uint32_t(int32_t(wantZ)), 4);
            put(out, uint32_t(int32_t(wantX)), 4);
            z = wantZ;
            x = wantX;
            continue;
        }
        // The step is taken from the position the reader will have reached, not from the previous
        // sample, so errors do not add up. A jump of 40000 cm is written as 32767, and if the next
        // sample stays there its step is the remaining 7233.
        const int64_t dz = std::clamp<int64_t>(wantZ - z, INT16_MIN, INT16_MAX);
        const int64_t dx = std::clamp<int64_t>(wantX - x, INT16_MIN, INT16_MAX);
        put(out, uint16_t(int16_t(dz)), 2);
        put(out, uint16_t(int16_t(dx)), 2);
        z += dz;
        x += dx;
    }
    const std::string input = r.input.substr(0, Rival::kMaxInput);
    put(out, input.size(), 4);
    out += input;
    // The checksum is computed before put appends anything, so it covers exactly the bytes ahead
    // of it.
    put(out, crc32(out), 4);
    return out;
}

bool decodeRival(const std::string& bytes, Rival& out, std::string& why) {
    // Ten bytes hold the magic, the version and the checksum, so the reads of these below cannot
    // run short.
    if (bytes.size() < 4 + 2 + 4 || bytes.compare(0, 4, kMagic, 4) != 0) {
        why = "not a rival file";
        return false;
    }
    const std::string body = bytes.substr(0, bytes.size() - 4);
    const std::string tailBytes = bytes.substr(bytes.size() - 4);
    Reader tail(tailBytes);
    uint64_t stored = 0;
    tail.get(stored, 4);
    Reader in(body);
    std::string magic;
    uint64_t version = 0;
    in.text(magic, 4);
    in.get(version, 2);
    // Checked before the checksum, so a file of another version is reported as such whatever its
    // layout.
    if (version != Rival::kVersion) {
        why = "version " + std::to_string(version) + ", this game reads version " + std::to_string(Rival::kVersion);
        return false;
    }
    if (crc32(body) != uint32_t(stored)) {
        why = "damaged (checksum mismatch)";
        return false;
    }
    // Filled apart from `out`, which is assigned only after the last check has passed.
    Rival r;
    uint64_t nameLength = 0, scene = 0, car = 0, samples = 0, inputLength = 0;
    // Each length is checked against its limit before it is used, and the first failure stops the
    // chain.
    bool ok = in.get(nameLength, 1) && nameLength <= Rival::kMaxName && in.text(r.name, nameLength) &&
              in.get(scene, 1) && in.get(car, 1) && in.text(r.upgrades, 3) && in.get(r.seed, 8) &&
              in.get(samples, 4) && samples >= 1 && samples <= Rival::kMaxSamples;
    // Summed as 64-bit whole centimetres: 6000 steps cannot overflow, and no float rounding builds
    // up from sample to sample.
    int64_t z = 0, x = 0;
    for (uint64_t i = 0; ok && i < samples; ++i) {
        uint64_t a = 0, b = 0;
        const int bytes = i == 0 ? 4 : 2;
        ok = in.get(a, bytes) && in.get(b, bytes);
        if (i == 0) {
            z = int32_t(uint32_t(a));
            x = int32_t(uint32_t(b));
        } else {
            // The narrowing to int16_t brings the sign back: 0xFFFF is a step of -1 cm.
            z += int16_t(uint16_t(a));
            x += int16_t(uint16_t(b));
        }
        r.z.push_back(float(double(z) / kCm));
        r.x.push_back(float(double(x) / kCm));
    }
    // The input must end exactly where the body does, so extra bytes are refused too.
    ok = ok && in.get(inputLength, 4) && inputLength <= Rival::kMaxInput && in.text(r.input, inputLength) &&
         in.pos() == body.size();
    if (!ok) {
        why = "damaged (its lengths do not add up)";
        return false;
    }
    r.scene = int(scene);
    r.car = int(car);
    // A matching checksum only shows that the bytes agree with each other, so the values still
    // need their own check. The message gives scene and car whichever of the checks failed.
    if (r.scene < 3 || r.scene > 7 || r.car < 1 || r.car > 18 || !validUpgrades(r.upgrades) || !validName(r.name)) {
        why = "values out of range (scene " + std::to_string(scene) + ", car " + std::to_string(car) + ")";
        return false;
    }
    out = std::move(r);
    return true;
}

std::string raceTimeText(double seconds) {
    if (seconds < 0 || !std::isfinite(seconds)) return "-";
    // Rounding to hundredths before splitting lets the carry reach the minutes: 59.996 s becomes
    // 6000 hundredths and prints as 1:00.00.
    const long hundredths = std::lround(seconds * 100);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld.%02ld", hundredths / 6000, (hundredths / 100) % 60, hundredths % 100);
    return buf;
}

}  // namespace platform
