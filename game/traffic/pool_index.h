// Traffic pool index from an object name: characters 6 and 7 are the index as two decimal
// digits ("trafik07..." -> 7). Returns -1 when the name carries no index (too short, not digits,
// or past the pool of eighteen).
#pragma once
#include <string_view>

namespace traffic {

inline constexpr int kPoolSize = 18;

inline int poolIndexFromName(std::string_view name) {
    if (name.size() < 8) return -1;
    char a = name[6], b = name[7];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    int i = (a - '0') * 10 + (b - '0');
    return i < kPoolSize ? i : -1;
}

}  // namespace traffic
