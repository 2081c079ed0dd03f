// Scene flow: the scene list by build index and the rule from a city to its level scene.
// The controllers of the splash and of the two loading screens are splashscreen,
// loadingbarscript and loadingbargameplay (one header each, beside this one).
#pragma once

namespace flow {

inline constexpr int kSplashScene = 0;
inline constexpr int kMenuLoadingScene = 1;
inline constexpr int kMenuScene = 2;
inline constexpr int kFirstLevelScene = 3;
inline constexpr int kLastLevelScene = 7;
inline constexpr int kLevelLoadingScene = 8;

// The level scene a city (counted from 1) is driven in: city mod 5 + 3, so cities 1 to 4 drive
// in scenes 4 to 7, city 5 in scene 3, and higher cities reuse the five scenes in that cycle.
// A city below 1 (none chosen yet) follows the same cycle downwards and still names a level.
constexpr int levelScene(int city) { return ((city % 5) + 5) % 5 + kFirstLevelScene; }

constexpr bool isLevelScene(int buildIndex) {
    return buildIndex >= kFirstLevelScene && buildIndex <= kLastLevelScene;
}

}  // namespace flow
