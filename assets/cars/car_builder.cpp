#include "assets/cars/car_builder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/scenery/mesh_builder.h"

namespace assets {
using namespace engine;

namespace {
constexpr float kArchTop = 0.72f;  // top of a wheel opening (wheel centre 0.351 + radius + gap)
const Color kWhite{1, 1, 1, 1};

// Piecewise linear lookup. The points must be non-empty and sorted by rising z, because the first
// segment whose end reaches z is taken; beyond the list the end values hold. With {0, 1} and {2,
// 3}, z = 0.5 gives t = 0.25 and a result of 1.5.
float interp(const std::vector<std::pair<float, float>>& pts, float z) {
    if (z <= pts.front().first) return pts.front().second;
    for (size_t i = 1; i < pts.size(); ++i)
        if (z <= pts[i].first) {
            float t = (z - pts[i - 1].first) / std::max(1e-4f, pts[i].first - pts[i - 1].first);
            return pts[i - 1].second + (pts[i].second - pts[i - 1].second) * t;
        }
    return pts.back().second;
}

// Underside height at z: the sill, raised over the two wheel openings with sloped edges.
float underside(const CarStyle& s, const CarFrame& f, float z) {
    float top = std::max(kArchTop, s.sill + 0.12f);
    auto arch = [&](float axle, float half) {
        float d = std::abs(z - axle);
        if (d <= half) return top;
        // Past the flat opening the edge slopes down over 15 cm. With a sill of 0.28 and a
        // half-length of 0.38, d = 0.455 is halfway and gives 0.72 - 0.44 * 0.5 = 0.50.
        if (d >= half + 0.15f) return s.sill;
        return top + (s.sill - top) * (d - half) / 0.15f;
    };
    return std::max(arch(f.frontAxle, f.frontArch), arch(f.rearAxle, f.rearArch));
}

// The loft's section at z; the two end sections are pulled in (narrower, lower top, higher
// bottom) so the ends read as rounded. The tail's section is also the outline the rear lamps keep to.
Station section(const CarStyle& s, const CarFrame& f, float z, float topY) {
    const bool end = z < f.tail + 0.01f || z > f.nose - 0.01f;
    const float yb = underside(s, f, z) + (end ? 0.06f : 0);
    const float yt = topY - (end ? 0.04f : 0);
    const float w = f.halfWidth - (end ? 0.1f : 0);
    return {z, yb, w - 0.05f, yb + (yt - yb) * 0.62f, w, yt, w - 0.16f};
}

void lowerBody(MeshBuilder& b, const CarStyle& s, const CarFrame& f) {
    const float cf = f.nose - s.windscreen, cr = f.tail + s.rearWindow;
    const std::vector<std::pair<float, float>> top = {
        {f.tail, s.deckTail}, {cr, s.deckBase}, {cf, s.hoodBase}, {f.nose, s.hoodNose}};
    std::vector<float> zs = {f.tail, f.tail + 0.15f, cr, cf, f.nose - 0.15f, f.nose};
    for (float axle : {f.frontAxle, f.rearAxle}) {
        float half = axle == f.frontAxle ? f.frontArch : f.rearArch;
        for (float d : {-half - 0.15f, -half, half, half + 0.15f}) zs.push_back(axle + d);
    }
    std::sort(zs.begin(), zs.end());
    std::vector<Station> st;
    for (float z : zs) {
        if (z < f.tail - 1e-3f || z > f.nose + 1e-3f) continue;
        if (!st.empty() && z - st.back().z < 0.03f) continue;
        st.push_back(section(s, f, z, interp(top, z)));
    }
    const Color c[3] = {kWhite, kWhite, kWhite};
    b.loft(st, c);
}

void cabin(MeshBuilder& paint, MeshBuilder& glass, const CarStyle& s, const CarFrame& f) {
    const float cf = f.nose - s.windscreen, cr = f.tail + s.rearWindow;
    const float rf = f.nose - s.roofFront, rr = f.tail + s.roofRear;
    const float wb = f.halfWidth - 0.17f, wr = f.halfWidth - s.roofInset;
    // The cabin's base is sunk 1 cm below hood and deck so no gap opens there. yb takes the lower
    // of the two, so the middle pillars start no higher than the glass beside them.
    const float yb = std::min(s.hoodBase, s.deckBase) - 0.01f, yr = s.roofY;
    const float ybf = s.hoodBase - 0.01f, ybr = s.deckBase - 0.01f;
    Vec3 fbR{wb, ybf, cf}, fbL{-wb, ybf, cf}, rbR{wb, ybr, cr}, rbL{-wb, ybr, cr};
    Vec3 ftR{wr, yr, rf}, ftL{-wr, yr, rf}, rtR{wr, yr, rr}, rtL{-wr, yr, rr};
    const Color tint{1, 1, 1, 1};
    glass.quad(fbL, fbR, ftR, ftL, tint);   // windscreen
    glass.quad(rbR, rbL, rtL, rtR, tint);   // rear window
    glass.quad(rbR, rtR, ftR, fbR, tint);   // right side
    glass.quad(fbL, ftL, rtL, rbL, tint);   // left side
    paint.quad(ftL, ftR, rtR, rtL, kWhite); // roof
    // Pillars: thin painted strips at the windscreen edges and the middle of the side windows.
    auto pillar = [&](Vec3 a, Vec3 b, float sx) {
        Vec3 n{sx * 0.012f, 0, 0};
        Vec3 dz{0, 0, 0.07f};
        paint.quad(a + n - dz, a + n + dz, b + n + dz, b + n - dz, kWhite);
    };
    pillar({wb, ybf, cf}, {wr, yr, rf}, 1);
    pillar({-wb, ybf, cf}, {-wr, yr, rf}, -1);
    const float bz = (cf + cr) * 0.5f, tz = (rf + rr) * 0.5f;
    // Middle pillars need a roof longer than 0.9 m. On a 4.4 m car, roofFront 2.0 and roofRear 0.3
    // leave 2.1 m and get them; 2.2 and 1.9 leave 0.3 m and do not.
    if (rf - rr > 0.9f) {
        float yy = yb;
        pillar({wb + 0.005f, yy, bz + 0.05f}, {wr + 0.005f, yr, tz}, 1);
        pillar({-wb - 0.005f, yy, bz + 0.05f}, {-wr - 0.005f, yr, tz}, -1);
    }
}

void rear(MeshBuilder& trim, MeshBuilder& tail, const CarStyle& s, const CarFrame& f, float bumperH);

void bumpersAndLights(MeshBuilder& trim, MeshBuilder& head, MeshBuilder& tail, const CarStyle& s,
                      const CarFrame& f) {
    const float w = f.halfWidth - 0.06f;
    const float bh = s.offroad ? 0.3f : 0.18f;
    trim.box({0, s.sill + 0.06f + bh * 0.5f, f.nose + 0.02f}, {w * 2 - 0.1f, bh, 0.12f}, Color::fromBytes(40, 40, 44));
    trim.box({0, s.sill + 0.06f + bh * 0.5f, f.tail - 0.02f}, {w * 2 - 0.1f, bh, 0.12f}, Color::fromBytes(40, 40, 44));
    // Grille between the headlights.
    const float hy = std::max(s.sill + bh + 0.14f, s.hoodNose - 0.14f);
    trim.quad({-0.3f, hy - 0.08f, f.nose + 0.005f}, {0.3f, hy - 0.08f, f.nose + 0.005f},
              {0.3f, hy + 0.04f, f.nose + 0.005f}, {-0.3f, hy + 0.04f, f.nose + 0.005f}, Color::fromBytes(24, 24, 28));
    // Underbody between the wheels, so the road does not show through the arches.
    const float uy0 = s.sill - 0.08f, uy1 = std::max(s.sill + 0.3f, kArchTop - 0.1f);
    trim.box({0, (uy0 + uy1) * 0.5f, (f.tail + f.nose) * 0.5f}, {f.trackHalf * 2 - 0.28f, uy1 - uy0, f.nose - f.tail - 0.3f},
             Color::fromBytes(30, 30, 34));
    const float lx0 = w - 0.42f, lx1 = w - 0.06f;
    for (float sx : {1.0f, -1.0f}) {
        float a = sx * lx0, b = sx * lx1;
        // Mirroring reverses the x order; the swap restores a < b and with it the corner order
        // that makes the lamp face forward.
        if (sx < 0) std::swap(a, b);
        const float hz = f.nose + 0.01f;
        head.quad({a, hy - 0.06f, hz}, {b, hy - 0.06f, hz}, {b, hy + 0.06f, hz}, {a, hy + 0.06f, hz}, kWhite);
    }
    rear(trim, tail, s, f, bh);
}

// A face on the tail (z = f.tail - lift) from x0 to x1 and y0 to y1, seen from behind.
void tailFace(MeshBuilder& b, const CarFrame& f, float x0, float x1, float y0, float y1, Color c, float lift = 0.005f) {
    // x0 must be below x1: the corners start at x1, which points the normal to -z. The lift keeps
    // the face out of the plane of the body's end cap.
    const float z = f.tail - lift;
    b.quad({x1, y0, z}, {x0, y0, z}, {x0, y1, z}, {x1, y1, z}, c);
}

// A lamp up each corner of the tail, 0.14 wide: upright below the belt line, then leaning in
// with the tail's chamfer, so it stays on the body up to just under the deck.
void tallCornerLamps(MeshBuilder& tail, const CarStyle& s, const CarFrame& f, float bumperH, float w) {
    const Station t = section(s, f, f.tail, s.deckTail);
    const float y1 = t.yt - 0.02f;
    const float y0 = std::max(s.sill + 0.06f + bumperH + 0.04f, y1 - 0.34f);
    const float outer = std::min(w - 0.04f, t.wm - 0.01f);
    // How far the chamfer has pulled the body's side in at height y.
    auto in = [&](float y) { return y <= t.ym ? 0.0f : (t.wm - t.wt) * (y - t.ym) / (t.yt - t.ym); };
    const float z = f.tail - 0.005f;
    const float mid = std::clamp(t.ym, y0, y1);
    for (float sx : {1.0f, -1.0f}) {
        auto at = [&](float x, float y) { return Vec3{sx * (x - in(y)), y, z}; };
        const float o = outer, i = outer - 0.14f;
        for (auto [a, b] : {std::pair{y0, mid}, std::pair{mid, y1}}) {
            if (b - a < 1e-3f) continue;
            if (sx > 0) tail.quad(at(o, a), at(i, a), at(i, b), at(o, b), kWhite);
            else tail.quad(at(i, a), at(o, a), at(o, b), at(i, b), kWhite);
        }
    }
}

// Tail lights, number plate and exhaust tips: what a player behind the car sees first.
void rear(MeshBuilder& trim, MeshBuilder& tail, const CarStyle& s, const CarFrame& f, float bumperH) {
    const float w = f.halfWidth - 0.06f;
    const float ty = std::max(s.sill + bumperH + 0.12f, s.deckTail - 0.12f);
    switch (s.tailLights) {
        case 1:  // a bar across the tail, thicker at the corners
            tailFace(tail, f, -w + 0.06f, w - 0.06f, ty - 0.02f, ty + 0.03f, kWhite);
            for (float sx : {1.0f, -1.0f})
                tailFace(tail, f, sx > 0 ? w - 0.36f : -w + 0.06f, sx > 0 ? w - 0.06f : -w + 0.36f, ty - 0.07f, ty + 0.05f, kWhite);
            break;
        case 2:  // two round-ish lamps a side
            for (float sx : {1.0f, -1.0f})
                for (float cx : {w - 0.16f, w - 0.42f}) {
                    const float x = sx * cx;
                    tailFace(tail, f, x - 0.09f, x + 0.09f, ty - 0.07f, ty + 0.07f, kWhite);
                }
            break;
        case 3:  // tall lamps up the corners, from over the bumper to under the deck
            tallCornerLamps(tail, s, f, bumperH, w);
            break;
        default:  // a block at each corner
            for (float sx : {1.0f, -1.0f})
                tailFace(tail, f, sx > 0 ? w - 0.42f : -w + 0.06f, sx > 0 ? w - 0.06f : -w + 0.42f, ty - 0.06f, ty + 0.05f, kWhite);
    }
    // Number plate in the middle of the bumper, raised over a diffuser.
    const float by = s.sill + 0.06f + bumperH * 0.5f;
    const float py = s.diffuser ? std::max(by + 0.16f, ty - 0.2f) : by;
    tailFace(trim, f, -0.26f, 0.26f, py - 0.06f, py + 0.06f, Color::fromBytes(236, 236, 226), 0.09f);
    if (!s.diffuser) return;
    const float dy = s.sill + 0.02f;
    trim.box({0, dy + 0.05f, f.tail - 0.03f}, {w * 2 - 0.3f, 0.1f, 0.14f}, Color::fromBytes(18, 18, 20));
    for (float x : {-0.5f, -0.3f, -0.1f, 0.1f, 0.3f, 0.5f})
        trim.box({x, dy + 0.06f, f.tail - 0.08f}, {0.025f, 0.12f, 0.12f}, Color::fromBytes(60, 60, 64));
}

void spoiler(MeshBuilder& trim, const CarStyle& s, const CarFrame& f) {
    const Color dark = Color::fromBytes(28, 28, 32);
    const float w = f.halfWidth - 0.12f;
    if (s.spoiler == 1) {
        trim.box({0, s.deckTail + 0.04f, f.tail + 0.12f}, {w * 2, 0.06f, 0.2f}, dark);
    } else if (s.spoiler == 2) {
        const float y = s.deckTail + 0.3f;
        trim.box({0, y, f.tail + 0.2f}, {w * 2 + 0.05f, 0.05f, 0.34f}, dark);
        for (float x : {w - 0.3f, -(w - 0.3f)}) {
            trim.box({x, (s.deckTail + y) * 0.5f, f.tail + 0.25f}, {0.05f, y - s.deckTail, 0.15f}, dark);
            // End plates near the wing tips: with halfWidth 0.9 the struts stand at 0.48 and the
            // plates at 0.48 * 1.25 + 0.2 = 0.80, against a wing half-width of 0.805.
            trim.box({x * 1.25f + (x > 0 ? 0.2f : -0.2f), y + 0.05f, f.tail + 0.2f}, {0.03f, 0.14f, 0.36f}, dark);
        }
    } else if (s.spoiler == 3) {
        trim.box({0, s.roofY + 0.02f, f.tail + s.roofRear - 0.1f}, {(f.halfWidth - s.roofInset) * 2, 0.05f, 0.28f}, dark);
    }
}

void offroadKit(MeshBuilder& trim, MeshBuilder& head, const CarStyle& s, const CarFrame& f) {
    const Color rail = Color::fromBytes(50, 50, 54);
    const float wr = f.halfWidth - s.roofInset - 0.06f;
    // The rails stop 10 cm short of both roof edges, so the roof must be longer than 20 cm for z1
    // - z0 to stay positive.
    const float z0 = f.tail + s.roofRear + 0.1f, z1 = f.nose - s.roofFront - 0.1f;
    for (float x : {wr, -wr}) trim.box({x, s.roofY + 0.07f, (z0 + z1) * 0.5f}, {0.05f, 0.06f, z1 - z0}, rail);
    trim.box({0, s.roofY + 0.12f, z1 - 0.05f}, {wr * 2, 0.08f, 0.08f}, rail);
    head.quad({-wr + 0.1f, s.roofY + 0.09f, z1 - 0.005f + 0.04f}, {wr - 0.1f, s.roofY + 0.09f, z1 - 0.005f + 0.04f},
              {wr - 0.1f, s.roofY + 0.15f, z1 - 0.005f + 0.04f}, {-wr + 0.1f, s.roofY + 0.15f, z1 - 0.005f + 0.04f}, kWhite);
    // Spare wheel on the tailgate.
    trim.box({0, s.sill + 0.62f, f.tail - 0.12f}, {0.62f, 0.62f, 0.2f}, Color::fromBytes(26, 26, 26));
}
}  // namespace

CarMeshes buildCarMeshes(const CarStyle& s, const CarFrame& f, Vec3 shift) {
    MeshBuilder paint("kaporta"), glass("camlar"), trim("detay"), head("farlar"), tail("arkafarlar"), shadow("golge");
    // The shift has to be set before any geometry is added, because points are transformed as they
    // arrive and a later change to xf leaves earlier ones alone.
    for (MeshBuilder* b : {&paint, &glass, &trim, &head, &tail, &shadow}) b->xf = Mat4::trs(shift, Quat{}, {1, 1, 1});
    lowerBody(paint, s, f);
    cabin(paint, glass, s, f);
    bumpersAndLights(trim, head, tail, s, f);
    spoiler(trim, s, f);
    if (s.offroad) offroadKit(trim, head, s, f);
    shadow.flat(-f.halfWidth - 0.15f, f.halfWidth + 0.15f, f.tail - 0.2f, f.nose + 0.2f, 0.02f, Color{0, 0, 0, 0.45f});
    // The order must follow the fields of CarMeshes; they share one type, so a swap would still
    // compile.
    return {paint.mesh, glass.mesh, trim.mesh, head.mesh, tail.mesh, shadow.mesh};
}

}  // namespace assets
