// The road segment model: carriageway, markings, shoulders, barriers and the verge, in the
// segment's own frame (x across, z along, y up, road surface at y = 0). One shared mesh serves
// every segment of a level.
#pragma once
#include <vector>

#include "engine/render/render.h"

namespace assets {

struct RoadLayout {
    float z0 = 0, z1 = 216;          // local z range the segment covers
    float edgeLeft = 0, edgeRight = 0;  // carriageway edges (x)
    std::vector<float> laneLines;    // dashed lines (x)
    float dash = 3, period = 12, lineWidth = 0.15f;
    float wallLeft = 0, wallRight = 0, wallWidth = 0.5f, wallHeight = 0.9f;  // barrier centres
    float verge = 150;               // ground strip beyond the barriers, each side (m)
    bool oncoming = false;           // a mirrored carriageway left of the left barrier
    float oncomingGap = 3;           // median between the two barriers (m)
};

struct RoadColours {
    engine::Color asphalt, line, shoulder, barrier, barrierStripe, ground, groundFar;
    engine::Color barrierFoot{0.12f, 0.12f, 0.13f, 1};  // the dark line along a barrier's road face
};

engine::MeshPtr roadSegmentMesh(const RoadLayout& l, const RoadColours& c);

}  // namespace assets
