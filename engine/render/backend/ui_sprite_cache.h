// Slots of one texture holding UI elements drawn once, premultiplied, to be laid over later
// frames as one quad each (see UiPainter). Slots are packed in shelves; when the texture is
// full it is emptied and filling starts again, unless every slot in it is still shown (used
// this frame or the last): then the new element is not kept, so a screen with more kept
// elements than the texture holds keeps what fits instead of refilling the texture every frame. The texture and the largest element kept grow
// with the frame, so a tall phone keeps what a 1280x720 window keeps.
#pragma once
#include "engine/render/backend/gl_api.h"

#include <cstdint>
#include <unordered_map>

#include "engine/render/backend/gl_program.h"

namespace engine::gl {

class UiSpriteCache {
public:
    static constexpr int kBaseSize = 512;     // the texture's side per power of two of the frame's scale
    // The smallest side, pixels (1.6 MB of RGBA at 1280x720): a level's HUD (its buttons with
    // their icons and captions, the clock's and counters' labels: about 200 000 pixels of slots)
    // fits in it with the shelves' waste, so none of it is drawn afresh every frame.
    static constexpr int kMinSize = 640;
    static constexpr int kBaseMaxSide = 320;  // elements larger than this are not kept at 1280x720
    struct Slot {
        int x = 0, y = 0, w = 0, h = 0;  // pixels, top-left origin (row 0 is the texture's top)
        uint64_t used = 0;               // the frame it was last found or added in
    };
    UiSpriteCache() = default;
    UiSpriteCache(const UiSpriteCache&) = delete;
    ~UiSpriteCache() = default;  // release() frees the GL objects while a context is current
    // Sizes the cache for a frame of width x height pixels: the texture's side is kBaseSize
    // times the smallest power of two at least the frame's scale to 1280x720 (the larger of
    // both ratios), at least kMinSize, and elements up to kBaseMaxSide times that scale are
    // kept. A new size empties the cache (and frees the texture, made again on the next use).
    void fitFrame(int width, int height);
    int size() const { return size_; }
    int maxSide() const { return maxSide_; }
    // Starts a frame: slots found or added from here on count as shown in it.
    void beginFrame() { ++frame_; }
    // The slot kept for `key` (marked as shown this frame), or null.
    const Slot* find(uint64_t key);
    // Reserves a w x h slot for `key` (at most maxSide() a side), emptying the texture first when
    // it has no room and holds slots no longer shown; the slot's pixels are the caller's to draw.
    // Null for oversized elements and when the texture is full of slots still shown.
    const Slot* add(uint64_t key, int w, int h);
    // Creates the texture and its framebuffer on first use; 0 when they cannot be made.
    GLuint framebuffer();
    GLuint texture() const { return target_.color; }
    void release();

private:
    std::unordered_map<uint64_t, Slot> slots_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;  // the open shelf's next free x, its top and height
    int size_ = kMinSize, maxSide_ = kBaseMaxSide;
    uint64_t frame_ = 1;
    RenderTarget target_;
    bool failed_ = false;
};

}  // namespace engine::gl
