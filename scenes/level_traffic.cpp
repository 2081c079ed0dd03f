// Placeholder until the traffic pool lands: a level without traffic.
#include "scenes/level_scene.h"

namespace scenes {
void buildLevelTraffic(engine::Scene&, LevelRefs&) {}
}  // namespace scenes
