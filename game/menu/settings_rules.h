// The settings panel's rules apart from the widgets: language stepping, and which saved values
// are taken at menu start.
//
// Saved values the game never writes are not taken: a "language" index outside the list (the
// flag shown and the language switched stay the scene's first), a volume that is not a number;
// a volume outside 0..1 is brought into it, since a slider shows nothing else.
#pragma once
#include <optional>

namespace menu {

// Language stepping over n languages (n >= 1), wrapping at both ends: the right arrow and the
// flag button go to index + 1 (0 after the last), the left arrow to index - 1 (the last before 0).
int nextLanguage(int index, int n);
int previousLanguage(int index, int n);

// A saved language index that points into a list of n languages; nullopt otherwise.
std::optional<int> savedLanguage(int stored, int n);

// A saved volume for a 0..1 slider: clamped into 0..1; nullopt when not a number.
std::optional<float> savedVolume(float stored);

// Settings of this game beyond the panel's first ones, each stored under its own key and off
// (neutral) until the player changes it.
inline constexpr float kTiltSensitivityMin = 0.5f;   // the slider's ends, as multipliers of the
inline constexpr float kTiltSensitivityMax = 2.0f;   // tilt steering's own strength
inline constexpr float kTiltSensitivityDefault = 1.0f;
inline constexpr float kTiltCentreLimit = 0.9f;      // g: a "centre here" beyond it is refused

// A saved tilt sensitivity, clamped to its slider's ends; nullopt when not a number.
std::optional<float> savedTiltSensitivity(float stored);
// A tilt centre (x acceleration in g) the run may take as straight ahead: finite and within the
// limit, so some tilt is always left to steer with; nullopt otherwise.
std::optional<float> acceptedTiltCentre(float x);

}  // namespace menu
