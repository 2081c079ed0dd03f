// The wager lobby's stake rules. A stake is a whole number of thousands, at least one; it is
// affordable when the money covers it, checked when it is chosen and again when the race starts
// (money spent in the garage during the countdown can make it unaffordable).
#pragma once
#include <cstdint>
#include <vector>

namespace mainmenu {

inline constexpr int kStakeUnit = 1000;         // money per stake step
inline constexpr float kWagerCountdownSeconds = 20;

inline bool stakeValid(int thousands) { return thousands >= 1; }
inline int64_t stakeMoney(int thousands) { return int64_t(thousands) * kStakeUnit; }
// The skill a stake calls for, 0..1: its place among the offered stakes (lowest first), so the
// lowest meets the slowest rival and the highest the fastest. A stake between offered ones takes
// the place of the highest at or below it; with fewer than two stakes every stake is 0.
inline float stakeSkill(const std::vector<int>& stakes, int thousands) {
    if (stakes.size() < 2) return 0;
    size_t at = 0;
    for (size_t i = 0; i < stakes.size(); ++i)
        if (stakes[i] <= thousands) at = i;
    return float(at) / float(stakes.size() - 1);
}
inline bool stakeAffordable(int money, int thousands) { return stakeValid(thousands) && money >= stakeMoney(thousands); }

}  // namespace mainmenu
