// Draws a scene's UI (images, icons, texts, sliders, scroll clipping) over the 3D frame, in
// the UI system's draw order. Coordinates are frame pixels, top-left origin.
#pragma once
#include "engine/render/backend/gl_api.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/core.h"

namespace engine::gl {

class UiPainter {
public:
    UiPainter();
    ~UiPainter();
    bool init(bool gles, std::string& error);
    // A still picture the UI lies on, handed over by the renderer so the painter lays it first:
    // draw(fbo) draws it over the whole of that framebuffer (the frame's size), called at most
    // once a frame, and may leave any GL state changed (a blurred picture, or a whole still
    // scene drawn anew); generation changes whenever the picture does.
    struct Backdrop {
        uint64_t generation = 0;
        std::function<void(GLuint fbo)> draw;
    };
    // Draws into the bound framebuffer of width x height pixels; scale = frame pixels per
    // Screen pixel. Returns the number of draw calls; elements drawn go to `elements`. With a
    // backdrop, the elements at the front of the draw order that draw alike frame after frame
    // (a dim, a tint, a panel's face) are laid over it once into a picture of their own and shown
    // from there in one pass, the same pixels as laying them anew.
    int draw(Scene& scene, int width, int height, float scale, int& elements, int& triangles,
             const Backdrop* backdrop = nullptr);
    void shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::gl
