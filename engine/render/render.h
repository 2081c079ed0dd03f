// Render state: meshes, materials, renderers, cameras, sky/ambient/fog, particles, lens flares
// and graphics quality. Everything here is plain state; a backend (GL) reads it once a frame and
// draws it. Headless runs have no backend, and tests read the state directly.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace engine {

// Triangle mesh: per-vertex position, normal, colour and texture coordinate; indices in
// triangles (three per face). Shared between renderers through shared_ptr. A triangle (a, b, c)
// faces where cross(b - a, c - a) points; computed normals follow that, and the mesh helpers
// wind outward. The renderer uploads a mesh once per version and never culls by winding.
struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;   // empty = flat normals computed by the backend
    std::vector<Color> colors;   // empty = white
    std::vector<Vec2> uvs;       // empty = none
    std::vector<uint32_t> indices;
    uint64_t version = 1;        // bump after editing so backends re-upload
    size_t vertexCount() const { return positions.size(); }
    void recalculateNormals();   // smooth normals from the triangles
    void recalculateFlat();      // splits vertices so every face is flat-shaded
    // Axis-aligned bounds in the mesh's own space.
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;
};
using MeshPtr = std::shared_ptr<Mesh>;

// Shader families the backend knows.
enum class Shader { Lit, Unlit, Emissive, Transparent, Sky };

// A material: a shader family, named colour properties ("_Color", "_SpecColor",
// "_ReflectColor", "_EmissionColor", ...) and a render queue (lower draws first; 2000 opaque,
// 2450 alpha-tested, 3000 transparent).
class Material {
public:
    Material() = default;
    explicit Material(std::string name, Shader shader = Shader::Lit, Color color = {1, 1, 1, 1});
    std::string name;
    Shader shader = Shader::Lit;
    int renderQueue = 2000;  // -1: the shader family's own queue (see queue())
    float shininess = 0.4f;  // 0..1, specular exponent scale
    // The queue the material draws in: renderQueue, or the shader family's default when it is
    // negative (Sky 1000, Lit/Unlit/Emissive 2000, Transparent 3000).
    int queue() const;
    bool hasColor(const std::string& prop) const { return colors_.count(prop) > 0; }
    Color getColor(const std::string& prop) const;  // white when absent
    void setColor(const std::string& prop, Color c) { colors_[prop] = c; ++version; }
    Color color() const { return getColor("_Color"); }
    void setColor(Color c) { setColor("_Color", c); }
    const std::map<std::string, Color>& colors() const { return colors_; }
    uint64_t version = 1;

private:
    std::map<std::string, Color> colors_;
};
using MaterialPtr = std::shared_ptr<Material>;

// The mesh a renderer draws.
class MeshFilter : public Component {
public:
    const char* typeName() const override { return "MeshFilter"; }
    MeshPtr sharedMesh;
    MeshPtr mesh() const { return sharedMesh; }
};

// Draws the MeshFilter's mesh with one material per sub-range (one material = whole mesh; meshes
// carry no sub-ranges yet, so the first material draws the whole mesh). Renderers whose
// materials hold equal values share one instanced draw.
// material() gives the renderer its own copy on first call (later edits touch only this
// renderer); sharedMaterial edits change every renderer sharing it.
class MeshRenderer : public Component {
public:
    const char* typeName() const override { return "MeshRenderer"; }
    std::vector<MaterialPtr> sharedMaterials;
    MaterialPtr sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void setSharedMaterial(MaterialPtr m);
    MaterialPtr material();  // instance of this renderer
    bool castShadows = true;
    bool visible = true;     // renderer's own enable, besides the component's enabled flag

private:
    bool instanced_ = false;
};

// Perspective camera. The active camera with the highest depth that is enabled and whose object
// is active draws the scene. blur is a post-process switch; shake moves the view by up to
// `shake` metres, randomised per frame by the backend.
class Camera : public Component {
public:
    const char* typeName() const override { return "Camera"; }
    void inspect(Inspector& in) const override;
    float fieldOfView = 60;   // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    bool blur = false;
    float blurAmount = 1;     // strength when blur is on, 0..1
    // With blur on at full strength: the scene behind stands still (the end of a run), so the
    // renderer blurs it once and shows that picture again on later frames instead of drawing
    // and blurring the scene anew; what moves in it meanwhile is not seen. Clear it to draw live.
    bool blurFrozen = false;
    float shake = 0;          // metres
    Color clearColor{0.5f, 0.7f, 0.9f, 1};
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    static Camera* main();    // the camera that draws (see above), or null
};

// Shake of a camera's object: shake() remembers the object's local pose (unless a shake is
// already running), then every lateUpdate moves its local position to that pose plus a random
// point within a sphere of radius `intensity` metres, lowers the intensity by `decay` a frame
// and, once it is spent, puts the remembered pose back. Its own seeded generator, so a shake
// never changes the game's random sequence.
class CameraShake : public Component {
public:
    const char* typeName() const override { return "CameraShake"; }
    void inspect(Inspector& in) const override;
    void awake() override;
    void lateUpdate() override;
    void onDisable() override;  // a camera switched off mid-shake gets its pose back at once
    void shake(float startIntensity);  // metres
    bool shaking() const { return intensity > 0; }
    float intensity = 0;      // metres
    float decay = 0.002f;     // metres a frame

private:
    void restore();
    Vec3 homePosition_{};
    Quat homeRotation_{};
    uint32_t rng_ = 1;
};

// Scene-wide look: sky material (Shader::Sky with "_SkyTop", "_SkyHorizon", "_SkyBottom",
// "_SunColor" colours), ambient light, linear fog between fogStart and fogEnd metres.
struct RenderSettings {
    MaterialPtr skybox;
    Color ambientLight{0.4f, 0.4f, 0.45f, 1};
    Vec3 sunDirection{-0.3f, -1, 0.4f};   // the direction the light travels
    Color sunColor{1, 0.97f, 0.9f, 1};
    bool fog = false;
    Color fogColor{0.7f, 0.78f, 0.85f, 1};
    float fogStart = 50;
    float fogEnd = 400;
    static RenderSettings& of(Scene& scene);  // the scene's settings (created on first use)
    static RenderSettings& active() { return of(activeScene()); }
};
class RenderSettingsHolder : public SceneSystem {
public:
    explicit RenderSettingsHolder(Scene&) {}
    RenderSettings settings;
};

// Graphics quality: 0 fast (no post effects, fewer particles, short draw distance), 1 good.
struct QualitySettings {
    static int level();
    static void setLevel(int level);
};

// What the renderer drew in its last frame (zeros headless). Written by the backend after
// each frame; readers take a copy.
struct RenderStats {
    int drawCalls = 0;      // GL draw calls of the frame (3D, sky, particles, post, UI)
    int triangles = 0;      // triangles submitted
    int meshUploads = 0;    // meshes (re)uploaded this frame
    int objects = 0;        // mesh renderers drawn after culling
    int culled = 0;         // mesh renderers skipped by the view frustum or far clip
    int uiElements = 0;     // UI images and texts drawn
    int width = 0, height = 0;  // size of the 3D render target in pixels
    double cpuMs = 0;       // CPU time the backend spent building and submitting the frame
    int glErrors = 0;       // GL errors raised while drawing the frame (0 on a sound frame)
    uint64_t frames = 0;    // frames drawn so far
};
RenderStats& renderStats();

// Billboard particles simulated on the CPU in the animators-and-particles phase.
class ParticleSystem : public Component {
public:
    const char* typeName() const override { return "ParticleSystem"; }
    void inspect(Inspector& in) const override;
    void awake() override;
    void play();
    void stop();              // stops emitting; live particles fade out
    void clear();
    bool isPlaying() const { return playing_; }
    bool playOnAwake = false;
    bool looping = true;
    float emissionRate = 30;  // particles per second
    float duration = 1;       // seconds of emission when not looping
    float lifetime = 0.5f;    // seconds
    float startSize = 0.3f, endSize = 0.6f;  // metres
    float startSpeed = 1;     // m/s along the object's local direction
    Vec3 direction{0, 0, -1}; // local emission direction
    float spread = 0.2f;      // radians of cone half-angle
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    Shader shader = Shader::Transparent;  // Emissive adds light (flames)
    int maxParticles = 200;
    // Live particles move with the emitter as well as by their own velocity, so a flame stays
    // on a moving exhaust instead of trailing behind it (positions stay in world space).
    bool followEmitter = false;
    struct Particle { Vec3 position; Vec3 velocity; float age; float life; };
    const std::vector<Particle>& particles() const { return particles_; }
    void simulate(float dt);  // called by the engine; public for tests
    uint32_t seed = 0;        // 0 = derived from the object's id at awake

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitDebt_ = 0, elapsed_ = 0;
    uint32_t rng_ = 1;
    std::optional<Vec3> lastOrigin_;  // emitter position at the previous step (followEmitter)
};

// Screen-space glow at the object's position (headlights, sun).
class LensFlare : public Component {
public:
    const char* typeName() const override { return "LensFlare"; }
    float brightness = 1;
    Color color{1, 1, 0.9f, 1};
    float size = 1;  // metres at distance 1
};

// Steps every ParticleSystem of the scene in the animators phase.
class ParticleStepper : public SceneSystem {
public:
    explicit ParticleStepper(Scene& s) : scene_(s) {}
    void animate(double dt, double unscaledDt) override;

private:
    Scene& scene_;
};

// The last frame the window drew, for the game's own screenshots (sharing). Set by the window
// backend while it is open; empty headless. A window keeps no readable copy of its frames
// (that costs a full-frame copy each), unless --screenshot asks for all: request() has the next
// frame drawn copied aside once, and lastFrame, called after that draw, fills its RGBA8 pixels,
// top row first; false when no frame was kept yet.
struct FrameReadback {
    std::function<void()> request;
    std::function<bool(std::vector<uint8_t>& rgba, int& width, int& height)> lastFrame;
};

// Mesh helpers used by procedural content.
namespace meshes {
MeshPtr box(Vec3 size, Color color = {1, 1, 1, 1}, Vec3 center = {});
MeshPtr cylinder(float radius, float length, int segments, Color color = {1, 1, 1, 1});  // along x
MeshPtr plane(float width, float depth, Color color = {1, 1, 1, 1});  // in xz, facing +y
// Appends src transformed by m into dst (positions, normals, colours, uvs, indices).
void append(Mesh& dst, const Mesh& src, const Mat4& m);
// Room in every stream of m for `vertices` and `indices` in all, so appending that much
// allocates once instead of growing (and over-allocating) step by step.
void reserve(Mesh& m, size_t vertices, size_t indices);
}  // namespace meshes

}  // namespace engine
