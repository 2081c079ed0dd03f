// The UI's shapes as feathered triangles and rounded quads: convex fills, bands, rounded panels
// with their edges, icons, images and sliders.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/backend/icons.h"
#include "engine/render/backend/ui_painter_impl.h"

namespace engine::gl {

namespace {

// Chords enough for an arc of `degrees` at `radius` pixels to stray at most a quarter pixel
// from the true curve (under the one-pixel feather that smooths the edge).
int arcSegments(float radius, float degrees) {
    if (radius <= 0.25f) return 1;
    float step = 2 * std::acos(1 - 0.25f / radius) / kDeg2Rad;  // degrees a chord may span
    return static_cast<int>(std::ceil(degrees / std::max(step, 1e-3f)));
}

// The cross-shaped middle of a rounded rectangle that lies `hole` pixels or more inside its
// rim, as offsets from the centre (pixels): its arms reach (ix, iy), its square middle (cx, cy).
struct Hole {
    float hw, hh, radius, depth, m, ix, iy, cx, cy;
    Hole(Rect r, float rad, float hole)
        : hw(r.w * 0.5f), hh(r.h * 0.5f), radius(std::clamp(rad, 0.0f, std::min(hw, hh))), depth(hole),
          m(std::max(hole, radius)), ix(hw - hole), iy(hh - hole), cx(hw - m), cy(hh - m) {}
    bool any() const { return cx > 0 && cy > 0; }        // else the shape is too small for one
    bool corners() const { return m > depth; }           // squares between the arms, by the radius
};

}  // namespace

// Fills a convex outline (either winding) and feathers its edge outward by one pixel.
void UiPainter::Impl::convex(const std::vector<Vec2>& p, Color c) {
    size_t n = p.size();
    if (n < 3) return;
    float area = 0;
    for (size_t i = 0; i < n; ++i) area += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    float sgn = area >= 0 ? 1.0f : -1.0f;
    std::vector<Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = p[(i + n - 1) % n], b = p[i], d = p[(i + 1) % n];
        auto normal = [&](Vec2 e) {
            float l = std::sqrt(e.x * e.x + e.y * e.y);
            return l > 1e-6f ? Vec2{e.y / l * sgn, -e.x / l * sgn} : Vec2{};
        };
        Vec2 n0 = normal(b - a), n1 = normal(d - b);
        Vec2 m = n0 + n1;
        float ml = std::sqrt(m.x * m.x + m.y * m.y);
        if (ml < 1e-6f) m = n1; else m = m * (1.0f / ml);
        float k = std::max(0.3f, m.x * n1.x + m.y * n1.y);
        out[i] = b + m * (1.0f / k);
    }
    Color clear{c.r, c.g, c.b, 0};
    slabs(p, c);
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        tri(p[i], c, p[j], c, out[j], clear);
        tri(p[i], c, out[j], clear, out[i], clear);
    }
}

// Fills a convex outline as horizontal slabs between its corners' heights. A software
// rasteriser pays for each triangle's bounding box, so slabs (whose boxes tile the shape) cost
// far less than a fan of slivers across it; together they cover exactly the same pixels.
void UiPainter::Impl::slabs(const std::vector<Vec2>& p, Color c) {
    const size_t n = p.size();
    size_t top = 0, bottom = 0;
    for (size_t i = 1; i < n; ++i) {
        if (p[i].y < p[top].y) top = i;
        if (p[i].y > p[bottom].y) bottom = i;
    }
    // The two chains from the top corner down to the bottom one, each falling monotonically.
    std::vector<Vec2> a, b;
    for (size_t i = top;; i = (i + 1) % n) {
        a.push_back(p[i]);
        if (i == bottom) break;
    }
    for (size_t i = top;; i = (i + n - 1) % n) {
        b.push_back(p[i]);
        if (i == bottom) break;
    }
    // Walks both chains by height; within each slab both sides are single straight edges.
    auto xAt = [](const Vec2& u, const Vec2& v, float y) {
        return v.y > u.y ? u.x + (v.x - u.x) * (y - u.y) / (v.y - u.y) : v.x;
    };
    size_t i = 0, j = 0;
    float y = p[top].y;
    while (i + 1 < a.size() && j + 1 < b.size()) {
        while (i + 1 < a.size() && a[i + 1].y <= y) ++i;
        while (j + 1 < b.size() && b[j + 1].y <= y) ++j;
        if (i + 1 >= a.size() || j + 1 >= b.size()) break;
        float next = std::min(a[i + 1].y, b[j + 1].y);
        Vec2 a0{xAt(a[i], a[i + 1], y), y}, a1{xAt(a[i], a[i + 1], next), next};
        Vec2 b0{xAt(b[j], b[j + 1], y), y}, b1{xAt(b[j], b[j + 1], next), next};
        tri(a0, c, b0, c, b1, c);
        tri(a0, c, b1, c, a1, c);
        y = next;
    }
}

// A band of a rounded rectangle, by signed distance from its rim (bandIn < bandOut; a fill is
// -infinity .. 0), over a quad reaching a pixel past the band's outer side, less a cross-shaped
// hole in the middle. A point at least `hole` from two opposite sides and at least
// max(hole, radius) from the other two lies `hole` or more inside the rim. A band leaves such
// points untouched for hole = 1 - bandIn (their cover is 0), and a fill covers them fully for
// hole >= 1; so a band skips its empty middle, and a fill leaves its middle to solid triangles
// (solidMiddle), which shade the same pixels the same way for less. Returns whether a hole was
// left.
bool UiPainter::Impl::rounded(Rect r, float radius, float bandIn, float bandOut, Color c, float hole) {
    const Hole h(r, radius, hole);
    const float hw = h.hw, hh = h.hh, ix = h.ix, iy = h.iy, cx = h.cx, cy = h.cy;
    radius = h.radius;
    const float grow = std::max(bandOut, 0.0f) + 1;
    auto at = [&](float ox, float oy) {  // offset from the centre, in pixels
        Vertex v{r.x + hw + ox, r.y + hh + oy, ox, oy, c.r, c.g, c.b, c.a};  // uv: the offset
        v.hw = hw;
        v.hh = hh;
        v.rad = radius;
        v.bandIn = bandIn;
        v.bandOut = bandOut;
        return v;
    };
    kind(kRounded);
    auto quad = [&](float x0, float y0, float x1, float y1) {
        Vertex q[4] = {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
        for (int k : {0, 1, 2, 0, 2, 3}) push(q[k]);
    };
    const float ox = hw + grow, oy = hh + grow;
    if (!h.any()) {
        quad(-ox, -oy, ox, oy);
        return false;
    }
    quad(-ox, -oy, ox, -iy);  // top and bottom strips, full width
    quad(-ox, iy, ox, oy);
    quad(-ox, -iy, -ix, iy);  // left and right strips between them
    quad(ix, -iy, ox, iy);
    if (h.corners()) {        // the corners between the hole's arms
        quad(-ix, -iy, -cx, -cy);
        quad(cx, -iy, ix, -cy);
        quad(-ix, cy, -cx, iy);
        quad(cx, cy, ix, iy);
    }
    return true;
}

// The hole rounded() left, filled with solid colour: the middle rows across the hole's full
// width, then its upper and lower arms. Both take their corners from one Hole, so the pieces
// meet its quads exactly.
void UiPainter::Impl::solidMiddle(Rect r, float radius, float hole, Color c) {
    const Hole h(r, radius, hole);
    const float ix = h.ix, iy = h.iy, cx = h.cx, cy = h.cy;
    auto at = [&](float ox, float oy) { return Vec2{r.x + h.hw + ox, r.y + h.hh + oy}; };
    auto quad = [&](float x0, float y0, float x1, float y1) {
        tri(at(x0, y0), c, at(x1, y0), c, at(x1, y1), c);
        tri(at(x0, y0), c, at(x1, y1), c, at(x0, y1), c);
    };
    quad(-ix, -cy, ix, cy);
    if (h.corners()) {
        quad(-cx, -iy, cx, -cy);
        quad(-cx, cy, cx, iy);
    }
}

// A rounded face with, when edged, the dark hairline out to `halo` and the edge band inside
// the rim: the same layers, in the same order, as the triangle outlines of edge(). The face's
// solid middle lies inside the edge band's hole, so it touches no other layer and is drawn last.
void UiPainter::Impl::roundedPanel(Rect r, float radius, Color c, bool edged, float edgeWidth, float halo,
                                   Color edgeCol) {
    const float hole = edged ? 1 + edgeWidth : 1;
    const bool middle = rounded(r, radius, -1e6f, 0, c, hole);
    if (edged) {
        rounded(r, radius, 0, halo, Color{kOutline.r, kOutline.g, kOutline.b, kOutline.a * 0.6f * edgeCol.a}, 1);
        rounded(r, radius, -edgeWidth, 0, edgeCol, 1 + edgeWidth);
    }
    if (middle) solidMiddle(r, radius, hole, c);
}

// Fills the strip between two outlines and feathers both sides.
void UiPainter::Impl::band(const std::vector<Vec2>& o, const std::vector<Vec2>& in, bool closed, Color c) {
    size_t n = std::min(o.size(), in.size());
    if (n < 2) return;
    Color clear{c.r, c.g, c.b, 0};
    std::vector<Vec2> fo(n), fi(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 d = o[i] - in[i];
        float l = std::sqrt(d.x * d.x + d.y * d.y);
        Vec2 u = l > 1e-6f ? d * (1.0f / l) : Vec2{};
        fo[i] = o[i] + u;
        fi[i] = in[i] - u;
    }
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        size_t j = (i + 1) % n;
        tri(o[i], c, o[j], c, in[j], c);
        tri(o[i], c, in[j], c, in[i], c);
        tri(o[i], c, fo[j], clear, o[j], c);
        tri(o[i], c, fo[i], clear, fo[j], clear);
        tri(in[i], c, in[j], c, fi[j], clear);
        tri(in[i], c, fi[j], clear, fi[i], clear);
    }
}

void UiPainter::Impl::icon(const std::string& name, Rect box, Color c) {
    const auto& parts = iconParts(name);
    float s = std::min(box.w, box.h);
    Vec2 o{box.x + (box.w - s) * 0.5f, box.y + (box.h - s) * 0.5f};
    auto map = [&](const std::vector<Vec2>& src) {
        std::vector<Vec2> out;
        out.reserve(src.size());
        for (Vec2 p : src) out.push_back(o + p * s);
        return out;
    };
    for (const IconPart& p : parts) {
        if (p.band) band(map(p.outer), map(p.inner), p.closed, c);
        else convex(map(p.outer), c);
    }
}

// An edge band between the rim and `inside`, and a dark hairline from the rim out to `halo`.
void UiPainter::Impl::edge(const std::vector<Vec2>& rim, const std::vector<Vec2>& inside,
                           const std::vector<Vec2>& halo, Color c) {
    band(halo, rim, true, Color{kOutline.r, kOutline.g, kOutline.b, kOutline.a * 0.6f * c.a});
    band(rim, inside, true, c);
}

void UiPainter::Impl::image(const Image& img, Rect r, Color c, Color iconColor, Color edgeCol, float scale) {
    Rect full = r;
    if (img.fillAmount < 1) r.w *= std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (r.w <= 0 || r.h <= 0) return;
    const float ew = img.edgeWidth * scale;
    const bool edged = ew > 0 && edgeCol.a > 0;
    const float halo = std::max(1.0f, scale * 1.5f);
    switch (img.shape) {
        case ImageShape::Rect: solidRect(r, c); break;
        case ImageShape::Rounded: {
            float rad = std::min(img.cornerRadius * scale, std::min(full.w, full.h) * 0.5f);
            roundedPanel(r, std::max(0.5f, std::min(rad, r.w * 0.5f)), c, edged, ew, halo, edgeCol);
            break;
        }
        case ImageShape::Circle: {
            if (std::fabs(r.w - r.h) < 0.5f) {  // a disc is a rounded square of half its side
                roundedPanel(r, r.w * 0.5f, c, edged, ew, halo, edgeCol);
                break;
            }
            int seg = std::clamp(arcSegments(std::max(r.w, r.h) * 0.5f, 360), 12, 96);
            auto outline = [&](float in) {
                return ellipseOutline(r.center(), r.w * 0.5f - in, r.h * 0.5f - in, seg);
            };
            convex(outline(0), c);
            if (edged) edge(outline(0), outline(ew), outline(-halo), edgeCol);
            break;
        }
        case ImageShape::Icon: {
            // A bare icon takes iconColor (already through the element's looks); the image
            // colour's alpha still fades it.
            Color ic = iconColor;
            ic.a *= img.color.a;
            if (img.iconShadow) icon(img.icon, {full.x, full.y + 2 * scale, full.w, full.h}, {0, 0, 0, 0.5f * ic.a});
            icon(img.icon, full, ic);
            return;
        }
    }
    if (!img.icon.empty()) {
        // An icon over a face fills 60 % of its shorter side.
        float s = std::min(full.w, full.h) * 0.6f;
        Rect box{full.x + (full.w - s) * 0.5f, full.y + (full.h - s) * 0.5f, s, s};
        if (img.iconShadow) icon(img.icon, {box.x, box.y + 2 * scale, s, s}, {0, 0, 0, 0.5f * iconColor.a});
        icon(img.icon, box, iconColor);
    }
}

void UiPainter::Impl::slider(const Slider& s, Rect r, float alpha, float scale) {
    float span = s.maxValue - s.minValue;
    float t = span != 0 ? std::clamp((s.value() - s.minValue) / span, 0.0f, 1.0f) : 0.0f;
    float th = std::max(4.0f * scale, r.h * 0.3f);
    float knobR = std::min(r.h * 0.5f, std::max(th, 18.0f * scale));
    float x0 = r.x + knobR, x1 = r.x + r.w - knobR, cy = r.y + r.h * 0.5f;
    auto fade = [&](Color c) { return Color{c.r, c.g, c.b, c.a * alpha * (s.interactable ? 1.0f : 0.5f)}; };
    convex(roundRectOutline(x0 - th * 0.5f, cy - th * 0.5f, x1 + th * 0.5f, cy + th * 0.5f, th * 0.5f, 6), fade(kTrack));
    float kx = x0 + (x1 - x0) * t;
    if (kx > x0) convex(roundRectOutline(x0 - th * 0.5f, cy - th * 0.5f, kx, cy + th * 0.5f, th * 0.5f, 6), fade(kAccent));
    convex(ellipseOutline({kx, cy}, knobR, knobR, 32), fade(kKnob));
}

}  // namespace engine::gl
