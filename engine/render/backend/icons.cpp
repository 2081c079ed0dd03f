/*
 * Describes each named icon as flat shapes in a unit box, either convex polygons or bands between
 * two outlines, and hands them out by reference. The first request for a name runs a chain of name
 * tests whose matching branch appends shapes through small helpers; later requests reuse the
 * stored list. Shapes that are not convex, such as a star or a bolt, are put together from several
 * convex pieces that touch or overlap. The helpers share no state beyond the list passed to them,
 * and appending order is the order a caller sees.
 */
#include "engine/render/backend/icons.h"

#include <cmath>
#include <map>

namespace engine::gl {

// Points start at +x and turn toward +y, which is clockwise on screen with y down. The last point
// stops one step short of the first, so the caller closes the outline: n = 4 gives right, bottom,
// left, top. n must not be negative, because the cast for reserve would turn it into a huge size.
std::vector<Vec2> ellipseOutline(Vec2 c, float rx, float ry, int n) {
    std::vector<Vec2> p;
    p.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        p.push_back({c.x + std::cos(a) * rx, c.y + std::sin(a) * ry});
    }
    return p;
}

std::vector<Vec2> roundRectOutline(float x0, float y0, float x1, float y1, float r, int seg) {
    // The radius is capped at half the shorter side so that opposite corners cannot cross: a box
    // 0.1 wide holds r to 0.05. Reversed corners make a half side negative, which ends as 0 and
    // takes the plain four-point path.
    r = std::max(0.0f, std::min({r, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f}));
    std::vector<Vec2> p;
    if (r <= 0) return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // The order is top right, bottom right, bottom left, top left, to match start angles of -90,
    // 0, 90 and 180 degrees. Changing one order without the other would twist the outline.
    Vec2 centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    for (int c = 0; c < 4; ++c) {
        float start = -90.0f + 90.0f * static_cast<float>(c);
        // Both ends of each quarter turn are included, so seg = 5 gives 4 * 6 = 24 points, and the
        // straight sides come from joining one corner's end to the next one's start. seg must be
        // at least 1, since it is also the divisor.
        for (int i = 0; i <= seg; ++i) {
            float a = (start + 90.0f * static_cast<float>(i) / static_cast<float>(seg)) * kDeg2Rad;
            p.push_back({centres[c].x + std::cos(a) * r, centres[c].y + std::sin(a) * r});
        }
    }
    return p;
}

namespace {

using Parts = std::vector<IconPart>;

// The caller vouches that the points are convex; nothing checks it. Winding is not uniform either:
// rect runs clockwise on screen and line counter-clockwise, so users of the parts cannot assume
// one direction.
void convex(Parts& out, std::vector<Vec2> pts) { out.push_back({false, true, std::move(pts), {}}); }
void rect(Parts& out, float x0, float y0, float x1, float y1) { convex(out, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }
// With 28 sides the flat edges stay within about 0.6 percent of the radius of a true circle.
void circle(Parts& out, Vec2 c, float r) { convex(out, ellipseOutline(c, r, r, 28)); }
void line(Parts& out, Vec2 a, Vec2 b, float w) {
    Vec2 d = b - a;
    float l = std::sqrt(d.x * d.x + d.y * d.y);
    // A zero-length stroke has no direction and would divide by zero below, so it adds no part.
    if (l <= 0) return;
    // The direction turned a quarter and scaled to half the width. For a level stroke 0.07 wide n
    // is (0, 0.035), so it covers 0.035 on each side. The ends are cut square exactly at a and b.
    Vec2 n{-d.y / l * w * 0.5f, d.x / l * w * 0.5f};
    convex(out, {a + n, b + n, b - n, a - n});
}
// Arc stroke around c of radius r, thickness t, from a0 to a1 degrees (0 = +x, y down).
void arc(Parts& out, Vec2 c, float r, float t, float a0, float a1, bool closed = false) {
    IconPart p{true, closed, {}, {}};
    // About one step per 8 degrees, never fewer than 6: a full turn gets 45, a half turn 22.
    int n = std::max(6, static_cast<int>(std::fabs(a1 - a0) / 8));
    for (int i = 0; i <= n; ++i) {
        // On a full turn the last point would fall on the first, and the closed flag already joins
        // them. An open arc keeps it, or it would stop a step short.
        if (closed && i == n) break;
        float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n)) * kDeg2Rad;
        Vec2 d{std::cos(a), std::sin(a)};
        // r is the middle of the stroke, so r = 0.1 with t = 0.06 spans 0.07 to 0.13. Outer and
        // inner points are pushed in pairs at the same angle.
        p.outer.push_back(c + d * (r + t * 0.5f));
        p.inner.push_back(c + d * (r - t * 0.5f));
    }
    out.push_back(std::move(p));
}
void ring(Parts& out, Vec2 c, float r, float t) { arc(out, c, r, t, 0, 360, true); }
void outlineRect(Parts& out, float x0, float y0, float x1, float y1, float r, float t) {
    // Taking t off both the box and the radius leaves the corner centres where they were, so the
    // band is t thick all round. Keep r above t: at or below it the inner outline drops to four
    // points while the outer has 28, and they no longer pair up.
    IconPart p{true, true, roundRectOutline(x0, y0, x1, y1, r, 6),
               roundRectOutline(x0 + t, y0 + t, x1 - t, y1 - t, std::max(0.0f, r - t), 6)};
    out.push_back(std::move(p));
}

// A pedal pad a-b-c-d (clockwise from top left) cut across into `ribs` bars with gaps between.
void pedal(Parts& out, Vec2 a, Vec2 b, Vec2 c, Vec2 d, int ribs) {
    // Gives the left and right ends of a cut across the pad, with t = 0 at the top edge a-b and 1
    // at the bottom edge d-c.
    auto at = [&](float t) { return std::pair<Vec2, Vec2>{a + (d - a) * t, b + (c - b) * t}; };
    const float gap = 0.28f / static_cast<float>(ribs);
    // Bars and gaps fill the pad's height exactly: for 5 ribs the gap is 0.056 and the bar 0.1552,
    // and 5 * 0.1552 + 4 * 0.056 = 1.
    const float bar = (1.0f - gap * static_cast<float>(ribs - 1)) / static_cast<float>(ribs);
    for (int i = 0; i < ribs; ++i) {
        float t0 = static_cast<float>(i) * (bar + gap), t1 = t0 + bar;
        auto [l0, r0] = at(t0);
        auto [l1, r1] = at(t1);
        convex(out, {l0, r0, r1, l1});
    }
}

Parts build(const std::string& name) {
    Parts o;
    if (name == "gas") {
        // An accelerator pedal: a tall ribbed pad, tilted, on a short arm to its floor hinge.
        pedal(o, {0.34f, 0.06f}, {0.66f, 0.1f}, {0.6f, 0.7f}, {0.28f, 0.66f}, 5);
        // Starts at the middle of the pad's slanted bottom edge, so moving the pad means moving
        // this point too.
        line(o, {0.44f, 0.68f}, {0.42f, 0.84f}, 0.08f);
        circle(o, {0.42f, 0.86f}, 0.07f);
        rect(o, 0.16f, 0.9f, 0.8f, 0.96f);
    } else if (name == "brake") {
        // A brake pedal: a wide ribbed pad hanging from its arm.
        line(o, {0.56f, 0.04f}, {0.52f, 0.32f}, 0.09f);
        pedal(o, {0.18f, 0.3f}, {0.84f, 0.34f}, {0.8f, 0.84f}, {0.14f, 0.8f}, 4);
    } else if (name == "nitro") {
        // A bolt is not convex, so it is two triangles that overlap between y 0.42 and 0.58.
        convex(o, {{0.62f, 0.04f}, {0.56f, 0.58f}, {0.26f, 0.58f}});
        convex(o, {{0.44f, 0.42f}, {0.74f, 0.42f}, {0.36f, 0.96f}});
    } else if (name == "horn") {
        // A horn: a rubber bulb, a tube and a wide flared bell.
        circle(o, {0.17f, 0.5f}, 0.13f);
        rect(o, 0.28f, 0.45f, 0.5f, 0.55f);
        convex(o, {{0.48f, 0.44f}, {0.9f, 0.18f}, {0.9f, 0.82f}, {0.48f, 0.56f}});
        rect(o, 0.86f, 0.14f, 0.95f, 0.86f);
    } else if (name == "view") {
        // Switch view: an eye inside a turning arrow.
        IconPart eye{true, true, {}, {}};
        // arc makes only circles, so this flattened band is built by hand, with outer and inner
        // points paired by angle.
        for (int i = 0; i < 24; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / 24;
            eye.outer.push_back({0.5f + std::cos(a) * 0.27f, 0.52f + std::sin(a) * 0.15f});
            eye.inner.push_back({0.5f + std::cos(a) * 0.2f, 0.52f + std::sin(a) * 0.09f});
        }
        o.push_back(std::move(eye));
        circle(o, {0.5f, 0.52f}, 0.07f);
        // Running past 360 keeps the sweep in one piece: 200 to 500 is 300 degrees, leaving a gap
        // on the left from 140 to 200. The arrowhead sits on the 200 end.
        arc(o, {0.5f, 0.52f}, 0.4f, 0.07f, 200, 500);
        convex(o, {{0.13f, 0.3f}, {0.29f, 0.42f}, {0.08f, 0.5f}});
    } else if (name == "nearleft" || name == "nearright") {
        // Two chevrons pointing to the side a car passed on.
        const float d = name == "nearleft" ? -1.0f : 1.0f;
        for (float x : {0.3f, 0.6f}) {
            // d mirrors the chevrons about x = 0.5. For nearright the first has cx = 0.35, with
            // arms from x 0.21 to a tip at 0.41; for nearleft cx is 0.65 and the tip 0.59.
            const float cx = 0.5f + d * (x - 0.45f);
            line(o, {cx - d * 0.14f, 0.2f}, {cx + d * 0.06f, 0.5f}, 0.11f);
            line(o, {cx + d * 0.06f, 0.5f}, {cx - d * 0.14f, 0.8f}, 0.11f);
        }
    } else if (name == "left") {
        convex(o, {{0.72f, 0.14f}, {0.72f, 0.86f}, {0.24f, 0.5f}});
    } else if (name == "right") {
        convex(o, {{0.28f, 0.14f}, {0.76f, 0.5f}, {0.28f, 0.86f}});
    } else if (name == "camera") {
        outlineRect(o, 0.08f, 0.28f, 0.92f, 0.84f, 0.08f, 0.07f);
        ring(o, {0.5f, 0.56f}, 0.15f, 0.07f);
        rect(o, 0.34f, 0.17f, 0.6f, 0.28f);
    } else if (name == "pause") {
        rect(o, 0.26f, 0.18f, 0.42f, 0.82f);
        rect(o, 0.58f, 0.18f, 0.74f, 0.82f);
    } else if (name == "video") {
        convex(o, roundRectOutline(0.06f, 0.26f, 0.66f, 0.74f, 0.08f, 5));
        convex(o, {{0.7f, 0.5f}, {0.94f, 0.28f}, {0.94f, 0.72f}});
    } else if (name == "car") {
        convex(o, roundRectOutline(0.04f, 0.44f, 0.96f, 0.72f, 0.08f, 5));
        convex(o, {{0.24f, 0.45f}, {0.36f, 0.24f}, {0.66f, 0.24f}, {0.8f, 0.45f}});
        circle(o, {0.27f, 0.74f}, 0.11f);
        circle(o, {0.73f, 0.74f}, 0.11f);
    } else if (name == "star") {
        Vec2 c{0.5f, 0.54f};
        std::vector<Vec2> inner;
        for (int i = 0; i < 5; ++i) {
            // Tips are 72 degrees apart from straight up, with a notch 36 degrees to either side.
            // One tip's r is the next tip's l, so collecting r alone yields the five corners of
            // the middle pentagon.
            float a = (-90.0f + 72.0f * static_cast<float>(i)) * kDeg2Rad, b = a + 36.0f * kDeg2Rad, b0 = a - 36.0f * kDeg2Rad;
            Vec2 tip = c + Vec2{std::cos(a), std::sin(a)} * 0.46f;
            Vec2 l = c + Vec2{std::cos(b0), std::sin(b0)} * 0.19f, r = c + Vec2{std::cos(b), std::sin(b)} * 0.19f;
            convex(o, {tip, r, l});
            inner.push_back(r);
        }
        convex(o, inner);
    } else if (name == "coin") {
        ring(o, {0.5f, 0.5f}, 0.4f, 0.08f);
        circle(o, {0.5f, 0.5f}, 0.25f);
    } else if (name == "lock") {
        // With y down, 180 to 360 is the upper half. The stroke spans radius 0.15 to 0.23, so its
        // left end covers x 0.27 to 0.35, just the width of the leg below it.
        arc(o, {0.5f, 0.42f}, 0.19f, 0.08f, 180, 360);
        rect(o, 0.27f, 0.42f, 0.35f, 0.5f);
        rect(o, 0.65f, 0.42f, 0.73f, 0.5f);
        convex(o, roundRectOutline(0.18f, 0.48f, 0.82f, 0.92f, 0.07f, 5));
    } else if (name == "settings") {
        IconPart g{true, true, {}, {}};
        const int n = 96;
        for (int i = 0; i < n; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / n;
            // Multiplying before dividing gives 6 points per phase: i 0 to 5 lie on a tooth, 6 to
            // 11 in a gap. n has to stay a multiple of 16 for equal teeth.
            int phase = (i * 16 / n) % 2;  // eight teeth
            float r = phase ? 0.33f : 0.45f;
            g.outer.push_back(Vec2{0.5f, 0.5f} + Vec2{std::cos(a), std::sin(a)} * r);
            g.inner.push_back(Vec2{0.5f, 0.5f} + Vec2{std::cos(a), std::sin(a)} * 0.15f);
        }
        o.push_back(std::move(g));
    } else if (name == "back") {
        convex(o, {{0.08f, 0.5f}, {0.46f, 0.16f}, {0.46f, 0.84f}});
        rect(o, 0.4f, 0.41f, 0.9f, 0.59f);
    } else if (name == "cart") {
        convex(o, {{0.24f, 0.3f}, {0.92f, 0.3f}, {0.82f, 0.62f}, {0.32f, 0.62f}});
        line(o, {0.05f, 0.18f}, {0.22f, 0.18f}, 0.07f);
        line(o, {0.19f, 0.15f}, {0.32f, 0.7f}, 0.07f);
        line(o, {0.3f, 0.72f}, {0.84f, 0.72f}, 0.06f);
        circle(o, {0.37f, 0.85f}, 0.07f);
        circle(o, {0.77f, 0.85f}, 0.07f);
    } else if (name == "trophy") {
        std::vector<Vec2> cup{{0.27f, 0.12f}, {0.73f, 0.12f}};
        // Goes from the right side through the bottom to the left, carrying on from the top right
        // corner. The radius 0.23 lands on x 0.73 and 0.27, so the cup's sides stay upright.
        for (int i = 0; i <= 12; ++i) {
            float a = kPi * static_cast<float>(i) / 12;
            cup.push_back(Vec2{0.5f, 0.3f} + Vec2{std::cos(a), std::sin(a)} * 0.23f);
        }
        convex(o, cup);
        arc(o, {0.27f, 0.3f}, 0.11f, 0.05f, 90, 270);
        arc(o, {0.73f, 0.3f}, 0.11f, 0.05f, -90, 90);
        rect(o, 0.45f, 0.5f, 0.55f, 0.72f);
        rect(o, 0.32f, 0.7f, 0.68f, 0.8f);
        rect(o, 0.24f, 0.8f, 0.76f, 0.9f);
    } else if (name == "share") {
        line(o, {0.28f, 0.5f}, {0.72f, 0.2f}, 0.06f);
        line(o, {0.28f, 0.5f}, {0.72f, 0.8f}, 0.06f);
        circle(o, {0.72f, 0.2f}, 0.13f);
        circle(o, {0.28f, 0.5f}, 0.13f);
        circle(o, {0.72f, 0.8f}, 0.13f);
    } else if (name == "wheel") {
        // The lucky wheel: a rim round eight sectors, every other one filled, and a hub; no
        // spokes, so it never reads as the steering wheel beside it.
        ring(o, {0.5f, 0.5f}, 0.41f, 0.07f);
        // Each wedge is the centre plus five rim points over 45 degrees; i = 2 covers 90 to 135.
        // Its radius of 0.35 leaves a 0.025 gap to the ring's inner edge at 0.375.
        for (int i = 0; i < 8; i += 2) {
            std::vector<Vec2> wedge{{0.5f, 0.5f}};
            for (int k = 0; k <= 4; ++k) {
                const float a = (static_cast<float>(i) * 45.0f + static_cast<float>(k) * 11.25f) * kDeg2Rad;
                wedge.push_back({0.5f + std::cos(a) * 0.35f, 0.5f + std::sin(a) * 0.35f});
            }
            convex(o, std::move(wedge));
        }
        circle(o, {0.5f, 0.5f}, 0.08f);
    } else if (name == "steering") {
        // A steering wheel: a thick rim, a hub and three spokes (to the sides and down), the side
        // spokes dipping a little and wider at the hub, as on a road car's wheel.
        ring(o, {0.5f, 0.5f}, 0.38f, 0.11f);
        // Both spokes share the edge at x = 0.5 and end 0.36 out, inside the rim's band of 0.325
        // to 0.435, so no gap shows.
        for (float d : {-1.0f, 1.0f})
            convex(o, {{0.5f, 0.45f}, {0.5f + d * 0.36f, 0.5f}, {0.5f + d * 0.36f, 0.58f}, {0.5f, 0.65f}});
        convex(o, {{0.44f, 0.55f}, {0.56f, 0.55f}, {0.54f, 0.86f}, {0.46f, 0.86f}});
        circle(o, {0.5f, 0.55f}, 0.13f);
    } else if (name == "paint") {
        // A paint roller: the roller, its arm and the handle.
        convex(o, roundRectOutline(0.12f, 0.1f, 0.78f, 0.34f, 0.06f, 4));
        line(o, {0.78f, 0.22f}, {0.88f, 0.22f}, 0.06f);
        line(o, {0.88f, 0.22f}, {0.88f, 0.46f}, 0.06f);
        line(o, {0.88f, 0.46f}, {0.5f, 0.52f}, 0.06f);
        line(o, {0.5f, 0.52f}, {0.5f, 0.62f}, 0.06f);
        convex(o, roundRectOutline(0.42f, 0.6f, 0.58f, 0.94f, 0.05f, 4));
    } else if (name == "headlight") {
        // A lamp seen from the side with three beams.
        arc(o, {0.36f, 0.5f}, 0.24f, 0.1f, 90, 270);
        // Its height matches the arc's outer radius, 0.24 + 0.05 = 0.29 either side of y 0.5.
        rect(o, 0.36f, 0.21f, 0.46f, 0.79f);
        for (float y : {0.28f, 0.5f, 0.72f}) line(o, {0.56f, y}, {0.92f, y}, 0.07f);
    } else if (name == "gift") {
        rect(o, 0.14f, 0.34f, 0.86f, 0.5f);
        rect(o, 0.2f, 0.5f, 0.8f, 0.9f);
        rect(o, 0.45f, 0.34f, 0.55f, 0.9f);
        arc(o, {0.38f, 0.26f}, 0.1f, 0.06f, 0, 360, true);
        arc(o, {0.62f, 0.26f}, 0.1f, 0.06f, 0, 360, true);
    } else if (name == "wrench") {
        ring(o, {0.3f, 0.3f}, 0.15f, 0.1f);
        // Begins about 0.14 from the ring's centre, inside the band of 0.1 to 0.2, so the hole
        // stays open.
        line(o, {0.4f, 0.4f}, {0.84f, 0.84f}, 0.14f);
    } else if (name == "crack") {
        // Broken glass: cracks radiating from an impact point, crossed by two jagged rings.
        const Vec2 c{0.62f, 0.38f};
        const float reach[12] = {0.62f, 0.5f, 0.7f, 0.45f, 0.66f, 0.55f, 0.72f, 0.48f, 0.6f, 0.52f, 0.68f, 0.46f};
        std::vector<Vec2> tips;
        for (int i = 0; i < 12; ++i) {
            // The added 0, 7 or 14 degrees makes the spacing uneven: rays at 0, 37, 74, then 90.
            float a = (static_cast<float>(i) * 30.0f + (i % 3) * 7.0f) * kDeg2Rad;
            Vec2 d{std::cos(a), std::sin(a)};
            // The bend lies at 45 percent of the ray, pushed 0.03 sideways. Rays may leave the
            // unit box: the first ends at x = 0.62 + 0.62 = 1.24.
            Vec2 bend = c + d * (reach[i] * 0.45f) + Vec2{-d.y, d.x} * 0.03f;
            line(o, c, bend, 0.009f);
            line(o, bend, c + d * reach[i], 0.006f);
            tips.push_back(d);
        }
        for (float r : {0.09f, 0.22f})
            for (int i = 0; i < 12; ++i) {
                // Each ray scales the ring by 1, 1.18 or 1.36. rb uses the next ray's factor, so
                // neighbouring segments meet, and the loop closes because 12 is a multiple of 3.
                float ra = r * (1.0f + 0.18f * static_cast<float>(i % 3)), rb = r * (1.0f + 0.18f * static_cast<float>((i + 1) % 3));
                line(o, c + tips[i] * ra, c + tips[(i + 1) % 12] * rb, 0.005f);
            }
        circle(o, c, 0.012f);
    } else if (name == "restart") {
        // Leaves a gap at the top from 230 to 300 degrees; the arrowhead covers the -60 end.
        arc(o, {0.5f, 0.52f}, 0.3f, 0.1f, -60, 230);
        convex(o, {{0.58f, 0.06f}, {0.82f, 0.26f}, {0.54f, 0.36f}});
    } else if (name == "home") {
        convex(o, {{0.5f, 0.1f}, {0.92f, 0.48f}, {0.08f, 0.48f}});
        rect(o, 0.2f, 0.46f, 0.8f, 0.9f);
    } else if (name == "play") {
        convex(o, {{0.28f, 0.14f}, {0.84f, 0.5f}, {0.28f, 0.86f}});
    }
    // A name no branch matched arrives here with an empty list.
    return o;
}

}  // namespace

// The reference stays valid while other icons are added, since map nodes do not move and no entry
// is erased. Unknown names are stored too, as empty lists. The cache has no lock, so calls must
// not overlap between threads.
const std::vector<IconPart>& iconParts(const std::string& name) {
    static std::map<std::string, Parts> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, build(name)).first;
    return it->second;
}

}  // namespace engine::gl
