// The GL renderer: draws the active scene's render state (meshes, sky, fog, particles, lens
// flares, blur) and its UI into the default framebuffer (the window's back buffer, which needs
// a depth buffer). With keepFrames on, each frame is also copied aside, so the last one stays
// readable for screenshots after the buffers swap.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace engine::gl {

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    // Needs a current context; gles = OpenGL ES 3 (else desktop GL 3.3 core). False with a message.
    bool init(bool gles, std::string& error);
    // Draws the engine's active scene into the default framebuffer, width x height pixels.
    // uiScale maps Screen pixels (UI coordinates) to frame pixels.
    void render(Engine& engine, int width, int height, float uiScale = 1);
    // Copies every frame aside for readPixels (one full-frame copy each; off by default).
    void keepFrames(bool keep);
    // Copies the next frame drawn aside once, for one readPixels after it (a share's picture).
    void keepNextFrame();
    // A window surface that keeps its size when the window is resized (an off-screen window):
    // frames of another size are then composed in a target and copied onto what it holds.
    // 0 x 0 (the default): the surface always has the frame's size.
    void setSurfaceSize(int width, int height);
    // The last kept frame as RGBA8, top row first; false when none was kept yet.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // Frees every GL object; the context must still be current.
    void shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes RGBA8 pixels (top row first) as a PNG file.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string& error);

}  // namespace engine::gl
