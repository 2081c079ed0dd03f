// Draws a scene's UI (images, icons, texts, sliders, scroll clipping) over the 3D frame, in
// the UI system's draw order. Coordinates are frame pixels, top-left origin.
#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/core/core.h"

namespace engine::gl {

class UiPainter {
public:
    UiPainter();
    ~UiPainter();
    bool init(bool gles, std::string& error);
    // Draws into the bound framebuffer of width x height pixels; scale = frame pixels per
    // Screen pixel. Returns the number of draw calls; elements drawn go to `elements`.
    int draw(Scene& scene, int width, int height, float scale, int& elements, int& triangles);
    void shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::gl
