// The renderer's state and passes, shared by the files that implement them: gl_renderer.cpp
// (the frame), mesh_pass.cpp (uploads, culling and the batched mesh draws), sky_pass.cpp (sky,
// sun, particles and lens flares) and blur_pass.cpp (the blur over a scene). Needs a current
// GL context wherever it draws.
#pragma once
#include "engine/render/backend/gl_api.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/backend/gl_program.h"
#include "engine/render/backend/gl_renderer.h"
#include "engine/render/backend/ui_painter.h"
#include "engine/render/render.h"

namespace engine::gl {

constexpr int kDrawsPerFlush = 6;
// The texture unit the mesh shader reads the frame's model matrices from; the other passes
// sample on unit 0 and leave this one alone.
constexpr int kInstanceUnit = 1;

// Face culling as the mesh pass last set it, so batches that cull alike set it once.
struct CullState {
    bool on = false;  // the frame starts with culling off (Renderer::Impl::render)
    GLenum front = 0;
    void set(bool cull, GLenum frontFace) {
        if (cull != on) {
            if (cull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            on = cull;
        }
        if (cull && frontFace != front) {
            glFrontFace(frontFace);
            front = frontFace;
        }
    }
};

struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLsizei closedCount = 0;  // the first indices, of closed parts: drawn with back faces culled
    Vec3 center;
    float radius = 0;
    uint64_t lastUsed = 0;
};

struct DrawItem {
    int queue;
    int look;  // equal for materials that draw identically (instances of one paint batch together)
    const Material* material;
    GpuMesh* mesh;
    float distance;
    Mat4 model;
    bool mirrored;  // the model matrix turns space inside out, so its front faces wind the other way
};

struct BillboardVertex {
    float x, y, z, u, v, r, g, b, a;
};

struct Plane {
    float a, b, c, d;
};

class Xorshift {
public:
    float next() {  // -1..1
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t s_ = 0x2545f491u;
};

// The mesh shader built once per pass kind, with its per-draw uniform locations.
struct MeshProgram {
    GLuint id = 0;
    GLint uColor = -1, uSpec = -1, uReflect = -1, uEmission = -1, uShininess = -1, uMode = -1;
    GLint uSunColor = -1, uAmbient = -1, uQuality = -1, uFirstInstance = -1;
    int look = -1;  // the material look whose values the uniforms hold, this pass
    bool build(const std::string& defines, bool gles, std::string& error);
};

struct Renderer::Impl {
    bool gles = true;
    bool ready = false;
    MeshProgram meshOpaque, meshShiny, meshSeeThrough;
    GLuint skyProg = 0, sunProg = 0, billboardProg = 0, blurProg = 0;  // blurProg: the blur passes and the composite
    GLuint emptyVao = 0, instanceTex = 0, billboardVao = 0, billboardVbo = 0;
    RenderTarget blurA, blurB, frame;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::vector<DrawItem> items;
    std::unordered_map<const Material*, int> lookOf;   // this frame's materials
    std::unordered_map<std::string, int> lookIds;      // this frame's distinct looks
    int lookFor(const Material& m);
    std::vector<float> instanceData;  // the model matrices uploaded into instanceTex
    GLint maxTextureSize = 2048;       // the least OpenGL ES 3 allows
    GLint instanceRows = 0;            // rows instanceTex has storage for
    std::vector<BillboardVertex> billboards;
    UiPainter ui;
    Xorshift shakeRng;
    uint64_t frameNo = 0;
    bool haveFrame = false;
    bool keepFrames = false;
    bool keepNext = false;  // the next frame only is copied aside (keepNextFrame)
    int surfaceWidth = 0, surfaceHeight = 0;  // the window surface's pixels; 0 = follows the frame
    bool loggedGlError = false;
    RenderStats stats;

    // Per-frame values shared by the passes.
    Mat4 view, proj, viewProj;
    Vec3 camPos, camRight, camUp, camForward;
    Plane frustum[6];

    bool init(bool gl_es, std::string& error);
    void shutdown();
    GpuMesh* upload(const MeshPtr& mesh);
    void collect(Scene& scene, float farClip);
    void uploadInstances();
    void setMeshFrame(const RenderSettings& rs, const Camera& cam, int quality);
    // Draws items (after setMeshFrame); their model matrices are in the instance texture from
    // firstInstance on.
    void drawOpaqueAndTransparent(int quality, size_t firstInstance);
    void drawSky(const RenderSettings& rs, const Camera& cam);
    void drawBillboards(Scene& scene);
    bool postPrograms();
    void useBlur(bool composite);
    bool postFailed = false;  // the blur's programs would not build (logged once)
    void postProcess(const Camera& cam, int width, int height, GLuint out);
    // The blurred picture left in blurB by the last postProcess, kept for a frozen backdrop
    // (Camera::blurFrozen at full blur): its frame size, or 0 x 0 when none is kept.
    int heldWidth = 0, heldHeight = 0;
    uint64_t heldGeneration = 0;  // counts the pictures held, so the UI knows a new one
    bool showHeldBlur(int width, int height, GLuint out);
    bool holding(int width, int height);  // a held picture is kept for this frame size
    void releaseBlur();
    void blit(GLuint from, GLuint to, int fw, int fh, int tw, int th, GLenum filter);
    void setCommon(GLuint prog, const RenderSettings& rs, const Camera& cam);
    bool visible(Vec3 c, float r) const;
    float setupView(const Camera& cam, const RenderSettings& rs, int quality, float aspect);
    void prepareScene(Scene& sc, const Camera& cam, int quality, float aspect);
    void drawScene(Scene& sc, const Camera& cam, int quality);
    // A scene that drew alike two frames in a row is drawn only when the UI lays it under the
    // layers it keeps (still_scene.cpp). Keys sum up what a frame's scene pixels depend on; 0 for
    // a scene that cannot stand still (live particles, a shaking camera, a new upload).
    uint64_t lastSceneKey = 0, stillKey = 0;
    Mat4 lastViewProj;  // the last frame's, to tell a moving view without summing the rest
    uint64_t sceneKey(Scene& sc, const Camera& cam, int quality, int width, int height);
    void drawStill(Scene& sc, const Camera& cam, int quality, Color clear, GLuint out, GLuint fbo);
    void collectGarbage();
    void countErrors();
    void render(Engine& engine, int width, int height, float uiScale);
};

}  // namespace engine::gl
