#include "engine/core/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine::numtext {

namespace {

// A decimal d.ddd x 10^exponent: its digits without the point and the exponent of the first.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

template <class T>
T readBack(const char* s) {
    if constexpr (std::is_same_v<T, float>) return std::strtof(s, nullptr);
    else return std::strtod(s, nullptr);
}

std::string scientificText(const Decimal& d) {
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    std::string s(1, d.digits[0]);
    if (d.digits.size() > 1) s += "." + d.digits.substr(1);
    return s + exp;
}

// Fixed notation of d, which stands for v. A whole number is written with all its digits exact:
// every choice of them is as long, and the exact one is the nearest.
std::string fixedText(const Decimal& d, double v) {
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent < 0) return "0." + std::string(-d.exponent - 1, '0') + d.digits;
    if (d.exponent + 1 > n) {
        char buf[320];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    if (d.exponent + 1 == n) return d.digits;
    return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
}

// The p-digit decimal nearest to v (printf rounds exactly), and its neighbours one unit of the
// last digit below and above.
Decimal nearest(double v, int p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, v);
    Decimal d;
    const char* c = buf;
    for (; *c != 'e'; ++c)
        if (*c != '.') d.digits += *c;
    d.exponent = std::atoi(c + 1);
    return d;
}

Decimal step(Decimal d, int direction) {
    int i = static_cast<int>(d.digits.size()) - 1;
    if (direction > 0) {
        for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
        if (i < 0) return {"1" + d.digits.substr(0, d.digits.size() - 1), d.exponent + 1};
        ++d.digits[i];
    } else {
        for (; i >= 0 && d.digits[i] == '0'; --i) d.digits[i] = '9';
        if (i < 0) return {};
        --d.digits[i];
        if (d.digits[0] == '0') {
            if (d.digits.size() == 1) return {};
            d.digits = d.digits.substr(1) + "9";
            --d.exponent;
        }
    }
    return d;
}

template <class T>
bool roundTrips(const Decimal& d, T v) {
    return !d.digits.empty() && readBack<T>(scientificText(d).c_str()) == v;
}

// The shortest decimal that reads back as v; of several that short, the nearest to v.
template <class T>
Decimal shortestDecimal(T v) {
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    for (int p = 1; p <= kMaxDigits; ++p) {
        Decimal best = nearest(v, p);
        if (roundTrips(best, v)) return best;
        const Decimal below = step(best, -1), above = step(best, +1);
        const bool lo = roundTrips(below, v), hi = roundTrips(above, v);
        if (lo && hi) {
            const long double dl = std::fabs(std::strtold(scientificText(below).c_str(), nullptr) - v);
            const long double dh = std::fabs(std::strtold(scientificText(above).c_str(), nullptr) - v);
            return dl <= dh ? below : above;
        }
        if (lo) return below;
        if (hi) return above;
    }
    return nearest(v, kMaxDigits);  // not reached: max_digits10 digits always read back
}

template <class T>
std::string shortestText(T v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    const std::string sign = std::signbit(v) ? "-" : "";
    if (v == 0) return sign + "0";
    const Decimal d = shortestDecimal(std::fabs(v));
    std::string fixed = fixedText(d, std::fabs(v)), sci = scientificText(d);
    return sign + (fixed.size() <= sci.size() ? fixed : sci);
}

// Only the characters of a plain decimal; also no leading "+" and no digit-less mantissa.
bool plainDecimal(std::string_view s) {
    if (s.empty()) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    bool digit = false;
    for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
        if (s[i] >= '0' && s[i] <= '9') digit = true;
        else if (s[i] != '.') return false;
    }
    if (!digit) return false;
    if (i == s.size()) return true;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

bool nonZeroMantissa(std::string_view s) {
    for (char c : s) {
        if (c == 'e' || c == 'E') break;
        if (c >= '1' && c <= '9') return true;
    }
    return false;
}

template <class T>
bool parseText(std::string_view s, T& out) {
    if (!plainDecimal(s)) return false;
    const std::string text(s);
    char* end = nullptr;
    errno = 0;
    T v;
    if constexpr (std::is_same_v<T, float>) v = std::strtof(text.c_str(), &end);
    else v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return false;
    // Too large, or so small that only zero is left: out of range. A subnormal is a value.
    if (errno == ERANGE && (std::isinf(v) || (v == 0 && nonZeroMantissa(s)))) return false;
    out = v;
    return true;
}

}  // namespace

std::string shortest(float v) { return shortestText(v); }
std::string shortest(double v) { return shortestText(v); }

std::string general(double v, int precision) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    return buf;
}

bool parse(std::string_view s, float& out) { return parseText(s, out); }
bool parse(std::string_view s, double& out) { return parseText(s, out); }

}  // namespace engine::numtext
