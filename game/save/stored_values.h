// The one checked path by which the game reads plain stored numbers.
//
// The game writes every number it later reads, so a value outside the range the game writes
// comes from a hand edit or a damaged copy. Such a value reads as the key's missing-key
// default, the same rule game/save_formats.h applies to the composite strings: the game never
// computes with a number it could not have written (car 2147483648, a NaN volume), and never
// writes the fallback back, so the stored value stays for the player to see and mend.
#pragma once
#include <climits>
#include <string>

#include "engine/prefs/prefs.h"

namespace save {

// The int stored under key when it lies in [lo, hi]; `fallback` when the key is missing, holds
// another type or lies outside the range.
int readInt(engine::PrefsStore& store, const std::string& key, int fallback, int lo, int hi);
// The same through the running engine's store.
int readInt(const std::string& key, int fallback, int lo = INT_MIN, int hi = INT_MAX);

// The float stored under key when it is finite and lies in [lo, hi]; `fallback` otherwise.
float readFloat(engine::PrefsStore& store, const std::string& key, float fallback, float lo, float hi);
float readFloat(const std::string& key, float fallback, float lo, float hi);

// A car number read from the store: 1..18, else `fallback` (car 1 unless the caller knows
// better).
int readCarNumber(const std::string& key, int fallback = 1);

// a + b without wrapping: the sum clamped to the int range (money is one 32-bit integer).
// Wide arguments, so a change such as -INT_MIN or a multiplied reward is summed exactly.
constexpr int saturatingAdd(long long a, long long b) {
    long long s = a + b;
    return s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : static_cast<int>(s);
}

}  // namespace save
