// Small GL helpers of the renderer: shader programs, render targets and the GLSL dialect.
// All functions need a current GL context; objects are freed by their owner's destroy().
#pragma once
#include "engine/render/backend/gl_api.h"

#include <string>

namespace engine::gl {

// Compiles and links a program from GLSL ES 3.00 sources (the header line is added here and is
// swapped for "#version 330 core" on a desktop context). 0 with a message on failure.
GLuint buildProgram(const char* vertex, const char* fragment, bool gles, std::string& error);

// Uploads this draw's vertices to the bound buffer in fresh storage. Writing into storage that
// draws already queued still read would make a deferred renderer (llvmpipe) finish those draws
// first, stalling the frame at every upload; new storage lets the old live until they are done.
inline void streamBuffer(GLenum target, const void* data, size_t bytes) {
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

// Colour texture (RGBA8, clamped; linear filtering unless asked otherwise) with an optional
// depth renderbuffer. Leaves the target's framebuffer and texture bound.
struct RenderTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    // (Re)creates the target when the size changed; true when it is complete. A target keeps the
    // filter it was made with.
    bool ensure(int w, int h, bool withDepth, GLint filter = GL_LINEAR);
    void destroy();
};

}  // namespace engine::gl
