// An element that is drawn exactly as the frames before (the same vertices, to a whole-pixel
// move) is drawn once into a slot of a sprite texture and shown from there as one quad: a
// software renderer pays for every pixel of every layer, and a button's face, rim, halo, icon
// and the icon's feathered strokes are many layers. Blending the layers into a clear slot
// leaves them premultiplied, and laying that over the frame gives the same pixels as blending
// them there one by one (to rounding).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/render/backend/gl_program.h"
#include "engine/render/backend/ui_painter_impl.h"

namespace engine::gl {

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
    const int n = sprites.size();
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

// The box around the vertices from `from` on (at least one), frame pixels.
Rect UiPainter::Impl::boundsOf(size_t from) const {
    float x0 = verts[from].x, y0 = verts[from].y, x1 = x0, y1 = y0;
    for (size_t i = from; i < verts.size(); ++i) {
        x0 = std::min(x0, verts[i].x);
        y0 = std::min(y0, verts[i].y);
        x1 = std::max(x1, verts[i].x);
        y1 = std::max(y1, verts[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Whether the vertices from `from` on reach into the scissor of the clip in force (always
// without one): an element scrolled wholly out of its view draws no pixel.
bool UiPainter::Impl::insideClip(size_t from) const {
    if (!clip || from >= verts.size()) return true;
    const Rect b = boundsOf(from);
    return b.x + b.w > std::floor(clip->x) && b.x < std::ceil(clip->x + clip->w) && b.y + b.h > std::floor(clip->y) &&
           b.y < std::ceil(clip->y + clip->h);
}

// Shows the element drawn from `from` on from a sprite once it has drawn alike for
// kSteadyFrames frames (or at once when that look is kept already); a changing one (a counting
// text, a tween) stays drawn as it is, since filling a slot costs more than one direct drawing,
// and so does one whose held looks keep changing, until it holds one for kCalmFrames.
// Single quads gain nothing, and very large elements or scrolled ones that their scroll view
// cuts are not kept; a scrolled element wholly inside its view's scissor draws the same pixels
// either way, so it is kept like any other (its key holds its look, not where it scrolled to).
void UiPainter::Impl::keep(const GameObject* obj, size_t from) {
    if (verts.size() - from <= 6) return;
    const Rect box = boundsOf(from);
    const float x0 = box.x, y0 = box.y, x1 = box.x + box.w, y1 = box.y + box.h;
    const float ox = std::floor(x0), oy = std::floor(y0);
    const int w = static_cast<int>(std::ceil(x1) - ox), h = static_cast<int>(std::ceil(y1) - oy);
    if (w > sprites.maxSide() || h > sprites.maxSide() || ox < 0 || oy < 0) return;
    if (clip && (ox < std::floor(clip->x) || oy < std::floor(clip->y) ||
                 ox + static_cast<float>(w) > std::ceil(clip->x + clip->w) ||
                 oy + static_cast<float>(h) > std::ceil(clip->y + clip->h)))
        return;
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
    const float n = static_cast<float>(sprites.size());
    const float u0 = static_cast<float>(slot->x) / n, u1 = static_cast<float>(slot->x + slot->w) / n;
    const float v0 = 1 - static_cast<float>(slot->y) / n, v1 = 1 - static_cast<float>(slot->y + slot->h) / n;
    const float px1 = ox + static_cast<float>(slot->w), py1 = oy + static_cast<float>(slot->h);
    kind(kSprite);
    setTexture(sprites.texture());
    Vertex q[4] = {{ox, oy, u0, v0, 1, 1, 1, 1}, {px1, oy, u1, v0, 1, 1, 1, 1},
                   {px1, py1, u1, v1, 1, 1, 1, 1}, {ox, py1, u0, v1, 1, 1, 1, 1}};
    for (int k : {0, 1, 2, 0, 2, 3}) push(q[k]);
}

}  // namespace engine::gl
