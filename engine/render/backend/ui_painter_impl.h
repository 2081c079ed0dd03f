// The UI painter's state, shared by the files that implement it: ui_painter.cpp (programs, runs
// and the walk over the elements), ui_kept_elements.cpp (elements shown from the sprite cache),
// ui_shapes.cpp (images, icons, sliders) and ui_text.cpp (texts). Needs a current GL context
// wherever it draws.
#pragma once
#include "engine/render/backend/gl_api.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/backend/font_atlas.h"
#include "engine/render/backend/gl_program.h"
#include "engine/render/backend/ui_painter.h"
#include "engine/render/backend/ui_sprite_cache.h"
#include "engine/ui/ui.h"

namespace engine::gl {

struct Vertex {
    float x, y, u, v, r, g, b, a;
    float hw = -1, hh = 0, rad = 0, bandIn = 0, bandOut = 0;  // rounded shapes only (see kUiVS)
};

// The look of a UI colour palette kept beside the painter: slider parts.
inline constexpr Color kTrack{1, 1, 1, 0.18f};
inline constexpr Color kAccent{251 / 255.0f, 165 / 255.0f, 0, 1};
inline constexpr Color kKnob{1, 1, 1, 1};
inline constexpr Color kOutline{0.03f, 0.04f, 0.08f, 0.75f};

struct UiPainter::Impl {
    enum Kind { kSolid, kRounded, kGlyph, kSprite };
    static constexpr int kKinds = 4;
    GLuint progs[kKinds] = {0, 0, 0, 0};      // by Kind; glyphs and sprites share one program
    GLint uScreen[kKinds] = {-1, -1, -1, -1};  // by Kind
    GLint uSprite = -1;   // the shared program's switch between glyph (0) and sprite (1)
    int spriteMode = -1;  // the value it holds, -1 before it is first set
    void useProgram(Kind k);  // binds k's program, switched to k where it is shared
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
    // Frames alike after which a front layer's next look is laid over a backdrop at once.
    static constexpr int kLongLook = 30;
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
    Rect boundsOf(size_t from) const;
    bool insideClip(size_t from) const;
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
    int draw(Scene& scene, int w, int h, float scale, int& elements, int& tris, const Backdrop* held);
    // The frame's backdrop (null without one) and the base picture: the backdrop with the leading
    // elements laid over it, keyed by their keys and the backdrop's generation (ui_backdrop.cpp).
    const Backdrop* backdrop = nullptr;
    GLint frameFbo = 0;
    bool leading = false;  // still at the front of the draw order, over a backdrop
    RenderTarget base;
    std::vector<uint64_t> baseKeys, leadKeys;
    uint64_t baseGeneration = 0;
    std::unordered_map<const GameObject*, Seen> lastLead, lead;  // last frame's, this frame's
    void beginBackdrop(const Backdrop* held);
    bool takeLead(const GameObject* obj, size_t from);
    size_t resolveBackdrop(size_t leadEnd);
    void dropFront(size_t n);
    void restoreState();
};

}  // namespace engine::gl
