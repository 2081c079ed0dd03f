// The launch after a game closed with money waiting: what its menu start pays, and that the
// launch after that pays nothing more.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "game/menu/menu_rest_fixture.h"
#include "support/relaunch.h"

// `next` holds the save the closed game left (relaunchFrom) and the closed harness is gone: its
// menu start brings the money to `paid`, shown, with the award sound only when something
// waited, and clears the record; a third launch on its save stays at `paid`, silent.
inline void expectPaidOnceAtTheNextMenuStart(SceneHarness& next, int paid, bool waited) {
    garagetest::openMenuAfterIntro(next);
    EXPECT_EQ(next.prefs().getInt("money"), paid);
    EXPECT_EQ(garagetest::menu(next).money, paid);
    EXPECT_EQ(garagetest::menu(next).moneytext->text, std::to_string(paid));
    EXPECT_EQ(menutest::plays(next, "award1sound"), waited ? 1u : 0u);
    EXPECT_EQ(next.prefs().getInt("bekleyenpara"), 0);
    SceneHarness third;
    relaunchFrom(next, third);
    garagetest::openMenuAfterIntro(third);
    EXPECT_EQ(third.prefs().getInt("money"), paid);  // once
    EXPECT_EQ(menutest::plays(third, "award1sound"), 0u);
}
