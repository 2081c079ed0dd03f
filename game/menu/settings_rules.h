// The settings panel's rules apart from the widgets: language stepping, and which saved values
// are taken at menu start.
//
// Saved values the game never writes are not taken: a "language" index outside the list (the
// flag shown and the language switched stay the scene's first), a volume that is not a number;
// a volume outside 0..1 is brought into it, since a slider shows nothing else.
#pragma once
#include <optional>

namespace mainmenu {

// Language stepping over n languages (n >= 1), wrapping at both ends: the right arrow and the
// flag button go to index + 1 (0 after the last), the left arrow to index - 1 (the last before 0).
int nextLanguage(int index, int n);
int previousLanguage(int index, int n);

// A saved language index that points into a list of n languages; nullopt otherwise.
std::optional<int> savedLanguage(int stored, int n);

// A saved volume for a 0..1 slider: clamped into 0..1; nullopt when not a number.
std::optional<float> savedVolume(float stored);

}  // namespace mainmenu
