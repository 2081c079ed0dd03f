#include "engine/render/backend/ui_sprite_cache.h"

namespace engine::gl {

const UiSpriteCache::Slot* UiSpriteCache::find(uint64_t key) const {
    auto it = slots_.find(key);
    return it == slots_.end() ? nullptr : &it->second;
}

const UiSpriteCache::Slot* UiSpriteCache::add(uint64_t key, int w, int h) {
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return nullptr;
    // One pixel between slots keeps a slot's clear and drawing off its neighbours.
    if (shelfX_ + w > kSize) {  // next shelf
        shelfY_ += shelfH_ + 1;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h > kSize) {  // full: start again
        slots_.clear();
        shelfX_ = shelfY_ = shelfH_ = 0;
    }
    Slot s{shelfX_, shelfY_, w, h};
    shelfX_ += w + 1;
    if (h > shelfH_) shelfH_ = h;
    return &(slots_[key] = s);
}

GLuint UiSpriteCache::framebuffer() {
    if (fbo_ || failed_) return fbo_;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Slots are laid over whole pixels one to one, so nearest sampling reads each texel as drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!ok) {
        release();
        failed_ = true;
    }
    return fbo_;
}

void UiSpriteCache::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    fbo_ = texture_ = 0;
    slots_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
}

}  // namespace engine::gl
