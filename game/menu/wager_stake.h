// The wager lobby's stake rules. A stake is a whole number of thousands, at least one; it is
// affordable when the money covers it, checked when it is chosen and again when the race starts
// (money spent in the garage during the countdown can make it unaffordable).
#pragma once
#include <cstdint>

namespace mainmenu {

inline constexpr int kStakeUnit = 1000;         // money per stake step
inline constexpr float kWagerCountdownSeconds = 20;

inline bool stakeValid(int thousands) { return thousands >= 1; }
inline int64_t stakeMoney(int thousands) { return int64_t(thousands) * kStakeUnit; }
inline bool stakeAffordable(int money, int thousands) { return stakeValid(thousands) && money >= stakeMoney(thousands); }

}  // namespace mainmenu
