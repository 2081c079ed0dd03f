/*
 * Each reader fetches a stored number, tests it against an inclusive range and returns the
 * caller's fallback when the test fails; the overloads without a store argument forward to the
 * running engine's store.
 */
#include "game/save/stored_values.h"

#include <cmath>

#include "game/save/save_formats.h"

namespace save {

int readInt(engine::PrefsStore& store, const std::string& key, int fallback, int lo, int hi) {
    std::optional<int64_t> v = store.getInt64(key);
    // The test runs on the 64-bit value before the cast, so 4294967297 falls back instead of
    // narrowing to 1.
    return v && *v >= lo && *v <= hi ? static_cast<int>(*v) : fallback;
}

int readInt(const std::string& key, int fallback, int lo, int hi) {
    return readInt(engine::Prefs::store(), key, fallback, lo, hi);
}

float readFloat(engine::PrefsStore& store, const std::string& key, float fallback, float lo, float hi) {
    if (!store.hasKey(key)) return fallback;
    float v = store.getFloat(key);
    return std::isfinite(v) && v >= lo && v <= hi ? v : fallback;
}

float readFloat(const std::string& key, float fallback, float lo, float hi) {
    return readFloat(engine::Prefs::store(), key, fallback, lo, hi);
}

int readCarNumber(const std::string& key, int fallback) { return readInt(key, fallback, 1, kCarCount); }

}  // namespace save
