// UI drawing: one dynamic vertex buffer, filled for the whole UI and drawn in runs, and four
// shaders, for solid triangles, rounded shapes, glyphs and kept sprites; a run breaks when the
// kind of vertex, its texture or the scroll clip changes. Shape edges get a one-pixel feather
// for anti-aliasing.
//
// An element that is drawn exactly as the frames before (the same vertices, to a whole-pixel
// move) is drawn once into a slot of a sprite texture and shown from there as one quad: a
// software renderer pays for every pixel of every layer, and a button's face, rim, halo, icon
// and the icon's feathered strokes are many layers. Blending the layers into a clear slot
// leaves them premultiplied, and laying that over the frame gives the same pixels as blending
// them there one by one (to rounding).
#include "engine/render/backend/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/backend/font_atlas.h"
#include "engine/render/backend/gl_program.h"
#include "engine/render/backend/icons.h"
#include "engine/render/backend/ui_sprite_cache.h"
#include "engine/ui/ui.h"

namespace engine::gl {

namespace {

// Three kinds of vertex, each drawn by its own shader, since a software renderer pays for every
// branch of a shader on every pixel. Glyphs take their alpha from the atlas. Solid triangles
// take their colour as it is. Rounded ones cover a quad around a rounded rectangle and
// carry its half size and corner radius (pixels, aShape.xyz) and a band of signed distance from
// its rim (aBand: inner, outer; negative is inside): the fragment works out its distance from
// the rim and fades over one pixel beyond each side of the band, as the triangle shapes'
// one-pixel feathers do. One quad replaces the hundreds of thin triangles a panel's rim and edge
// bands would take.
const char* kUiVS = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aShape;
layout(location = 4) in vec2 aBand;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec3 vShape;
out vec2 vBand;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vBand = aBand;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kGlyphFS = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r); }
)";

// A kept element, premultiplied (blended with ONE, ONE_MINUS_SRC_ALPHA).
const char* kSpriteFS = R"(
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv); }
)";

const char* kSolidFS = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* kRoundedFS = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vShape;  // half width, half height, corner radius
in vec2 vBand;   // inner and outer signed distance of the band
out vec4 fragColor;
void main() {
    // Signed distance from the rounded rectangle's rim; vUv is the offset from its centre.
    vec2 q = abs(vUv) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float cover = clamp(1.0 - (d - vBand.y), 0.0, 1.0) * clamp(1.0 + (d - vBand.x), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * cover);
}
)";

struct Vertex {
    float x, y, u, v, r, g, b, a;
    float hw = -1, hh = 0, rad = 0, bandIn = 0, bandOut = 0;  // rounded shapes only (see kUiVS)
};

// The look of a UI colour palette kept beside the painter: slider parts.
constexpr Color kTrack{1, 1, 1, 0.18f};
constexpr Color kAccent{251 / 255.0f, 165 / 255.0f, 0, 1};
constexpr Color kKnob{1, 1, 1, 1};
constexpr Color kOutline{0.03f, 0.04f, 0.08f, 0.75f};

// Chords enough for an arc of `degrees` at `radius` pixels to stray at most a quarter pixel
// from the true curve (under the one-pixel feather that smooths the edge).
int arcSegments(float radius, float degrees) {
    if (radius <= 0.25f) return 1;
    float step = 2 * std::acos(1 - 0.25f / radius) / kDeg2Rad;  // degrees a chord may span
    return static_cast<int>(std::ceil(degrees / std::max(step, 1e-3f)));
}

std::optional<Rect> intersect(std::optional<Rect> a, const Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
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

struct UiPainter::Impl {
    enum Kind { kSolid, kRounded, kGlyph, kSprite };
    static constexpr int kKinds = 4;
    GLuint progs[kKinds] = {0, 0, 0, 0};      // by Kind
    GLint uScreen[kKinds] = {-1, -1, -1, -1};  // by Kind
    GLuint vao = 0, vbo = 0;
    FontCache fonts;
    bool fontsTried = false;
    // A stretch of vertices drawn by one call.
    struct Run {
        Kind kind;
        GLuint texture;  // 0 for kinds that sample none
        std::optional<Rect> clip;
        size_t first, count;
    };
    std::vector<Vertex> verts;
    std::vector<Run> runs;
    Kind pending = kSolid;  // what the next vertices are
    GLuint texture = 0;     // the glyph atlas or the sprite texture
    std::optional<Rect> clip;
    int width = 0, height = 0;
    int drawCalls = 0, triangles = 0;
    bool spriteBlend = false;  // the blend function in force is the sprites'
    UiSpriteCache sprites;
    // How each element drew: its key, for how many frames in a row it has drawn so, and how
    // many of its looks lately held long enough to be kept and then changed anyway.
    struct Seen {
        uint64_t key;
        int frames;
        int changes;
    };
    static constexpr int kSteadyFrames = 3;  // frames an element draws alike before it is kept
    // An element whose held looks changed this often (a clock, a speed or distance text) is drawn
    // directly: keeping each new value would fill the texture with looks shown for a moment.
    static constexpr int kRestlessChanges = 2;
    static constexpr int kCalmFrames = 180;  // frames alike after which a restless one is kept again
    std::unordered_map<const GameObject*, Seen> lastKeys, keys;  // last frame's, this frame's

    void setTexture(GLuint tex) { texture = tex; }
    void kind(Kind k) { pending = k; }
    void setClip(std::optional<Rect> c) { clip = c; }
    static bool sameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
        return a.has_value() == b.has_value() && (!a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h));
    }
    void push(const Vertex& v) {
        const GLuint tex = pending == kGlyph || pending == kSprite ? texture : 0;
        if (runs.empty() || runs.back().kind != pending || runs.back().texture != tex || !sameClip(runs.back().clip, clip))
            runs.push_back({pending, tex, clip, verts.size(), 0});
        verts.push_back(v);
        ++runs.back().count;
    }
    void flush();
    void setScreen(int w, int h);  // the pixel size every program maps positions into
    void drawRun(const Run& r, bool useClip);
    void truncate(size_t n);
    uint64_t keyOf(size_t from, float ox, float oy) const;
    void keep(const GameObject* obj, size_t from);
    bool drawIntoSlot(const UiSpriteCache::Slot& slot, size_t from, float ox, float oy);
    void vertex(Vec2 p, Color c) {
        kind(kSolid);
        push({p.x, p.y, 0, 0, c.r, c.g, c.b, c.a});
    }
    void glyphVertex(Vec2 p, Color c, float u, float v) {
        kind(kGlyph);
        push({p.x, p.y, u, v, c.r, c.g, c.b, c.a});
    }
    void tri(Vec2 a, Color ca, Vec2 b, Color cb, Vec2 c, Color cc) {
        vertex(a, ca);
        vertex(b, cb);
        vertex(c, cc);
    }
    void solidRect(Rect r, Color c) {
        Vec2 a{r.x, r.y}, b{r.x + r.w, r.y}, d{r.x + r.w, r.y + r.h}, e{r.x, r.y + r.h};
        tri(a, c, b, c, d, c);
        tri(a, c, d, c, e, c);
    }
    void convex(const std::vector<Vec2>& pts, Color c);
    void slabs(const std::vector<Vec2>& pts, Color c);
    bool rounded(Rect r, float radius, float bandIn, float bandOut, Color c, float hole);
    void solidMiddle(Rect r, float radius, float hole, Color c);
    void roundedPanel(Rect r, float radius, Color c, bool edged, float edgeWidth, float halo, Color edgeCol);
    void band(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, bool closed, Color c);
    void icon(const std::string& name, Rect box, Color c);
    void image(const Image& img, Rect r, Color c, Color iconColor, Color edge, float scale);
    void edge(const std::vector<Vec2>& rim, const std::vector<Vec2>& inside, const std::vector<Vec2>& halo, Color c);
    void slider(const Slider& s, Rect r, float alpha, float scale);
    void text(const Text& t, Rect r, Color c, float scale, float k);
    int draw(Scene& scene, int w, int h, float scale, int& elements, int& tris);
};

UiPainter::UiPainter() : impl_(std::make_unique<Impl>()) {}
UiPainter::~UiPainter() = default;

bool UiPainter::init(bool gles, std::string& error) {
    Impl& s = *impl_;
    const char* fragments[Impl::kKinds] = {kSolidFS, kRoundedFS, kGlyphFS, kSpriteFS};  // by Kind
    for (int k = 0; k < Impl::kKinds; ++k)
        if (!(s.progs[k] = buildProgram(kUiVS, fragments[k], gles, error))) return false;
    for (int k = 0; k < Impl::kKinds; ++k) s.uScreen[k] = glGetUniformLocation(s.progs[k], "uScreen");
    for (int k : {Impl::kGlyph, Impl::kSprite}) {  // textures are always bound to unit 0
        glUseProgram(s.progs[k]);
        glUniform1i(glGetUniformLocation(s.progs[k], "uTex"), 0);
    }
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(32));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(44));
    glBindVertexArray(0);
    return true;
}

void UiPainter::shutdown() {
    Impl& s = *impl_;
    if (!s.progs[0]) return;
    s.fonts.clear();
    s.sprites.release();
    s.lastKeys.clear();
    s.keys.clear();
    for (GLuint& p : s.progs) {
        glDeleteProgram(p);
        p = 0;
    }
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vbo);
    s.vao = s.vbo = 0;
}

int UiPainter::draw(Scene& scene, int width, int height, float scale, int& elements, int& triangles) {
    return impl_->draw(scene, width, height, scale, elements, triangles);
}

void UiPainter::Impl::setScreen(int w, int h) {
    for (int k = 0; k < kKinds; ++k) {
        glUseProgram(progs[k]);
        glUniform2f(uScreen[k], static_cast<float>(w), static_cast<float>(h));
    }
}

void UiPainter::Impl::drawRun(const Run& r, bool useClip) {
    if (useClip && r.clip) {
        glEnable(GL_SCISSOR_TEST);
        int x0 = static_cast<int>(std::floor(r.clip->x)), y1 = static_cast<int>(std::ceil(r.clip->y + r.clip->h));
        int x1 = static_cast<int>(std::ceil(r.clip->x + r.clip->w));
        glScissor(x0, height - y1, std::max(0, x1 - x0), std::max(0, y1 - static_cast<int>(std::floor(r.clip->y))));
    } else if (useClip) {
        glDisable(GL_SCISSOR_TEST);
    }
    if ((r.kind == kSprite) != spriteBlend) {
        spriteBlend = r.kind == kSprite;
        if (spriteBlend) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glUseProgram(progs[r.kind]);
    if (r.texture) glBindTexture(GL_TEXTURE_2D, r.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
    ++drawCalls;
    triangles += static_cast<int>(r.count / 3);
}

void UiPainter::Impl::flush() {
    if (verts.empty()) return;
    streamBuffer(GL_ARRAY_BUFFER, verts.data(), verts.size() * sizeof(Vertex));
    for (const Run& r : runs) drawRun(r, true);
    verts.clear();
    runs.clear();
}

// Drops the vertices from n on (and the runs that held only those).
void UiPainter::Impl::truncate(size_t n) {
    verts.resize(n);
    while (!runs.empty() && runs.back().first >= n) runs.pop_back();
    if (!runs.empty()) runs.back().count = std::min(runs.back().count, n - runs.back().first);
}

// A hash of the vertices from `from` on, placed relative to (ox, oy), with their runs' kinds
// and textures: equal keys draw equal pixels at equal places relative to (ox, oy).
uint64_t UiPainter::Impl::keyOf(size_t from, float ox, float oy) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint32_t w) { h = (h ^ w) * 1099511628211ull; };
    for (const Run& r : runs) {
        if (r.first + r.count <= from) continue;
        mix(static_cast<uint32_t>(r.kind));
        mix(r.texture);
        mix(static_cast<uint32_t>(r.first + r.count - std::max(r.first, from)));
    }
    for (size_t i = from; i < verts.size(); ++i) {
        Vertex v = verts[i];
        v.x -= ox;
        v.y -= oy;
        uint32_t words[sizeof(Vertex) / 4];
        std::memcpy(words, &v, sizeof words);
        for (uint32_t w : words) mix(w);
    }
    return h ^ (h >> 29);
}

// Draws the vertices from `from` on into a sprite slot, moved so (ox, oy) lands on its corner,
// and leaves the frame's framebuffer, viewport and screen size as they were. Everything queued
// before them is drawn first, so the slot's texture is never both read and written by one flush.
bool UiPainter::Impl::drawIntoSlot(const UiSpriteCache::Slot& slot, size_t from, float ox, float oy) {
    GLuint fbo = sprites.framebuffer();
    if (!fbo) return false;
    std::vector<Vertex> own(verts.begin() + static_cast<long>(from), verts.end());
    std::vector<Run> ownRuns;
    for (const Run& r : runs)
        if (r.first + r.count > from) {
            size_t first = std::max(r.first, from);
            ownRuns.push_back({r.kind, r.texture, std::nullopt, first - from, r.first + r.count - first});
        }
    truncate(from);
    flush();
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const float dx = static_cast<float>(slot.x) - ox, dy = static_cast<float>(slot.y) - oy;
    for (Vertex& v : own) {
        v.x += dx;
        v.y += dy;
    }
    const int n = UiSpriteCache::kSize;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, n, n);
    glEnable(GL_SCISSOR_TEST);
    glScissor(slot.x, n - slot.y - slot.h, slot.w, slot.h);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    setScreen(n, n);
    streamBuffer(GL_ARRAY_BUFFER, own.data(), own.size() * sizeof(Vertex));
    for (const Run& r : ownRuns) drawRun(r, false);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    setScreen(width, height);
    return true;
}

// Shows the element drawn from `from` on from a sprite once it has drawn alike for
// kSteadyFrames frames (or at once when that look is kept already); a changing one (a counting
// text, a tween) stays drawn as it is, since filling a slot costs more than one direct drawing,
// and so does one whose held looks keep changing, until it holds one for kCalmFrames.
// Single quads gain nothing, and scrolled or very large elements are not kept.
void UiPainter::Impl::keep(const GameObject* obj, size_t from) {
    if (verts.size() - from <= 6 || clip) return;
    float x0 = verts[from].x, y0 = verts[from].y, x1 = x0, y1 = y0;
    for (size_t i = from; i < verts.size(); ++i) {
        x0 = std::min(x0, verts[i].x);
        y0 = std::min(y0, verts[i].y);
        x1 = std::max(x1, verts[i].x);
        y1 = std::max(y1, verts[i].y);
    }
    const float ox = std::floor(x0), oy = std::floor(y0);
    const int w = static_cast<int>(std::ceil(x1) - ox), h = static_cast<int>(std::ceil(y1) - oy);
    if (w > UiSpriteCache::kMaxSide || h > UiSpriteCache::kMaxSide || ox < 0 || oy < 0) return;
    const uint64_t key = keyOf(from, ox, oy);
    auto last = lastKeys.find(obj);
    Seen seen{key, 1, 0};
    if (last != lastKeys.end()) {
        const Seen& was = last->second;
        const bool alike = was.key == key;
        seen.frames = alike ? std::min(was.frames + 1, kCalmFrames) : 1;
        seen.changes = alike || was.frames < kSteadyFrames ? was.changes : std::min(was.changes + 1, kRestlessChanges);
        if (seen.frames >= kCalmFrames) seen.changes = 0;
    }
    keys[obj] = seen;
    const bool steady = seen.frames >= kSteadyFrames && seen.changes < kRestlessChanges;
    const UiSpriteCache::Slot* slot = sprites.find(key);
    if (!slot && !steady) return;
    if (!slot) {
        slot = sprites.add(key, w, h);
        if (!slot) return;
        const UiSpriteCache::Slot fresh = *slot;
        if (!drawIntoSlot(fresh, from, ox, oy)) return;
        slot = sprites.find(key);
    } else {
        truncate(from);
    }
    const float n = static_cast<float>(UiSpriteCache::kSize);
    const float u0 = static_cast<float>(slot->x) / n, u1 = static_cast<float>(slot->x + slot->w) / n;
    const float v0 = 1 - static_cast<float>(slot->y) / n, v1 = 1 - static_cast<float>(slot->y + slot->h) / n;
    const float px1 = ox + static_cast<float>(slot->w), py1 = oy + static_cast<float>(slot->h);
    kind(kSprite);
    setTexture(sprites.texture());
    Vertex q[4] = {{ox, oy, u0, v0, 1, 1, 1, 1}, {px1, oy, u1, v0, 1, 1, 1, 1},
                   {px1, py1, u1, v1, 1, 1, 1, 1}, {ox, py1, u0, v1, 1, 1, 1, 1}};
    for (int k : {0, 1, 2, 0, 2, 3}) push(q[k]);
}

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

// k is the element's own scale (animated panels): the glyphs are baked at the unscaled size and
// drawn k times as large, so a tween never bakes a new atlas per frame.
void UiPainter::Impl::text(const Text& t, Rect r, Color c, float scale, float k) {
    if (t.text.empty() || c.a <= 0 || k <= 0.01f) return;
    if (!fontsTried) {
        fontsTried = true;
        std::string err;
        if (!fonts.load(err)) logLine("render: " + err + " (texts are not drawn)");
    }
    std::vector<uint32_t> cps = decodeUtf8(t.text);
    FontAtlas* a = fonts.atlas(t.bold, static_cast<int>(std::lround(t.fontSize * scale)), cps);
    if (!a) return;
    setTexture(a->texture);
    auto isDigit = [&](uint32_t cp) { return t.tabularDigits && cp >= '0' && cp <= '9'; };
    auto advance = [&](uint32_t cp) {
        if (isDigit(cp)) return a->digitAdvance * k;
        const GlyphQuad* g = a->glyph(cp);
        return g ? g->advance * k : 0.0f;
    };
    // Lines: explicit newlines, then word wrap at the rect's width.
    std::vector<std::vector<uint32_t>> lines(1);
    std::vector<float> widths(1, 0.0f);
    size_t lastSpace = std::string::npos;
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            lines.emplace_back();
            widths.push_back(0);
            lastSpace = std::string::npos;
            continue;
        }
        auto& line = lines.back();
        float w = advance(cp);
        if (cp == ' ') lastSpace = line.size();
        if (widths.back() + w > r.w && !line.empty() && cp != ' ' && lastSpace != std::string::npos) {
            std::vector<uint32_t> rest(line.begin() + static_cast<long>(lastSpace) + 1, line.end());
            line.resize(lastSpace);
            float lw = 0;
            for (uint32_t x : line) lw += advance(x);
            widths.back() = lw;
            float rw = 0;
            for (uint32_t x : rest) rw += advance(x);
            lines.push_back(std::move(rest));
            widths.push_back(rw);
            lastSpace = std::string::npos;
        }
        lines.back().push_back(cp);
        widths.back() += w;
    }
    int col = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
    float blockH = (a->lineHeight * static_cast<float>(lines.size() - 1) + (a->ascent - a->descent)) * k;
    float top = row == 0 ? r.y : row == 1 ? r.y + (r.h - blockH) * 0.5f : r.y + r.h - blockH;
    auto emit = [&](Vec2 off, Color color) {
        for (size_t li = 0; li < lines.size(); ++li) {
            float w = widths[li];
            float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) * 0.5f : r.x + r.w - w;
            x = std::round(x + off.x);
            float base = std::round(top + (a->ascent + a->lineHeight * static_cast<float>(li)) * k + off.y);
            uint32_t prev = 0;
            for (uint32_t cp : lines[li]) {
                const GlyphQuad* g = a->glyph(cp);
                if (!g) continue;
                if (prev && !isDigit(cp) && !isDigit(prev)) x += a->kerning(prev, cp) * k;
                float gx = x;
                if (isDigit(cp)) gx += (a->digitAdvance - g->advance) * 0.5f * k;  // centred in its box
                if (g->x1 > g->x0) {
                    Vec2 p0{gx + g->x0 * k, base + g->y0 * k}, p1{gx + g->x1 * k, base + g->y1 * k};
                    glyphVertex(p0, color, g->u0, g->v0);
                    glyphVertex({p1.x, p0.y}, color, g->u1, g->v0);
                    glyphVertex(p1, color, g->u1, g->v1);
                    glyphVertex(p0, color, g->u0, g->v0);
                    glyphVertex(p1, color, g->u1, g->v1);
                    glyphVertex({p0.x, p1.y}, color, g->u0, g->v1);
                }
                x += (isDigit(cp) ? a->digitAdvance : g->advance) * k;
                prev = cp;
            }
        }
    };
    if (t.outline) {
        // A dark ring of offset copies keeps text legible over the 3D scene.
        float o = std::max(1.0f, a->pixelSize / 22.0f) * std::min(k, 1.0f);
        Color oc{kOutline.r, kOutline.g, kOutline.b, kOutline.a * c.a};
        for (int i = 0; i < 8; ++i) {
            float ang = static_cast<float>(i) * kPi / 4;
            emit({std::cos(ang) * o, std::sin(ang) * o}, oc);
        }
    }
    emit({0, 0}, c);
}

int UiPainter::Impl::draw(Scene& scene, int w, int h, float scale, int& elements, int& tris) {
    drawCalls = 0;
    triangles = 0;
    elements = 0;
    fonts.releaseRetired();  // last frame's glyphs are all drawn
    width = w;
    height = h;
    setScreen(w, h);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    spriteBlend = false;
    glViewport(0, 0, w, h);
    texture = 0;
    pending = kSolid;
    clip.reset();

    UISystem* uis = scene.findSystem<UISystem>();  // canvases create it; no canvas, no UI
    std::vector<GameObject*> order = uis ? uis->drawOrder() : std::vector<GameObject*>{};
    for (GameObject* obj : order) {
        if (!obj || !obj->activeInHierarchy()) continue;
        auto* rt = obj->getComponent<RectTransform>();
        if (!rt) continue;
        float alpha = rt->effectiveAlpha();
        if (alpha <= 0) continue;
        Rect r = rt->screenRect();
        r = {r.x * scale, r.y * scale, r.w * scale, r.h * scale};
        Canvas* cv = rt->canvas();
        float unit = (cv ? cv->scaleFactor() : 1.0f) * scale;  // frame pixels per canvas unit
        // The element's own scale below its root canvas (tweens scale panels from 0 to 1).
        const Transform* top = nullptr;
        for (const Transform* t = &obj->transform(); t; t = t->parent())
            if (t->gameObject().getComponent<Canvas>()) top = t;
        float k = 1;
        for (const Transform* t = &obj->transform(); t && t != top; t = t->parent()) k *= std::fabs(t->localScale().y);

        // Nearest button above (or on) the element: pressed sinks and darkens, disabled greys.
        float shade = 1, grey = 0;
        std::optional<Rect> clipRect;
        for (Transform* t = &obj->transform(); t; t = t->parent()) {
            GameObject& g = t->gameObject();
            if (shade == 1 && grey == 0)
                if (auto* b = g.getComponent<Button>(); b && b->enabled()) {
                    if (!b->interactable) grey = 1;
                    else if (b->pressed()) shade = 0.8f;
                }
            if (&g != obj)
                if (auto* sv = g.getComponent<ScrollView>(); sv && sv->enabled())
                    if (auto* srt = g.getComponent<RectTransform>()) {
                        Rect s = srt->screenRect();
                        clipRect = intersect(clipRect, Rect{s.x * scale, s.y * scale, s.w * scale, s.h * scale});
                    }
        }
        if (clipRect && (clipRect->w <= 0 || clipRect->h <= 0)) continue;
        if (shade < 1) r.y += 4 * unit;
        auto look = [&](Color c) {
            if (grey > 0) {
                float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
                c = {l * 0.8f + 0.1f, l * 0.8f + 0.1f, l * 0.8f + 0.1f, c.a * 0.55f};
            }
            return Color{c.r * shade, c.g * shade, c.b * shade, c.a * alpha};
        };
        setClip(clipRect);
        const size_t first = verts.size();
        bool drew = false;
        if (auto* img = obj->getComponent<Image>(); img && img->enabled()) {
            image(*img, r, look(img->color), look(img->iconColor), look(img->edgeColor), unit * k);
            drew = true;
        }
        if (auto* sl = obj->getComponent<Slider>(); sl && sl->enabled()) {
            slider(*sl, r, alpha, unit * k);
            drew = true;
        }
        if (auto* tx = obj->getComponent<Text>(); tx && tx->enabled()) {
            text(*tx, r, look(tx->color), unit, k);
            drew = true;
        }
        if (drew) keep(obj, first);
        elements += drew;
    }
    flush();
    lastKeys.swap(keys);
    keys.clear();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    tris = triangles;
    return drawCalls;
}

}  // namespace engine::gl
