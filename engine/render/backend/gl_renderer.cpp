// The frame: the scene pass culls and sorts the mesh renderers, draws opaque batches front to
// back with instancing, then the sky dome, transparent objects back to front, particles and lens
// flares, and finally the post-process pass (blur) and the UI. The passes live in mesh_pass.cpp,
// sky_pass.cpp and blur_pass.cpp; this file sets the frame up and hands it on.
//
// Quality 0 draws with a shorter far clip, without specular, reflection or post effects. It
// keeps the full resolution: on a software renderer, stretching a smaller scene onto the window
// costs about what the smaller scene saves.
#include "engine/render/backend/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/render/backend/gl_renderer_impl.h"
#include "engine/render/backend/scene_shaders.h"

namespace engine::gl {

namespace {

Mat4 translation(Vec3 t) {
    Mat4 m;
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    return m;
}

}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::init(bool gles, std::string& error) { return impl_->init(gles, error); }
void Renderer::shutdown() { impl_->shutdown(); }
void Renderer::keepFrames(bool keep) { impl_->keepFrames = keep; }
void Renderer::keepNextFrame() { impl_->keepNext = true; }
void Renderer::setSurfaceSize(int width, int height) {
    impl_->surfaceWidth = width;
    impl_->surfaceHeight = height;
}
void Renderer::render(Engine& engine, int width, int height, float uiScale) {
    impl_->render(engine, width, height, uiScale);
}

bool Renderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    Impl& s = *impl_;
    if (!s.haveFrame || !s.frame.fbo) return false;
    width = s.frame.width;
    height = s.frame.height;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frame.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom-up; images run top-down.
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row], row);
    return true;
}

bool Renderer::Impl::init(bool gl_es, std::string& error) {
    gles = gl_es;
    std::string common = kCommon;
    std::string skyVs = common + kSkyVS, skyFs = std::string(kSkyFS);
    std::string sunVs = common + kSunVS, sunFs = std::string(kSunFS);
    std::string bbVs = common + kBillboardVS, bbFs = common + kBillboardFS;
    if (!meshOpaque.build("", gles, error) || !meshShiny.build("#define PER_PIXEL\n", gles, error) ||
        !meshSeeThrough.build("#define PER_PIXEL\n#define BACK_CULL\n", gles, error))
        return false;
    skyProg = buildProgram(skyVs.c_str(), skyFs.c_str(), gles, error);
    if (skyProg) sunProg = buildProgram(sunVs.c_str(), sunFs.c_str(), gles, error);
    if (sunProg) billboardProg = buildProgram(bbVs.c_str(), bbFs.c_str(), gles, error);
    if (!billboardProg) return false;
    if (!ui.init(gles, error)) return false;
    glGenVertexArrays(1, &emptyVao);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    glGenTextures(1, &instanceTex);
    glBindTexture(GL_TEXTURE_2D, instanceTex);  // read by texelFetch only: no mipmaps, no filtering
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenVertexArrays(1, &billboardVao);
    glGenBuffers(1, &billboardVbo);
    glBindVertexArray(billboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex), reinterpret_cast<void*>(20));
    glBindVertexArray(0);
    ready = true;
    return true;
}

void Renderer::Impl::shutdown() {
    if (!ready) return;
    for (auto& [k, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes.clear();
    for (GLuint p : {meshOpaque.id, meshShiny.id, meshSeeThrough.id, skyProg, sunProg, billboardProg, blurProg}) glDeleteProgram(p);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &billboardVao);
    glDeleteTextures(1, &instanceTex);
    instanceRows = 0;
    glDeleteBuffers(1, &billboardVbo);
    blurProg = 0;
    postFailed = false;
    blurA.destroy();
    blurB.destroy();
    frame.destroy();
    ui.shutdown();
    ready = false;
    haveFrame = false;
}
// View, projection and frustum of this frame's camera; returns the far clip in use.
float Renderer::Impl::setupView(const Camera& cam, const RenderSettings& rs, int quality, float aspect) {
    // The fast level draws less far, but never short of the fog's end, so nothing that the
    // fog would still show pops in or out.
    float farClip = cam.farClip;
    if (quality == 0) farClip = std::max(farClip * 0.6f, rs.fog ? std::min(farClip, rs.fogEnd) : 0.0f);
    proj = Mat4::perspective(std::clamp(cam.fieldOfView, 1.0f, 179.0f), aspect, std::max(cam.nearClip, 1e-4f),
                             std::max(farClip, cam.nearClip + 1e-3f));
    view = cam.viewMatrix();
    camPos = cam.transform().position();
    if (cam.shake > 0) {
        // Shake moves the eye by up to `shake` metres in a fresh direction every frame.
        Vec3 off = Vec3{shakeRng.next(), shakeRng.next(), shakeRng.next()} * cam.shake;
        view = view * translation(-off);
        camPos += off;
    }
    Quat q = cam.transform().rotation().normalized();
    camRight = q * Vec3::right();
    camUp = q * Vec3::up();
    camForward = q * Vec3::forward();
    viewProj = proj * view;
    // Planes from the rows of the view-projection (left, right, bottom, top, near, far).
    const float* m = viewProj.m;
    auto row = [&](int r) { return Plane{m[r], m[4 + r], m[8 + r], m[12 + r]}; };
    auto plane = [](Plane a, Plane b, float sgn) {
        Plane p{a.a + sgn * b.a, a.b + sgn * b.b, a.c + sgn * b.c, a.d + sgn * b.d};
        float l = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        return l > 0 ? Plane{p.a / l, p.b / l, p.c / l, p.d / l} : p;
    };
    for (int i = 0; i < 6; ++i) frustum[i] = plane(row(3), row(i / 2), i % 2 ? -1.0f : 1.0f);
    return farClip;
}

// The view and the culled, sorted objects of this frame; drawScene then draws them: opaque and
// alpha-tested queues, then the sky behind them, then transparent ones, then particles and flares.
void Renderer::Impl::prepareScene(Scene& sc, const Camera& cam, int quality, float aspect) {
    collect(sc, setupView(cam, RenderSettings::of(sc), quality, aspect));
}

// Draws what prepareScene collected.
void Renderer::Impl::drawScene(Scene& sc, const Camera& cam, int quality) {
    const RenderSettings& rs = RenderSettings::of(sc);
    uploadInstances();  // once for both mesh passes: an upload between them could split the drawing
    setMeshFrame(rs, cam, quality);
    size_t split = std::find_if(items.begin(), items.end(), [](const DrawItem& d) { return d.queue >= 2500; }) - items.begin();
    std::vector<DrawItem> transparent(items.begin() + static_cast<long>(split), items.end());
    items.resize(split);
    drawOpaqueAndTransparent(quality, 0);
    drawSky(rs, cam);
    if (!transparent.empty()) {
        items = std::move(transparent);
        drawOpaqueAndTransparent(quality, split);
    }
    setCommon(billboardProg, rs, cam);
    drawBillboards(sc);
}

// Drops GPU copies of meshes nobody holds any more (or that went unused for ten seconds).
void Renderer::Impl::collectGarbage() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.owner.expired() || frameNo - it->second.lastUsed > 600) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// Errors are counted, and the first kind seen is logged once, so a bad call shows up in tests
// and logs without stopping play.
void Renderer::Impl::countErrors() {
    for (GLenum e = glGetError(); e != GL_NO_ERROR && stats.glErrors <= 16; e = glGetError()) {
        ++stats.glErrors;
        if (loggedGlError) continue;
        loggedGlError = true;
        char msg[64];
        std::snprintf(msg, sizeof msg, "render: GL error 0x%04x in a frame", static_cast<unsigned>(e));
        logLine(msg);
    }
}

// The scene goes straight to the window when the window surface has the frame's size; a blur is
// then laid over it there (postProcess), and the UI on top. A surface that did not follow a
// resize (an off-screen window) gets the frame composed in a target of its own.
void Renderer::Impl::render(Engine& engine, int width, int height, float uiScale) {
    auto t0 = std::chrono::steady_clock::now();
    const bool checkErrors = gl::errorsCheckedInFrame(frameNo + 1);
    if (checkErrors)
        while (glGetError() != GL_NO_ERROR) {}  // only this frame's errors count
    ++frameNo;
    stats = RenderStats{};
    width = std::max(1, width);
    height = std::max(1, height);
    int quality = QualitySettings::level();
    stats.width = width;
    stats.height = height;

    Scene* sc = engine.scene();
    Camera* cam = sc ? Camera::main() : nullptr;
    const bool fits = surfaceWidth <= 0 || (width == surfaceWidth && height == surfaceHeight);
    const bool blurred = cam && cam->blur && quality > 0 && cam->blurAmount > 0;
    const bool frozen = blurred && cam->blurFrozen && cam->blurAmount >= 1;
    if (!blurred) releaseBlur();
    else if (!frozen) heldWidth = heldHeight = 0;
    if (!fits) frame.ensure(width, height, true);
    const GLuint out = fits ? 0 : frame.fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, out);
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Under a sky, what the sky leaves uncovered (far below the horizon) shows its bottom colour.
    Color clear = cam ? cam->clearColor : Color{0, 0, 0, 1};
    if (const RenderSettings* rs = cam ? &RenderSettings::of(*sc) : nullptr; rs && rs->skybox && rs->skybox->hasColor("_SkyBottom"))
        clear = rs->skybox->getColor("_SkyBottom");
    // A frozen backdrop already blurred is shown again over the whole frame, with no scene drawn:
    // the UI lays it first (see UiPainter::Backdrop), or this frame does when there is no UI.
    const bool held = frozen && holding(width, height);
    bool stillShown = false;
    if (held) {
        blurA.destroy();  // only blurring needs it
        if (!sc) showHeldBlur(width, height, out);
        lastSceneKey = stillKey = 0;  // the scene after the blur is drawn before it is held again
    } else {
        // A scene that stands still (the same view, objects and lights as the frame before) is
        // not drawn here: the UI lays it first, as it lays a held blur, and draws it only when
        // the layers it keeps over it must be laid again (still_scene.cpp).
        uint64_t key = 0;
        if (cam) {
            prepareScene(*sc, *cam, quality, static_cast<float>(width) / static_cast<float>(height));
            if (!blurred) key = sceneKey(*sc, *cam, quality, width, height);
        }
        stillShown = key != 0 && key == lastSceneKey;
        if (!stillShown) {
            stillKey = 0;
        } else if (key != stillKey) {
            stillKey = key;
            ++heldGeneration;  // a new picture for the UI to lie on, every time one is held
        }
        if (!stillShown) {
            glClearColor(clear.r, clear.g, clear.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (cam) drawScene(*sc, *cam, quality);
            // A software renderer starts rasterising the scene now, while the UI is still submitted.
            glFlush();
            if (blurred) postProcess(*cam, width, height, out);
        }
        lastSceneKey = key;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, out);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    if (sc) {
        int elements = 0, tris = 0;
        UiPainter::Backdrop backdrop{heldGeneration, [&](GLuint fbo) {
                                         if (stillShown) drawStill(*sc, *cam, quality, clear, out, fbo);
                                         else showHeldBlur(width, height, fbo);
                                     }};
        const bool lies = held || stillShown;
        stats.drawCalls += ui.draw(*sc, width, height, uiScale, elements, tris, lies ? &backdrop : nullptr);
        stats.uiElements = elements;
        stats.triangles += tris;
    }
    if (!fits) {
        blit(frame.fbo, 0, width, height, width, height, GL_NEAREST);  // what the surface holds of it
        haveFrame = true;
    } else if ((keepFrames || keepNext) && frame.ensure(width, height, false)) {
        // A kept frame stays readable for screenshots after the window's buffers swap.
        blit(0, frame.fbo, width, height, width, height, GL_NEAREST);
        haveFrame = true;
    }
    keepNext = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    if (frameNo % 120 == 0) collectGarbage();
    if (checkErrors) countErrors();
    stats.frames = frameNo;
    stats.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    renderStats() = stats;
}

void Renderer::Impl::blit(GLuint from, GLuint to, int fw, int fh, int tw, int th, GLenum filter) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, fw, fh, 0, 0, tw, th, GL_COLOR_BUFFER_BIT, filter);
}

}  // namespace engine::gl
