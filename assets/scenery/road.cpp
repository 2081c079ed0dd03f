#include "assets/scenery/road.h"

#include <algorithm>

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

// A barrier whose face toward the road (side +1: the road lies toward +x) is one plane from the
// road up to its top, at the collider's face, so a car stopped by the collider touches what is
// drawn on either side. A dark foot line on the shoulder marks that face in any light: with the
// sun behind the road, the lit face is as bright as the top and the rail would read as flat.
void barrier(MeshBuilder& b, const RoadLayout& l, const RoadColours& c, float x, float side) {
    float len = l.z1 - l.z0, mid = (l.z0 + l.z1) * 0.5f;
    const float face = x + side * l.wallWidth * 0.5f;
    const float stripe = l.wallWidth * 0.6f;
    // A concrete step with a narrower painted top, flush with the face toward the road.
    b.block({x, l.wallHeight * 0.3f, mid}, {l.wallWidth, l.wallHeight * 0.6f, len}, c.barrier);
    b.block({face - side * stripe * 0.5f, l.wallHeight * 0.8f, mid}, {stripe, l.wallHeight * 0.4f, len},
            c.barrierStripe);
    // The face toward the road in a darker shade of each band, so it reads as upright under
    // any sun, drawn a few millimetres proud of the block.
    const float fx = face + side * 0.004f;
    auto shade = [](Color k) { return Color{k.r * 0.6f, k.g * 0.6f, k.b * 0.6f, k.a}; };
    auto faceBand = [&](float y0, float y1, Color col) {
        if (side > 0) b.quad({fx, y0, l.z0}, {fx, y1, l.z0}, {fx, y1, l.z1}, {fx, y0, l.z1}, col);
        else b.quad({fx, y0, l.z1}, {fx, y1, l.z1}, {fx, y1, l.z0}, {fx, y0, l.z0}, col);
    };
    faceBand(0, l.wallHeight * 0.6f, shade(c.barrier));
    faceBand(l.wallHeight * 0.6f, l.wallHeight, shade(c.barrierStripe));
    const float foot = 0.14f;
    const float x0 = std::min(face, face + side * foot), x1 = std::max(face, face + side * foot);
    b.flat(x0, x1, l.z0, l.z1, 0.012f, c.barrierFoot);
}
}  // namespace

MeshPtr roadSegmentMesh(const RoadLayout& l, const RoadColours& c) {
    MeshBuilder b("road");
    carriageway(b, l, c, 0);
    barrier(b, l, c, l.wallLeft, 1);
    barrier(b, l, c, l.wallRight, -1);
    float leftEdge = l.wallLeft - l.wallWidth * 0.5f;
    if (l.oncoming) {
        // Mirror image across the median: same width, traffic the other way.
        float shift = -(l.wallRight - l.wallLeft) - l.oncomingGap - l.wallWidth;
        carriageway(b, l, c, shift);
        barrier(b, l, c, l.wallLeft + shift, 1);
        barrier(b, l, c, l.wallRight + shift, -1);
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
