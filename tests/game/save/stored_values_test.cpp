// The checked path for stored numbers: a value the game never writes reads as its fallback.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>

#include "engine/prefs/prefs.h"
#include "game/run/velocitytest.h"
#include "game/save/stored_values.h"
#include "support/scene_harness.h"

namespace {

TEST(StoredValues, IntsOutsideTheirRangeOrOfAnotherTypeReadAsTheFallback) {
    auto store = engine::openPrefsMemory();
    store->setInt("car", 7);
    store->setInt("low", INT_MIN);
    store->setInt("high", INT_MAX);
    store->setString("text", "5");
    store->setFloat("float", 5.0f);
    struct Case { const char* key; int expected; } cases[] = {
        {"car", 7}, {"low", 1}, {"high", 1}, {"text", 1}, {"float", 1}, {"missing", 1},
    };
    for (auto c : cases) EXPECT_EQ(save::readInt(*store, c.key, 1, 1, 18), c.expected) << c.key;
    EXPECT_EQ(save::readInt(*store, "low", 0, INT_MIN, INT_MAX), INT_MIN);
}

TEST(StoredValues, FloatsThatAreNotFiniteOrOutOfRangeReadAsTheFallback) {
    auto store = engine::openPrefsMemory();
    store->setFloat("half", 0.5f);
    store->setFloat("big", 3.0f);
    store->setFloat("inf", INFINITY);
    EXPECT_FLOAT_EQ(save::readFloat(*store, "half", 1, 0, 1), 0.5f);
    EXPECT_FLOAT_EQ(save::readFloat(*store, "big", 1, 0, 1), 1.0f);
    EXPECT_FLOAT_EQ(save::readFloat(*store, "inf", 1, 0, 1), 1.0f);
    EXPECT_FLOAT_EQ(save::readFloat(*store, "missing", 0.25f, 0, 1), 0.25f);
}

TEST(StoredValues, SaturatingAddNeverWraps) {
    EXPECT_EQ(save::saturatingAdd(INT_MAX - 5, 10), INT_MAX);
    EXPECT_EQ(save::saturatingAdd(INT_MIN + 5, -10), INT_MIN);
    EXPECT_EQ(save::saturatingAdd(1000, -300), 700);
}

// A car number the garage never writes drives the same car as a save without the key, never
// an out-of-range one (INT_MIN used to overflow in the upgrade key's car index).
TEST(StoredValues, RunWithAHostileCarNumberDrivesTheMissingKeyCar) {
    auto carOf = [](std::optional<int> stored) {
        SceneHarness h;
        if (stored) h.prefs().setInt("kacinciaraba", *stored);
        h.load(4);
        h.frame(1);
        auto* vt = h.find<velocitytest>();
        EXPECT_EQ(h.prefs().hasKey("kacinciaraba"), stored.has_value()) << "nothing is written back";
        return vt ? vt->kacinciaraba : -1;
    };
    const int missing = carOf(std::nullopt);
    ASSERT_GE(missing, 1);
    ASSERT_LE(missing, 18);
    for (int stored : {INT_MIN, -1, 0, 19, INT_MAX}) EXPECT_EQ(carOf(stored), missing) << stored;
    EXPECT_EQ(carOf(18), 18);
}

}  // namespace
