#include "engine/render/backend/ui_sprite_cache.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

void UiSpriteCache::fitFrame(int width, int height) {
    const float scale = std::max({1.0f, width / 1280.0f, height / 720.0f});
    int times = 1;
    while (times < scale && times < 8) times *= 2;
    const int side = std::max(kMinSize, kBaseSize * times);
    const int most = std::min(side, static_cast<int>(std::lround(kBaseMaxSide * std::min(scale, 8.0f))));
    if (side == size_ && most == maxSide_) return;
    release();
    size_ = side;
    maxSide_ = most;
}

const UiSpriteCache::Slot* UiSpriteCache::find(uint64_t key) {
    auto it = slots_.find(key);
    if (it == slots_.end()) return nullptr;
    it->second.used = frame_;
    return &it->second;
}

const UiSpriteCache::Slot* UiSpriteCache::add(uint64_t key, int w, int h) {
    if (w < 1 || h < 1 || w > maxSide_ || h > maxSide_) return nullptr;
    // One pixel between slots keeps a slot's clear and drawing off its neighbours.
    if (shelfX_ + w > size_) {  // next shelf
        shelfY_ += shelfH_ + 1;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h > size_) {  // full: start again, unless all it holds is still shown
        const bool allShown = std::all_of(slots_.begin(), slots_.end(), [this](const auto& s) { return s.second.used + 1 >= frame_; });
        if (allShown) return nullptr;
        slots_.clear();
        shelfX_ = shelfY_ = shelfH_ = 0;
    }
    Slot s{shelfX_, shelfY_, w, h, frame_};
    shelfX_ += w + 1;
    if (h > shelfH_) shelfH_ = h;
    return &(slots_[key] = s);
}

GLuint UiSpriteCache::framebuffer() {
    if (target_.fbo || failed_) return target_.fbo;
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    // Slots are laid over whole pixels one to one, so nearest sampling reads each texel as drawn.
    const bool ok = target_.ensure(size_, size_, false, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!ok) {
        release();
        failed_ = true;
    }
    return target_.fbo;
}

void UiSpriteCache::release() {
    target_.destroy();
    slots_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
}

}  // namespace engine::gl
