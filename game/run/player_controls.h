// The player's own control settings for the run, beyond touch or tilt: how strongly tilting
// steers, which tilt counts as straight ahead, and a left-handed layout that mirrors the control
// buttons. Each is stored under its own key and is neutral until the player sets it in the menu;
// the run reads them once, when its scene starts, so a change applies from the next run.
#pragma once
#include <optional>

#include "engine/core/core.h"

namespace run {

inline constexpr float kTiltSensitivityMin = 0.5f;  // the settings slider's ends, multiplying
inline constexpr float kTiltSensitivityMax = 2.0f;  // the tilt steering's own strength
inline constexpr float kTiltSensitivityDefault = 1.0f;
inline constexpr float kTiltCentreLimit = 0.9f;     // g: a centre beyond it is refused

struct PlayerControls {
    float egimhassasiyeti = kTiltSensitivityDefault;  // tilt sensitivity multiplier
    float egimmerkezi = 0;                            // x acceleration (g) taken as straight ahead
    bool solakmi = false;                             // left-handed layout
};

// A saved tilt sensitivity clamped to the slider's ends; nullopt when it is not a number.
std::optional<float> savedTiltSensitivity(float stored);
// A tilt centre that leaves some tilt to steer with: finite and within the limit.
std::optional<float> acceptedTiltCentre(float xG);

// The three settings from the store; a missing or unusable value keeps the neutral one.
PlayerControls loadPlayerControls();

// Mirrors a control button left to right about its parent's centre line: anchors, pivot and
// offset of the element that places it (the button itself, or the first element above it when
// the button only fills its container). Applied once at set-up for the left-handed layout.
void mirrorHorizontally(engine::GameObject& button);

// Swaps where two control buttons stand (the elements that place them, as above). The left-handed
// layout mirrors the steering pair with the rest and then swaps it back into reading order, so
// the left arrow still steers left and still stands left of the right arrow.
void swapPlacement(engine::GameObject& a, engine::GameObject& b);

}  // namespace run
