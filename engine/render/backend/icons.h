// Vector icons drawn in code, in a unit box (0..1, y down): convex pieces and bands (strokes
// and rings between an outer and an inner outline). The painter fits the box into an element.
#pragma once
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine::gl {

struct IconPart {
    bool band = false;           // false: convex polygon `outer`; true: strip between outlines
    bool closed = true;          // bands: joined end to start
    std::vector<Vec2> outer, inner;
};

// The parts of a named icon (see ui.h for the names); empty for an unknown name. Cached.
const std::vector<IconPart>& iconParts(const std::string& name);

// Outlines shared with the painter (unit or pixel space alike).
std::vector<Vec2> roundRectOutline(float x0, float y0, float x1, float y1, float radius, int segments);
std::vector<Vec2> ellipseOutline(Vec2 center, float rx, float ry, int segments);

}  // namespace engine::gl
