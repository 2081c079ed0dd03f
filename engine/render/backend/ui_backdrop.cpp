// The UI over a still backdrop (the blurred world behind the results, or a scene standing still
// behind a menu). The renderer hands the picture over instead of drawing it, so the painter lays
// it first. The elements at the front of the draw order that draw alike for kSteadyFrames frames
// (a tint, a dim, a panel's face and rim, the rows of a scroll view at rest, cut by its scissor
// as the frame would cut them) are laid over the picture once into `base`, a target of the
// frame's size, and the frame starts from a copy of it: one full-frame pass instead of one for
// the picture and one for each layer. The base is blended exactly as the frame would be and
// shown texel for texel, so the pixels are the same; it is laid again whenever the leading
// elements or the picture change, and freed on the first frame without a backdrop.
#include <algorithm>
#include <cstring>

#include "engine/render/backend/ui_painter_impl.h"

namespace engine::gl {

void UiPainter::Impl::beginBackdrop(const Backdrop* held) {
    backdrop = held;
    leading = held != nullptr;
    leadKeys.clear();
    lastLead.swap(lead);
    lead.clear();
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frameFbo);
    if (!held && base.fbo) {
        base.destroy();
        baseKeys.clear();
        lastLead.clear();
    }
}

// Notes how the element drawn from `from` on drew over a backdrop (every element, so those
// behind the first changing one are steady as soon as it settles); while the front of the draw
// order lasts, takes it into the leading layers when it drew alike (to the pixel, where it
// stands, and cut by the same scroll view's scissor) the last kSteadyFrames frames. An element that drew nothing is passed
// over. False once the front has ended here.
bool UiPainter::Impl::takeLead(const GameObject* obj, size_t from) {
    if (verts.size() == from) return leading;
    uint64_t key = keyOf(from, 0, 0);
    if (clip) {  // where its scroll view cuts it is part of how it draws
        const float box[4] = {clip->x, clip->y, clip->w, clip->h};
        uint32_t words[4];
        std::memcpy(words, box, sizeof words);
        for (uint32_t w : words) key = (key ^ w) * 1099511628211ull;
    }
    Seen seen{key, 1, 0};
    if (auto it = lastLead.find(obj); it != lastLead.end()) {
        // A look that held for a while and then changed once (a clock's second, a button
        // pressed) is laid again at once: waiting for its new look to settle would draw every
        // layer behind it, and under a still scene the scene itself, frame after frame meanwhile.
        const int held = it->second.frames;
        if (it->second.key == key) seen.frames = std::min(held + 1, kCalmFrames);
        else if (held >= kLongLook) seen.frames = kSteadyFrames;
    }
    lead[obj] = seen;
    if (!leading || seen.frames < kSteadyFrames) return false;
    leadKeys.push_back(key);
    return true;
}

// Lays the backdrop into the frame: from the base picture when one holds the leading elements
// taken (laying it first if it holds others), else the bare picture. The leading elements'
// vertices, the first leadEnd, are then dropped from the queue; returns how many.
size_t UiPainter::Impl::resolveBackdrop(size_t leadEnd) {
    leading = false;
    const GLuint frame = static_cast<GLuint>(frameFbo);
    const bool stale = baseKeys != leadKeys || baseGeneration != backdrop->generation || base.width != width ||
                       base.height != height;
    if (leadEnd == 0 || (stale && !base.ensure(width, height, false, GL_NEAREST))) {
        glBindFramebuffer(GL_FRAMEBUFFER, frame);
        backdrop->draw(frame);
        restoreState();
        return 0;  // the leading elements, if any, are drawn over it as they are
    }
    if (stale) {
        backdrop->draw(base.fbo);
        restoreState();
        glBindFramebuffer(GL_FRAMEBUFFER, base.fbo);
        glViewport(0, 0, width, height);
        streamBuffer(GL_ARRAY_BUFFER, verts.data(), leadEnd * sizeof(Vertex));
        for (Run r : runs)
            if (r.first < leadEnd) {
                r.count = std::min(r.count, leadEnd - r.first);  // a run may go on into the next element
                drawRun(r, true);  // scrolled rows cut by their view's scissor, as in the frame
            }
        glDisable(GL_SCISSOR_TEST);
        baseKeys = leadKeys;
        baseGeneration = backdrop->generation;
        glBindFramebuffer(GL_FRAMEBUFFER, frame);
        glViewport(0, 0, width, height);
    }
    // The base over the whole frame, texel for texel (row 0 of the texture is the frame's bottom).
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Vertex q[6] = {{0, 0, 0, 1, 1, 1, 1, 1}, {w, 0, 1, 1, 1, 1, 1, 1}, {w, h, 1, 0, 1, 1, 1, 1},
                         {0, 0, 0, 1, 1, 1, 1, 1}, {w, h, 1, 0, 1, 1, 1, 1}, {0, h, 0, 0, 1, 1, 1, 1}};
    glDisable(GL_BLEND);
    useProgram(kSprite);
    glBindTexture(GL_TEXTURE_2D, base.color);
    streamBuffer(GL_ARRAY_BUFFER, q, sizeof q);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++drawCalls;
    triangles += 2;
    glEnable(GL_BLEND);
    dropFront(leadEnd);
    return leadEnd;
}

// Drops the first n vertices (and the runs that held only those).
void UiPainter::Impl::dropFront(size_t n) {
    verts.erase(verts.begin(), verts.begin() + static_cast<long>(n));
    std::vector<Run> kept;
    for (Run r : runs) {
        if (r.first + r.count <= n) continue;
        const size_t start = std::max(r.first, n);
        r.count = r.first + r.count - start;
        r.first = start - n;
        kept.push_back(r);
    }
    runs.swap(kept);
}

// What the backdrop's drawing (a blurred picture, or a whole scene) may have changed: the
// painter's buffers, blending, culling, scissor and viewport.
void UiPainter::Impl::restoreState() {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    spriteBlend = false;
    glViewport(0, 0, width, height);
}

}  // namespace engine::gl
