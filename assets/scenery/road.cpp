#include "assets/scenery/road.h"

#include "assets/scenery/mesh_builder.h"

namespace assets {
using namespace engine;

namespace {
// One carriageway between two barriers: asphalt, edge lines, dashed lane lines, shoulders.
void carriageway(MeshBuilder& b, const RoadLayout& l, const RoadColours& c, float shift) {
    const float lift = 0.01f;
    float el = l.edgeLeft + shift, er = l.edgeRight + shift;
    float wl = l.wallLeft + shift + l.wallWidth * 0.5f, wr = l.wallRight + shift - l.wallWidth * 0.5f;
    b.flat(el, er, l.z0, l.z1, 0, c.asphalt);
    b.flat(wl, el, l.z0, l.z1, 0, c.shoulder);
    b.flat(er, wr, l.z0, l.z1, 0, c.shoulder);
    const float w = l.lineWidth;
    b.flat(el + 0.1f, el + 0.1f + w, l.z0, l.z1, lift, c.line);
    b.flat(er - 0.1f - w, er - 0.1f, l.z0, l.z1, lift, c.line);
    for (float x : l.laneLines)
        for (float z = l.z0; z + l.dash <= l.z1 + 1e-3f; z += l.period)
            b.flat(x + shift - w * 0.5f, x + shift + w * 0.5f, z, z + l.dash, lift, c.line);
}

void barrier(MeshBuilder& b, const RoadLayout& l, const RoadColours& c, float x) {
    float len = l.z1 - l.z0, mid = (l.z0 + l.z1) * 0.5f;
    // A concrete step with a narrower top and a painted stripe.
    b.block({x, l.wallHeight * 0.3f, mid}, {l.wallWidth, l.wallHeight * 0.6f, len}, c.barrier);
    b.block({x, l.wallHeight * 0.8f, mid}, {l.wallWidth * 0.6f, l.wallHeight * 0.4f, len}, c.barrierStripe);
}
}  // namespace

MeshPtr roadSegmentMesh(const RoadLayout& l, const RoadColours& c) {
    MeshBuilder b("road");
    carriageway(b, l, c, 0);
    barrier(b, l, c, l.wallLeft);
    barrier(b, l, c, l.wallRight);
    float leftEdge = l.wallLeft - l.wallWidth * 0.5f;
    if (l.oncoming) {
        // Mirror image across the median: same width, traffic the other way.
        float shift = -(l.wallRight - l.wallLeft) - l.oncomingGap - l.wallWidth;
        carriageway(b, l, c, shift);
        barrier(b, l, c, l.wallLeft + shift);
        barrier(b, l, c, l.wallRight + shift);
        b.flat(l.wallRight + shift + l.wallWidth * 0.5f, leftEdge, l.z0, l.z1, -0.02f, c.ground);
        leftEdge = l.wallLeft + shift - l.wallWidth * 0.5f;
    }
    float rightEdge = l.wallRight + l.wallWidth * 0.5f;
    // Verge: a near band and a far band on each side, slightly below the road.
    b.flat(leftEdge - 20, leftEdge, l.z0, l.z1, -0.05f, c.ground);
    b.flat(leftEdge - l.verge, leftEdge - 20, l.z0, l.z1, -0.05f, c.groundFar);
    b.flat(rightEdge, rightEdge + 20, l.z0, l.z1, -0.05f, c.ground);
    b.flat(rightEdge + 20, rightEdge + l.verge, l.z0, l.z1, -0.05f, c.groundFar);
    return b.mesh;
}

}  // namespace assets
