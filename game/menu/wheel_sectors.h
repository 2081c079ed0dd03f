// The lucky wheel's sixteen sectors: which one the disc's angle points at, and what each pays.
#pragma once
#include <array>

namespace mainmenu {

inline constexpr int kWheelSectorCount = 16;
inline constexpr double kWheelSectorDegrees = 22.5;
inline constexpr double kWheelFirstBoundary = 11.6;  // sector 16 ends here, sector 1 begins

// A sector's prize: money, or (allCarsOffer) the purchase offer for all cars instead.
struct WheelPrize {
    int money = 0;
    bool allCarsOffer = false;
};
using WheelPrizes = std::array<WheelPrize, kWheelSectorCount>;  // entry sector number - 1

// Sector 1..16 of the disc's local z angle in degrees. The float is compared as the double it is
// (the float nearest 11.6 lies above 11.6, in sector 1). Sector k (1..15) spans
// 11.6 + 22.5 (k - 1) < a <= 11.6 + 22.5 k; sector 16 the rest. Angles outside 0..360 are
// brought into it first.
int wheelSector(float angleDegrees);

// Centre angle of a sector (1..16), where the artwork draws its prize.
double wheelSectorCentre(int sector);

}  // namespace mainmenu
