/*
 * Turns the stored control settings into values the run can steer with, and rearranges buttons for
 * the left-handed layout. loadPlayerControls passes both stored floats through a check and keeps
 * the struct's default when the check refuses one. The two layout functions first climb to the
 * element that really positions a button, then edit its rectangle in place, so mirroring the same
 * button twice puts it back.
 */
#include "game/run/player_controls.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/save/save_keys.h"

namespace run {

std::optional<float> savedTiltSensitivity(float stored) {
    // Tested first because clamp's comparisons are false for NaN and would hand it through.
    if (std::isnan(stored)) return std::nullopt;
    return std::clamp(stored, kTiltSensitivityMin, kTiltSensitivityMax);
}

std::optional<float> acceptedTiltCentre(float xG) {
    if (!std::isfinite(xG) || std::fabs(xG) > kTiltCentreLimit) return std::nullopt;
    return xG;
}

PlayerControls loadPlayerControls() {
    using engine::Prefs;
    namespace keys = save::keys;
    PlayerControls c;
    if (Prefs::hasKey(keys::egimhassasiyeti))
        if (auto v = savedTiltSensitivity(Prefs::getFloat(keys::egimhassasiyeti))) c.egimhassasiyeti = *v;
    if (Prefs::hasKey(keys::egimmerkezi))
        if (auto v = acceptedTiltCentre(Prefs::getFloat(keys::egimmerkezi))) c.egimmerkezi = *v;
    c.solakmi = Prefs::getInt(keys::solakmi) != 0;
    return c;
}

namespace {
bool fillsParent(const engine::RectTransform& r) {
    return r.anchorMin.x == 0 && r.anchorMin.y == 0 && r.anchorMax.x == 1 && r.anchorMax.y == 1 &&
           r.sizeDelta.x == 0 && r.sizeDelta.y == 0;
}

// The element that places a button: the button, or the first one above it that it does not fill.
engine::GameObject& placing(engine::GameObject& button) {
    engine::GameObject* placed = &button;
    // The parent test ends the climb at the root, even if that also fills.
    while (placed->getComponent<engine::RectTransform>() && fillsParent(*placed->getComponent<engine::RectTransform>()) &&
           placed->transform().parent())
        placed = &placed->transform().parent()->gameObject();
    return *placed;
}
}  // namespace

void mirrorHorizontally(engine::GameObject& button) {
    engine::GameObject& element = placing(button);
    auto* r = element.getComponent<engine::RectTransform>();
    if (!r) return;
    const float minX = r->anchorMin.x, maxX = r->anchorMax.x;
    // The edges trade roles so min stays below max: anchors 0.1..0.3 become 0.7..0.9.
    r->anchorMin.x = 1 - maxX;
    r->anchorMax.x = 1 - minX;
    r->pivot.x = 1 - r->pivot.x;
    engine::Vec3 p = element.transform().localPosition();
    element.transform().setLocalPosition({-p.x, p.y, p.z});
}

void swapPlacement(engine::GameObject& a, engine::GameObject& b) {
    engine::GameObject& ea = placing(a);
    engine::GameObject& eb = placing(b);
    auto* ra = ea.getComponent<engine::RectTransform>();
    auto* rb = eb.getComponent<engine::RectTransform>();
    // Sizes are not swapped, and two buttons placed by one shared element stay put.
    if (!ra || !rb || &ea == &eb) return;
    std::swap(ra->anchorMin, rb->anchorMin);
    std::swap(ra->anchorMax, rb->anchorMax);
    std::swap(ra->pivot, rb->pivot);
    const engine::Vec3 pa = ea.transform().localPosition();
    ea.transform().setLocalPosition(eb.transform().localPosition());
    eb.transform().setLocalPosition(pa);
}

}  // namespace run
