// Layout helpers shared by the UI files; not part of the engine's public API.
#pragma once
#include <functional>
#include <optional>

#include "engine/ui/ui.h"

namespace engine::uidetail {

// Rectangle of any object under a canvas in screen pixels (objects without a RectTransform
// fill their parent).
Rect screenRectOf(const GameObject& g);
// Product of the group alphas from the object up to its root.
float alphaOf(const GameObject& g);
// The canvas unit to screen pixel factor for the object's root canvas.
float pixelsPerUnit(const GameObject& g);
// Visits root and its active descendants in draw order (parents before children, earlier
// siblings first) with each one's screen rectangle, group alpha and scroll-view clip, laying
// the hierarchy out once instead of once per element.
void forEachLaidOut(const GameObject& root,
                    const std::function<void(const GameObject&, const Rect&, float, const std::optional<Rect>&)>& fn);

}  // namespace engine::uidetail
