/*
 * Steps a language index round a list and filters stored settings, answering nullopt for a value
 * that cannot be used.
 */
#include "game/menu/settings_rules.h"

#include <algorithm>
#include <cmath>

namespace mainmenu {

int nextLanguage(int index, int n) {
    if (n < 1) return 0;
    return index >= 0 && index < n - 1 ? index + 1 : 0;
}

int previousLanguage(int index, int n) {
    if (n < 1) return 0;
    // Index 0 and any index outside the list go to the last language.
    return index >= 1 && index < n ? index - 1 : n - 1;
}

std::optional<int> savedLanguage(int stored, int n) {
    if (stored < 0 || stored >= n) return std::nullopt;
    return stored;
}

std::optional<float> savedVolume(float stored) {
    // Tested first because std::clamp would hand a NaN back unchanged.
    if (std::isnan(stored)) return std::nullopt;
    return std::clamp(stored, 0.0f, 1.0f);
}

}  // namespace mainmenu
