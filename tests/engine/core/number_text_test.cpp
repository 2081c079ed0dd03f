// The number helper must write and read exactly what the standard library's <charconv> does
// where it has floating-point support (g++), since reports, saves and recordings are compared
// byte for byte across builds.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/core/number_text.h"

namespace {

using engine::numtext::general;
using engine::numtext::parse;
using engine::numtext::shortest;

// Holds the number helper to std::to_chars and std::from_chars, so the expected results are mostly
// computed during the run instead of typed in. Writing is tried on chosen edge values, then over a
// sweep of bit patterns, then with a fixed precision. Reading gives both parsers the same strings
// and compares acceptance as well as value. The tests share no state and can run in any order.
template <class T>
std::string charconv(T v) {
    char buf[64];
    // to_chars writes no terminating zero, so the string has to end at r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

float fromBits(uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

TEST(NumberText, ShortestMatchesCharconvOnEdgeValues) {
    const float floats[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.3f, 2.0345f, 1e10f, 1e-5f, 123456792.0f,
                            1e7f, 1e16f, 9.999999e15f, 3.4028235e38f, 1.17549435e-38f, 1.4e-45f,
                            std::numeric_limits<float>::denorm_min(), 8388608.0f, 16777216.0f,
                            0.001f, 1234.5f, 100.0f, 65536.0f};
    for (float f : floats) EXPECT_EQ(shortest(f), charconv(f)) << f;
    const double doubles[] = {0.0, 0.1, 1.0 / 3, 1e22, 1e23, 5e-324, 1.7976931348623157e308, 2.5, 0.016666666666666666,
                              123456789012345678.0, 1e-7};
    for (double d : doubles) EXPECT_EQ(shortest(d), charconv(d)) << d;
    EXPECT_EQ(shortest(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(shortest(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(shortest(std::nanf("")), "nan");
}

// Every 4099th float bit pattern (all exponents, both signs) and random doubles.
TEST(NumberText, ShortestMatchesCharconvAcrossTheRange) {
    int differ = 0;
    // The counter is 64 bits wide because a 32-bit one would wrap before it could pass 0xffffffff.
    // An odd stride also varies the low mantissa bits, which a step of 4096 would leave unchanged.
    // Five differences end the sweep, so a broken build doesn't flood the log.
    for (uint64_t b = 0; b <= 0xffffffffu && differ < 5; b += 4099) {
        const float f = fromBits(static_cast<uint32_t>(b));
        if (!std::isfinite(f)) continue;
        const std::string mine = shortest(f), std = charconv(f);
        if (mine != std) {
            EXPECT_EQ(mine, std) << "bits " << b;
            ++differ;
        }
    }
    std::mt19937_64 rng(7);
    // differ carries over from the float sweep: if that already found five mismatches, no double
    // is tried.
    for (int i = 0; i < 20000 && differ < 5; ++i) {
        double d;
        const uint64_t bits = rng();
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) continue;
        const std::string mine = shortest(d), std = charconv(d);
        if (mine != std) {
            EXPECT_EQ(mine, std) << "bits " << bits;
            ++differ;
        }
    }
}

TEST(NumberText, GeneralMatchesCharconvWithPrecision) {
    // The values fall on both sides of the switch to an exponent: with five digits 98.7654321
    // gives 98.765, while 123456 gives 1.2346e+05.
    for (float f : {0.0f, 1.5f, 123456.0f, 1e-7f, 98.7654321f, -3.25e12f}) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 5);
        EXPECT_EQ(general(f, 5), std::string(buf, r.ptr));
    }
}

// What parses: exactly the plain decimals std::from_chars takes whole, to the same value.
TEST(NumberText, ParseAcceptsWhatCharconvAccepts) {
    const char* cases[] = {"0",   "-0",    "1",     "-2.5",  ".5",   "5.",   "1e5",  "1E-5", "1e+5", "0.1",
                           "3.4028235e38", "1e-40", "00012", "",     "-",    "+1",   " 1",   "1 ",   "1e",
                           "1e+",  "e5",   ".",     "-.",    "0x1p3", "1..2", "1e5.5", "--1", "1-", "1e999",
                           "1e-999", "abc", "1,5",  "1.5f"};
    for (const char* c : cases) {
        const std::string s = c;
        float want = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), want);
        // from_chars succeeds on a valid prefix, so the end pointer must be checked too: "1.5f"
        // reads as 1.5 but stops at the f, and counts as refused.
        const bool stdOk = r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
        // No case parses to -123, so a write by a failed parse would show.
        float got = -123;
        EXPECT_EQ(parse(s, got), stdOk) << "'" << s << "'";
        if (stdOk) EXPECT_EQ(got, want) << "'" << s << "'";
        else EXPECT_EQ(got, -123) << "a failed parse leaves the value alone: '" << s << "'";
    }
    // from_chars reads these, but a number the game takes is always finite: they fail here.
    for (const char* c : {"inf", "nan", "-inf", "infinity"}) {
        double d = 0;
        EXPECT_FALSE(parse(c, d)) << c;
    }
    double d = 0;
    ASSERT_TRUE(parse("0.016666666666666666", d));
    EXPECT_EQ(d, 0.016666666666666666);
    // 1e400 is beyond the largest double, about 1.8e308, so this is the overflow case for the
    // double overload.
    EXPECT_FALSE(parse("1e400", d));
}

}  // namespace
