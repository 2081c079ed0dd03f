// The five levels' own looks: palette, sun, scenery kind and whether the level shows an oncoming
// carriageway. Build index 3..7; the sky and fog themselves alternate per load (bolumayarlama).
#pragma once
#include "engine/core/math.h"

namespace scenes {

enum class SceneryKind { Countryside, Coast, Desert, CityEdge, SnowForest };

struct LevelLook {
    const char* name;
    SceneryKind kind;
    bool karsiseritvarmi;   // an oncoming carriageway beside the road (velocitytest reads it)
    engine::Color ground;   // near verge
    engine::Color groundFar;
    engine::Color hill;
    engine::Color shoulder;
    engine::Color leaf;     // tree crowns
    engine::Color leafDark;
    engine::Color trunk;
    engine::Color building;
    engine::Color buildingAlt;
    engine::Color roof;
    engine::Color accent;   // landmark paint (mill bodies, turbine towers, cactus, lit windows)
    engine::Vec3 sunDirection;  // direction the light travels
    engine::Color sunColor;
};

// Build index 3..7; anything else gives the look of index 3.
const LevelLook& levelLook(int buildIndex);

}  // namespace scenes
