// The GL renderer: draws the active scene's render state (meshes, sky, fog, particles, lens
// flares, blur) and its UI into an off-screen frame, then shows it on the default framebuffer.
// The last frame stays readable for screenshots until the next one is drawn.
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
    // Draws the engine's active scene into a width x height pixel frame and copies it to the
    // default framebuffer. uiScale maps Screen pixels (UI coordinates) to frame pixels.
    void render(Engine& engine, int width, int height, float uiScale = 1);
    // The last frame as RGBA8, top row first; false when nothing was drawn yet.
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
