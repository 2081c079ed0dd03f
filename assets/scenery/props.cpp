/*
 * Builds the scenery models, each in its own MeshBuilder whose mesh is returned for the caller to
 * place. The models are stacks of prisms, frustums, cones, boxes and houses that overlap or share
 * a ring, so heights and radii of neighbouring pieces have to change together. Thin parts such as
 * palm leaves, sails and rotor blades are written twice with opposite corner order to give them
 * two sides. Sails and rotor are meshes apart from their towers, built round their own origin so
 * that they can turn about it.
 */
#include "assets/scenery/props.h"

#include <algorithm>

#include <cmath>

#include "assets/scenery/mesh_builder.h"

namespace assets {
using namespace engine;

namespace {
// Alpha is kept. A k above 1 lightens the colour, and the result is not clamped.
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
const Color kSnow = Color::fromBytes(246, 248, 252);
}  // namespace

// The crown pieces share rings: for h = 6 they run 1.8 to 3.3, 3.3 to 5.1 and 5.1 to 6, with
// radius 1.92 at the first joint and 1.08 at the second. The trunk ends at 2.4, inside the crown.
MeshPtr deciduousTree(Color leaf, Color trunk, float h) {
    MeshBuilder b("tree");
    b.prism({0, 0, 0}, 0.18f * h / 6, h * 0.4f, 5, trunk);
    b.frustum({0, h * 0.3f, 0}, h * 0.22f, h * 0.32f, h * 0.25f, 7, leaf);
    b.frustum({0, h * 0.55f, 0}, h * 0.32f, h * 0.18f, h * 0.3f, 7, shade(leaf, 0.9f));
    b.cone({0, h * 0.85f, 0}, h * 0.18f, h * 0.15f, 7, shade(leaf, 0.85f));
    return b.mesh;
}

MeshPtr pineTree(Color leaf, Color trunk, float h, bool snow) {
    MeshBuilder b("pine");
    b.prism({0, 0, 0}, 0.15f * h / 7, h * 0.25f, 5, trunk);
    for (int k = 0; k < 3; ++k) {
        // Each cone starts below the tip of the one before: for h = 7 the bases are at 1.26, 3.01
        // and 4.76, and the first tip is at 4.2. The last tip reaches 1.1 * h, so the tree is a
        // little taller than h.
        float y = h * (0.18f + 0.25f * k), r = h * (0.3f - 0.08f * k);
        b.cone({0, y, 0}, r, h * 0.42f, 8, k == 2 && snow ? kSnow : shade(leaf, 1 - 0.08f * k));
    }
    return b.mesh;
}

MeshPtr palmTree(Color leaf, Color trunk, float h) {
    MeshBuilder b("palm");
    b.frustum({0, 0, 0}, 0.22f, 0.14f, h, 6, trunk);
    for (int k = 0; k < 6; ++k) {
        float a = k * kPi / 3;
        Vec3 d{std::sin(a), 0, std::cos(a)};
        // A quarter turn from d in the ground plane, used to give the leaf its width: 0.7 at the
        // trunk and 0.4 at the tip. Leaf length and droop stay fixed whatever h is.
        Vec3 side{d.z, 0, -d.x};
        Vec3 top{0, h, 0};
        b.quad(top - side * 0.35f, top + side * 0.35f, top + d * 3.2f + side * 0.2f + Vec3{0, -1.2f, 0},
               top + d * 3.2f - side * 0.2f + Vec3{0, -1.2f, 0}, leaf);
        b.quad(top + side * 0.35f, top - side * 0.35f, top + d * 3.2f - side * 0.2f + Vec3{0, -1.2f, 0},
               top + d * 3.2f + side * 0.2f + Vec3{0, -1.2f, 0}, shade(leaf, 0.8f));
    }
    return b.mesh;
}

MeshPtr cactus(Color c, float h) {
    MeshBuilder b("cactus");
    b.prism({0, 0, 0}, 0.28f, h, 6, c);
    b.cone({0, h, 0}, 0.28f, 0.25f, 6, c);
    // Each arm's box begins 0.1 from the axis, inside the trunk's 0.28 radius, and its upright
    // starts at the box's mid-height, so the joints overlap. Heights follow h while thicknesses
    // stay fixed.
    b.box({0.45f, h * 0.45f, 0}, {0.7f, 0.32f, 0.32f}, shade(c, 0.95f));
    b.prism({0.75f, h * 0.45f, 0}, 0.17f, h * 0.35f, 5, shade(c, 0.95f));
    b.box({-0.4f, h * 0.6f, 0}, {0.6f, 0.3f, 0.3f}, shade(c, 0.9f));
    b.prism({-0.65f, h * 0.6f, 0}, 0.16f, h * 0.25f, 5, shade(c, 0.9f));
    return b.mesh;
}

MeshPtr hill(Color c, float r, float h, bool snowCap) {
    MeshBuilder b("hill");
    // One closed shape from its buried base to the top (see MeshBuilder::box).
    b.frustum({0, -0.5f, 0}, r, r * 0.55f, h * 0.55f, 9, c, true, false);
    // Both upper parts must start at the lower part's top height and radius with the same nine
    // sides, or the open rings would not meet. For h = 20 the lower part runs from -0.5 to 10.5
    // and the upper to 19.5.
    if (snowCap) b.cone({0, h * 0.55f - 0.5f, 0}, r * 0.55f, h * 0.45f, 9, kSnow);
    else b.frustum({0, h * 0.55f - 0.5f, 0}, r * 0.55f, r * 0.18f, h * 0.45f, 9, shade(c, 1.06f));
    return b.mesh;
}

MeshPtr mesa(Color c, float r, float h) {
    MeshBuilder b("mesa");
    // Left open on top because the lighter rim continues from the same seven-sided ring; for h =
    // 10 the joint is at 7.5 and the top at 9.5.
    b.frustum({0, -0.5f, 0}, r, r * 0.8f, h * 0.8f, 7, c, true, false);
    b.frustum({0, h * 0.8f - 0.5f, 0}, r * 0.8f, r * 0.75f, h * 0.2f, 7, shade(c, 1.12f));
    return b.mesh;
}

MeshPtr rock(Color c, float s) {
    MeshBuilder b("rock");
    // For s = 2 this ends at 1.2 while the cone starts at 1.0; the two heights agree when s = 1.
    b.frustum({0, -0.2f, 0}, s, s * 0.5f, s * 0.7f, 5, c, true);  // capped: the cone meets it at other heights
    b.cone({0, s * 0.5f, 0}, s * 0.5f, s * 0.3f, 5, shade(c, 1.1f));
    return b.mesh;
}

MeshPtr farmhouse(Color wall, Color roof) {
    MeshBuilder b("farmhouse");
    b.house({0, 0, 0}, {9, 4.5f, 7}, 3, wall, roof);
    // The chimney's missing bottom is at 5.25, below the roof surface there (about 6.3 at z =
    // 1.5), and its top at 7.75 just clears the ridge at 7.5.
    b.block({2.5f, 6.5f, 1.5f}, {0.8f, 2.5f, 0.8f}, shade(roof, 0.8f));
    const Color win = Color::fromBytes(60, 70, 90);
    // Set 0.01 in front of the wall at z = -3.5 so the two surfaces do not flicker.
    for (float x : {-2.5f, 2.5f}) b.quad({x - 0.7f, 1.8f, -3.51f}, {x - 0.7f, 3.0f, -3.51f}, {x + 0.7f, 3.0f, -3.51f}, {x + 0.7f, 1.8f, -3.51f}, win);
    return b.mesh;
}

MeshPtr barn(Color wall, Color roof) {
    MeshBuilder b("barn");
    b.house({0, 0, 0}, {8, 5.5f, 14}, 3.5f, wall, roof);
    // The silo spans x = 4.8 to 9.2, clear of the roof edge at 4.2; its cone overhangs it by 0.1.
    b.prism({7, 0, 4}, 2.2f, 10, 8, Color::fromBytes(200, 200, 196));
    b.cone({7, 10, 4}, 2.3f, 1.5f, 8, shade(roof, 0.9f));
    return b.mesh;
}

MeshPtr tower(Color wall, Color windows, float w, float d, float h) {
    MeshBuilder b("tower");
    b.box({0, h * 0.5f, 0}, {w, h, d}, wall);
    // Window bands on the four faces, every 3.5 m.
    for (float y = 3; y + 1.4f < h; y += 3.5f) {
        // Bands stand 0.02 off the walls to avoid flicker and stop 0.6 short of the corners, so w
        // and d must exceed about 1.16 or the band ends would cross.
        float hx = w * 0.5f + 0.02f, hz = d * 0.5f + 0.02f, y0 = y, y1 = y + 1.4f;
        b.quad({-hx + 0.6f, y0, -hz}, {-hx + 0.6f, y1, -hz}, {hx - 0.6f, y1, -hz}, {hx - 0.6f, y0, -hz}, windows);
        b.quad({hx - 0.6f, y0, hz}, {hx - 0.6f, y1, hz}, {-hx + 0.6f, y1, hz}, {-hx + 0.6f, y0, hz}, windows);
        b.quad({hx, y0, -hz + 0.6f}, {hx, y1, -hz + 0.6f}, {hx, y1, hz - 0.6f}, {hx, y0, hz - 0.6f}, windows);
        b.quad({-hx, y0, hz - 0.6f}, {-hx, y1, hz - 0.6f}, {-hx, y1, -hz + 0.6f}, {-hx, y0, -hz + 0.6f}, windows);
    }
    b.box({0, h + 0.6f, 0}, {w * 0.4f, 1.2f, d * 0.4f}, shade(wall, 0.8f));
    return b.mesh;
}

MeshPtr streetLamp(Color pole, Color light) {
    MeshBuilder b("lamp");
    b.prism({0, 0, 0}, 0.1f, 8, 5, pole, true);
    // The arm reaches towards -x from the pole, so which side the light hangs on depends on how
    // the lamp is turned.
    b.box({-1.0f, 8, 0}, {2.0f, 0.15f, 0.2f}, pole);
    b.box({-1.8f, 7.85f, 0}, {0.6f, 0.12f, 0.3f}, light);
    return b.mesh;
}

MeshPtr cabin(Color wall, Color roof) {
    MeshBuilder b("cabin");
    b.house({0, 0, 0}, {6, 3, 5}, 2.5f, wall, roof);
    // A slightly larger house encloses the first: its walls are 0.1 further out and its snow roof
    // lies 0.07 higher at the eaves and 0.02 at the ridge, which keeps the surfaces from
    // coinciding.
    b.house({0, 0.02f, 0}, {6.2f, 3.05f, 5.2f}, 2.45f, wall, kSnow);
    return b.mesh;
}

// Water and its beach lie just above the verge (y = -0.05) and below the road, so the verge
// does not cover them; lighter swell lines run along the shore.
MeshPtr sea(Color water, float w, float l) {
    MeshBuilder b("sea");
    // The shoreline is x = 0, with water towards +x and the beach towards -x. The swell lines lie
    // 0.005 above the water so they are not lost in it.
    b.flat(0, w, 0, l, -0.03f, water);
    b.flat(-12, 0, 0, l, -0.02f, Color::fromBytes(214, 198, 156));  // beach
    // Red is raised most and blue least, which makes the water colour paler as well as brighter;
    // each channel is capped at 1.
    const Color swell{std::min(1.0f, water.r * 1.45f), std::min(1.0f, water.g * 1.3f), std::min(1.0f, water.b * 1.15f), 1};
    // Lines that would not fit are dropped: w = 50 keeps the one at 49, which ends at 49.8, but
    // not the one at 72.
    for (float x : {6.0f, 17.0f, 31.0f, 49.0f, 72.0f})
        if (x + 0.8f < w) b.flat(x, x + 0.8f, 0, l, -0.025f, swell);
    return b.mesh;
}

MeshPtr windmillBody(Color wall, Color roof) {
    MeshBuilder b("windmill");
    b.frustum({0, 0, 0}, 3.2f, 2.2f, 8.5f, 8, wall);
    b.cone({0, 8.5f, 0}, 2.6f, 2.6f, 8, roof);
    b.box({-2.4f, kWindmillHubHeight, 0}, {1.0f, 0.6f, 0.6f}, shade(roof, 0.7f));
    b.quad({-3.22f, 0, -0.6f}, {-3.22f, 2.2f, -0.6f}, {-3.22f, 2.2f, 0.6f}, {-3.22f, 0, 0.6f}, shade(roof, 0.6f));
    return b.mesh;
}

MeshPtr windmillSails(Color frame, Color cloth) {
    MeshBuilder b("sails");
    for (int k = 0; k < 4; ++k) {
        float a = k * kPi / 2;
        Vec3 d{0, std::cos(a), std::sin(a)}, s{0, -std::sin(a), std::cos(a)};
        // Boxes cannot be tilted here, so this works only because the arms are at quarter turns:
        // one of d.y and d.z is about 1 and the other about 0. The first arm is 8 tall and 0.2
        // deep; another arm count would need rotated boxes.
        b.box(d * 3.9f, {0.2f, std::abs(d.y) * 7.8f + 0.2f, std::abs(d.z) * 7.8f + 0.2f}, frame);
        Vec3 p0 = d * 1.2f + s * 0.15f, p1 = d * 7.6f + s * 0.15f, p2 = d * 7.6f + s * 1.5f, p3 = d * 1.2f + s * 1.5f;
        // The frame is 0.1 thick on either side of x = 0, so the cloth sits 0.02 in front of it.
        Vec3 off{-0.12f, 0, 0};
        b.quad(p0 + off, p1 + off, p2 + off, p3 + off, cloth);
        b.quad(p3 + off, p2 + off, p1 + off, p0 + off, cloth);
    }
    return b.mesh;
}

MeshPtr turbineTower(Color c) {
    MeshBuilder b("turbine");
    b.frustum({0, 0, 0}, 1.4f, 0.8f, kTurbineHubHeight, 8, c);
    b.box({0, kTurbineHubHeight, 1.2f}, {1.8f, 1.8f, 5}, c);
    return b.mesh;
}

MeshPtr turbineRotor(Color c) {
    MeshBuilder b("rotor");
    b.box({0, 0, 0}, {1.2f, 1.2f, 1.2f}, c);
    for (int k = 0; k < 3; ++k) {
        float a = k * 2 * kPi / 3;
        Vec3 d{std::sin(a), std::cos(a), 0}, s{std::cos(a), -std::sin(a), 0};
        // Blades taper from 1.2 wide at the root to 0.4 at the tip. The root starts 0.5 from the
        // centre, within the hub's half-size of 0.6, so no gap shows.
        Vec3 p0 = d * 0.5f - s * 0.6f, p1 = d * 0.5f + s * 0.6f, p2 = d * 19 + s * 0.15f, p3 = d * 19 - s * 0.25f;
        Vec3 z{0, 0, -0.6f};
        b.quad(p0 + z, p3 + z, p2 + z, p1 + z, c);
        b.quad(p1 + z, p2 + z, p3 + z, p0 + z, shade(c, 0.9f));
    }
    return b.mesh;
}

MeshPtr sceneryCar(Color paint) {
    MeshBuilder b("scenerycar");
    b.box({0, 0.6f, 0}, {1.8f, 0.7f, 4.3f}, paint);
    // Sunk 0.025 into the body so that no gap shows between them.
    b.box({0, 1.2f, -0.2f}, {1.5f, 0.55f, 2.2f}, Color::fromBytes(40, 50, 64));
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.4f, 1.4f}) b.box({x, 0.33f, z}, {0.3f, 0.66f, 0.66f}, Color::fromBytes(26, 26, 28));
    return b.mesh;
}

MeshPtr sceneryLorryAlongX(Color cab, Color box) {
    MeshBuilder b("scenerylorry");
    // The cab is at the +x end, 0.1 ahead of the load box, which spans x = -5.4 to 3.
    b.box({4.2f, 1.8f, 0}, {2.2f, 2.6f, 2.4f}, cab);
    b.box({-1.2f, 2.2f, 0}, {8.4f, 3.2f, 2.5f}, box);
    for (float x : {-4.0f, -2.6f, 4.2f})
        for (float z : {-1.05f, 1.05f}) b.box({x, 0.5f, z}, {1.0f, 1.0f, 0.4f}, Color::fromBytes(26, 26, 28));
    return b.mesh;
}

}  // namespace assets
