#include "assets/scenery/road.h"

#include <algorithm>
#include <utility>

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

// A quad or triangle wound so that it faces `out`, the way MeshBuilder's faces look.
void facing(MeshBuilder& b, Vec3 out, Vec3 p0, Vec3 p1, Vec3 p2, Color col) {
    if (dot(cross(p1 - p0, p2 - p0), out) < 0) std::swap(p1, p2);
    b.tri(p0, p1, p2, col);
}
void facing(MeshBuilder& b, Vec3 out, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Color col) {
    if (dot(cross(p1 - p0, p2 - p0), out) < 0) b.quad(p3, p2, p1, p0, col);
    else b.quad(p0, p1, p2, p3, col);
}

// A barrier whose face toward the road (side +1: the road lies toward +x) is one plane from the
// road up to its top, at the collider's face, so a car stopped by the collider touches what is
// drawn on either side. A dark foot line on the shoulder marks that face in any light: with the
// sun behind the road, the lit face is as bright as the top and the rail would read as flat.
//
// Its body is a concrete step with a narrower painted top flush with the road face, which shows
// a darker shade of each band so it reads as upright under any sun. Step and top are one closed
// shape (an L-shaped section run along the segment, capped at both ends), so the renderer skips
// the faces turned away from the eye.
void barrier(MeshBuilder& b, const RoadLayout& l, const RoadColours& c, float x, float side) {
    const float face = x + side * l.wallWidth * 0.5f, back = x - side * l.wallWidth * 0.5f;
    const float inner = face - side * l.wallWidth * 0.6f;  // the painted top's side away from the road
    const float mid = l.wallHeight * 0.6f, top = l.wallHeight;
    // The base sits a centimetre under the road surface, so the shoulder's edge along the face
    // is not also an edge of the barrier (an edge of three faces would leave the shape open).
    const float base = -0.01f;
    auto shade = [](Color k) { return Color{k.r * 0.6f, k.g * 0.6f, k.b * 0.6f, k.a}; };
    // The section (x, y), and the colour and outward direction of the long face from each point
    // to the next.
    const Vec2 p[7] = {{back, base}, {face, base}, {face, mid}, {face, top}, {inner, top}, {inner, mid}, {back, mid}};
    const Color col[7] = {c.barrier, shade(c.barrier), shade(c.barrierStripe), c.barrierStripe, c.barrierStripe,
                          c.barrier, c.barrier};
    const Vec3 toRoad{side, 0, 0};
    const Vec3 out[7] = {{0, -1, 0}, toRoad, toRoad, {0, 1, 0}, -toRoad, {0, 1, 0}, -toRoad};
    auto at = [&](int i, float z) { return Vec3{p[i].x, p[i].y, z}; };
    for (int i = 0; i < 7; ++i) {
        const int j = (i + 1) % 7;
        facing(b, out[i], at(i, l.z0), at(j, l.z0), at(j, l.z1), at(i, l.z1), col[i]);
    }
    for (float z : {l.z0, l.z1}) {
        const Vec3 end{0, 0, z == l.z0 ? -1.0f : 1.0f};
        facing(b, end, at(0, z), at(1, z), at(2, z), c.barrier);  // the step's end
        facing(b, end, at(0, z), at(2, z), at(5, z), c.barrier);
        facing(b, end, at(0, z), at(5, z), at(6, z), c.barrier);
        facing(b, end, at(2, z), at(3, z), at(4, z), c.barrierStripe);  // the painted top's end
        facing(b, end, at(2, z), at(4, z), at(5, z), c.barrierStripe);
    }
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
