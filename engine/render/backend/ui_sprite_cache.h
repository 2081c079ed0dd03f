// Slots of one texture holding UI elements drawn once, premultiplied, to be laid over later
// frames as one quad each (see UiPainter). Slots are packed in shelves; when the texture is
// full it is emptied and filling starts again. The texture and the largest element kept grow
// with the frame, so a tall phone keeps what a 1280x720 window keeps.
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/render/backend/gl_program.h"

namespace engine::gl {

class UiSpriteCache {
public:
    static constexpr int kBaseSize = 512;     // the texture's side for 1280x720, pixels (1 MB of RGBA)
    static constexpr int kBaseMaxSide = 320;  // elements larger than this are not kept at 1280x720
    struct Slot {
        int x = 0, y = 0, w = 0, h = 0;  // pixels, top-left origin (row 0 is the texture's top)
    };
    UiSpriteCache() = default;
    UiSpriteCache(const UiSpriteCache&) = delete;
    ~UiSpriteCache() = default;  // release() frees the GL objects while a context is current
    // Sizes the cache for a frame of width x height pixels: the texture's side is kBaseSize
    // times the smallest power of two at least the frame's scale to 1280x720 (the larger of
    // both ratios), and elements up to kBaseMaxSide times that scale are kept. A new size
    // empties the cache (and frees the texture, made again on the next use).
    void fitFrame(int width, int height);
    int size() const { return size_; }
    int maxSide() const { return maxSide_; }
    // The slot kept for `key`, or null.
    const Slot* find(uint64_t key) const;
    // Reserves a w x h slot for `key` (at most maxSide() a side), emptying the texture first when
    // it has no room; the slot's pixels are the caller's to draw. Null only for oversized ones.
    const Slot* add(uint64_t key, int w, int h);
    // Creates the texture and its framebuffer on first use; 0 when they cannot be made.
    GLuint framebuffer();
    GLuint texture() const { return target_.color; }
    void release();

private:
    std::unordered_map<uint64_t, Slot> slots_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;  // the open shelf's next free x, its top and height
    int size_ = kBaseSize, maxSide_ = kBaseMaxSide;
    RenderTarget target_;
    bool failed_ = false;
};

}  // namespace engine::gl
