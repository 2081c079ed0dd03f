/*
 * Selects quality level 1 at start without reading the saved choice.
 */
#include "game/world/qualitytestdeneme.h"

#include "engine/render/render.h"

namespace world {

void qualitytestdeneme::start() { engine::QualitySettings::setLevel(1); }

}  // namespace world
