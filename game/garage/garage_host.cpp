/*
 * Keeps one unowned pointer to the current garage host; a replaced host cannot empty its
 * successor's slot.
 */
#include "game/garage/garage_host.h"

namespace garage {
namespace {
GarageHost* held = nullptr;
}

void setHost(GarageHost* h) { held = h; }

void clearHost(const GarageHost* h) {
    if (held == h) held = nullptr;
}

GarageHost* host() { return held; }

}  // namespace garage
