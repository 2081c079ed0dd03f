// Values of the menu scene, set once here: what each car costs, how the garage camera frames a
// car, and the application's identity used when sharing.
#pragma once
#include <array>

#include "engine/core/math.h"

namespace scenes::menuvalues {

// Money charged for each car, entry car number - 1; the same figures as the prices shown
// ("4.000" is 4000). Car 1 is never sold; car 14 only comes with videos.
inline constexpr std::array<int, 18> kCarPrices = {0,     4000,  7000,   10000,  13000,  20000,
                                                   30000, 35000, 50000,  60000,  70000,  90000,
                                                   110000, 120000, 150000, 200000, 250000, 300000};

// Garage camera: the pivot at the turntable's centre starts turned so the car is seen from its
// front three-quarter; the camera follows a target on the pivot.
inline constexpr float kPivotStartYaw = 35;      // degrees
inline constexpr engine::Vec3 kTargetHome{0, 0.55f, 0};
inline constexpr engine::Vec3 kTargetTallCar{0, 0.6f, -1.3f};  // cars 14 and 15: the camera steps back
// With a sub-menu open on the right the camera slides right, so the car stands left of it.
inline constexpr engine::Vec3 kCameraAside{1.6f, 0, 0};
inline constexpr float kCameraDistance = 6.4f;
inline constexpr float kCameraHeight = 1.5f;
inline constexpr float kCameraLookRatio = 0.05f;
inline constexpr float kCameraRotationDamping = 6;
inline constexpr float kCameraHeightDamping = 4;
inline constexpr float kCameraFov = 48;

inline constexpr const char* kAppIdentifier = "com.nearmiss.game";
inline constexpr const char* kAppName = "Near Miss";

}  // namespace scenes::menuvalues
