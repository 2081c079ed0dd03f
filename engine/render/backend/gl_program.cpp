/*
 * Builds linked GL programs from pairs of shader sources and manages off-screen framebuffers with
 * their attachments. buildProgram compiles each stage, then links, deleting what it made when a
 * step fails, so the caller gets a linked program or 0 with the reason in error. A RenderTarget
 * keeps its GL names beside their size; ensure goes through destroy before making new ones.
 */
#include "engine/render/backend/gl_program.h"

#include <vector>

namespace engine::gl {

static GLuint compile(GLenum type, const char* src, bool gles, std::string& error) {
    // GLSL wants the version line ahead of all other code, so the header is passed as the first
    // string and src must not carry its own.
    const char* header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                              : "#version 330 core\n";
    const char* parts[2] = {header, src};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length counts the closing NUL and is 0 without a log; one zeroed char still
        // gives an empty string.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint buildProgram(const char* vertex, const char* fragment, bool gles, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, gles, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, gles, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked here and go when the program does, so a failed link need
    // delete only p.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

bool RenderTarget::ensure(int w, int h, bool withDepth, GLint filter) {
    // Clamping comes before the comparison, so a repeated 0 x 0 request matches the stored 1 x 1
    // target.
    w = w < 1 ? 1 : w;
    h = h < 1 ? 1 : h;
    if (fbo && w == width && h == height && (depth != 0) == withDepth) return true;
    destroy();
    width = w;
    height = h;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, so a mipmap filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void RenderTarget::destroy() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    // Zeroed names make a second call harmless and force the next ensure to rebuild.
    fbo = color = depth = 0;
    width = height = 0;
}

}  // namespace engine::gl
