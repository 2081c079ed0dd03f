// The scene pass: culls and sorts the mesh renderers, draws opaque batches front to back with
// instancing, then the sky dome, transparent objects back to front, particles and lens flares,
// and finally the post-process pass (blur) and the UI.
//
// Meshes are uploaded once and kept while their Mesh lives, keyed by pointer and version.
// Quality 0 draws with a shorter far clip, without specular, reflection or post effects. It
// keeps the full resolution: on a software renderer, stretching a smaller scene onto the window
// costs about what the smaller scene saves.
#include "engine/render/backend/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "engine/render/backend/closed_parts.h"
#include "engine/render/backend/gl_program.h"
#include "engine/render/backend/ui_painter.h"
#include "engine/render/render.h"

namespace engine::gl {

namespace {

// Shared by the mesh, particle and sky shaders: the sky gradient and linear fog.
const char* kCommon = R"(
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, end, on
uniform vec3 uCamPos;
uniform vec3 uCamForward;
vec3 skyColor(vec3 d) {
    float y = d.y;
    if (y >= 0.0) return mix(uSkyHorizon, uSkyTop, pow(clamp(y, 0.0, 1.0), 0.8));
    return mix(uSkyHorizon, uSkyBottom, pow(clamp(-y, 0.0, 1.0), 0.8));
}
// Linear fog by view depth, 1 clear .. 0 fully fogged before the clamp. Depth is affine in the
// position, so a vertex's unclamped value interpolates exactly across a face and only the
// clamp is left to each pixel.
float fogLinear(vec3 world) {
    if (uFogParams.z < 0.5) return 1.0;
    float d = dot(world - uCamPos, uCamForward);
    return (uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-3);
}
vec3 applyFog(vec3 c, float fog) { return mix(uFogColor, c, clamp(fog, 0.0, 1.0)); }
)";

// Meshes are lit per vertex: the models are flat-shaded (one normal per face), so sun and
// ambient come out as they would per pixel. Shiny materials (specular or reflection, at the
// good quality level) and see-through ones are lit per pixel (PER_PIXEL), since a highlight
// lives inside a face. Fog is always per pixel: road faces run hundreds of metres.
const char* kMeshLight = R"(
uniform vec4 uSpec;
uniform vec4 uReflect;
uniform vec4 uEmission;
uniform float uShininess;
uniform int uMode;     // 0 lit, 1 unlit, 2 emissive
uniform int uQuality;  // 0 fast, 1 good
uniform vec3 uSunDir;  // the direction the light travels
uniform vec3 uSunColor;
uniform vec3 uAmbient;
vec3 shade(vec4 base, vec3 normal, vec3 world) {
    vec3 col = base.rgb;
    if (uMode == 0) {
        vec3 N = normalize(normal);
        vec3 L = -normalize(uSunDir);
        float nl = max(dot(N, L), 0.0);
        col = base.rgb * (uAmbient + uSunColor * nl);
        if (uQuality > 0) {
            vec3 V = normalize(uCamPos - world);
            vec3 H = normalize(L + V);
            float e = mix(4.0, 160.0, clamp(uShininess, 0.0, 1.0));
            float sp = pow(max(dot(N, H), 0.0), e) * (nl > 0.0 ? 1.0 : 0.0);
            col += uSpec.rgb * uSunColor * sp;
            float fres = 0.2 + 0.8 * pow(1.0 - max(dot(N, V), 0.0), 3.0);
            col += uReflect.rgb * skyColor(reflect(-V, N)) * fres;
        }
    } else if (uMode == 2) {
        col = base.rgb * 1.2;
    }
    return col + uEmission.rgb;
}
)";

const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
uniform mat4 uViewProj;
uniform vec4 uColor;
#ifdef PER_PIXEL
out float vFog;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vBase;
#else
out vec4 vLit;  // the lit colour, and the fog factor in place of alpha (see kMeshFS)
#endif
void main() {
    mat4 M = mat4(aM0, aM1, aM2, aM3);
    vec4 w = M * vec4(aPos, 1.0);
    float fog = fogLinear(w.xyz);
    // Inverse transpose of a rotation-scale matrix: R * S^-1 = M3 * S^-2.
    mat3 R = mat3(M);
    vec3 s2 = vec3(dot(R[0], R[0]), dot(R[1], R[1]), dot(R[2], R[2]));
    vec3 normal = R * (aNormal / max(s2, vec3(1e-8)));
    vec4 base = uColor * aColor;
#ifdef PER_PIXEL
    vFog = fog;
    vWorld = w.xyz;
    vNormal = normal;
    vBase = base;
#else
    vLit = vec4(shade(base, normal, w.xyz), fog);
#endif
    gl_Position = uViewProj * w;
}
)";

// Opaque meshes have no discard, so hidden pixels are rejected before they are shaded. The
// see-through pass (BACK_CULL) skips faces turned away by their normal, not by winding, which
// keeps meshes of either winding visible. The per-vertex program draws opaque meshes only, so
// it writes alpha 1 and carries the fog factor where alpha would be: four varyings instead of
// five, which a software renderer sets up per triangle and works out per pixel.
const char* kMeshFS = R"(
#ifdef PER_PIXEL
in float vFog;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vBase;
#else
in vec4 vLit;
#endif
out vec4 fragColor;
void main() {
#ifdef BACK_CULL
    if (dot(vNormal, uCamPos - vWorld) < 0.0) discard;
#endif
#ifdef PER_PIXEL
    fragColor = vec4(applyFog(shade(vBase, vNormal, vWorld), vFog), vBase.a);
#else
    fragColor = vec4(applyFog(vLit.rgb, vLit.a), 1.0);
#endif
}
)";

// The sky: a grid over the screen at the far plane. The gradient and the sun's wide glow are
// smooth, so they are worked out at the grid's corners and only interpolated per pixel. The grid
// starts at uFirstRow (rows counted from the bottom of the screen), so rows that lie well below
// the horizon are not drawn (see drawSky).
constexpr int kSkyCols = 8, kSkyRows = 24;
const char* kSkyVS = R"(
uniform mat4 uInvViewProj;
uniform vec3 uSunTo;  // unit vector toward the sun
uniform vec3 uSkySun;
uniform int uFirstRow;
out vec3 vColor;
const int kCols = 8;
const int kRows = 24;
void main() {
    int cell = gl_VertexID / 6 + uFirstRow * kCols, corner = gl_VertexID - (gl_VertexID / 6) * 6;
    int cx = cell - (cell / kCols) * kCols, cy = cell / kCols;
    // Two triangles per cell: corners (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
    int ox = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int oy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    vec2 p = vec2(float(cx + ox) / float(kCols), float(cy + oy) / float(kRows)) * 2.0 - 1.0;
    vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
    vec3 d = normalize(w.xyz / w.w - uCamPos);
    float s = max(dot(d, uSunTo), 0.0);
    vColor = skyColor(d) + uSkySun * (pow(s, 12.0) * 0.25);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFS = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The sun's disc, added over the sky on a small quad around the sun at the far plane: the
// disc is s^900 (s the cosine of the angle to the sun), written as e^(900 (s - 1)), the same
// near s = 1 where it shows. Beyond kSunDiscDegrees it adds less than half a step of 8-bit
// colour, so the quad ends there.
constexpr float kSunDiscDegrees = 8.0f;
const char* kSunVS = R"(
uniform mat4 uViewProj;
uniform vec3 uCorners[4];  // unit directions from the eye to the quad's corners
out vec3 vDir;
void main() {
    int k = gl_VertexID == 3 ? 0 : gl_VertexID == 4 ? 2 : gl_VertexID == 5 ? 3 : gl_VertexID;
    vec3 d = uCorners[k];
    vec4 c = uViewProj * vec4(uCamPos + d, 1.0);
    vDir = d;
    gl_Position = vec4(c.xy, c.w, c.w);  // at the far plane; still clipped behind the eye
}
)";

const char* kSunFS = R"(
in vec3 vDir;
uniform vec3 uSunTo;
uniform vec3 uSkySun;
out vec4 fragColor;
void main() {
    float s = dot(normalize(vDir), uSunTo);
    fragColor = vec4(uSkySun * (4.0 * exp2(1298.4 * (min(s, 1.0) - 1.0))), 1.0);
}
)";

// Billboards: particles and lens flares, built on the CPU each frame.
const char* kBillboardVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
    vUv = aUv;
    vColor = aColor;
    vFog = fogLinear(aPos);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kBillboardFS = R"(
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    float a = vColor.a * clamp(1.0 - r, 0.0, 1.0);
    a *= a * (3.0 - 2.0 * a);
    if (uAdditive == 1) {
        fragColor = vec4(vColor.rgb * a * clamp(vFog, 0.0, 1.0), a);  // glows fade into fog
    } else {
        fragColor = vec4(applyFog(vColor.rgb, vFog), a);
    }
}
)";

const char* kQuadVS = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Separable Gaussian (9 taps via linear filtering); uStep is the texel step times the radius.
const char* kBlurFS = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * 0.2270270270;
    c += texture(uTex, vUv + uStep * 1.3846153846) * 0.3162162162;
    c += texture(uTex, vUv - uStep * 1.3846153846) * 0.3162162162;
    c += texture(uTex, vUv + uStep * 3.2307692308) * 0.0702702703;
    c += texture(uTex, vUv - uStep * 3.2307692308) * 0.0702702703;
    fragColor = c;
}
)";

// The blurred picture stretched over the frame; the blend unit mixes it with the sharp scene.
const char* kCompositeFS = R"(
in vec2 vUv;
uniform sampler2D uBlur;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uBlur, vUv).rgb, 1.0); }
)";

constexpr int kDrawsPerFlush = 6;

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

Mat4 translation(Vec3 t) {
    Mat4 m;
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    return m;
}

// Full inverse of a 4x4 matrix (for the sky's view rays through the projection).
Mat4 inverse(const Mat4& a) {
    const float* m = a.m;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Mat4 r;
    if (std::fabs(det) < 1e-30f) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

// The mesh shader built once per pass kind, with its per-draw uniform locations.
struct MeshProgram {
    GLuint id = 0;
    GLint uColor = -1, uSpec = -1, uReflect = -1, uEmission = -1, uShininess = -1, uMode = -1;
    GLint uSunColor = -1, uAmbient = -1, uQuality = -1;
    int look = -1;  // the material look whose values the uniforms hold, this pass
    bool build(const std::string& defines, bool gles, std::string& error) {
        const bool perPixel = defines.find("PER_PIXEL") != std::string::npos;
        std::string vs = defines + kCommon + (perPixel ? "" : kMeshLight) + kMeshVS;
        std::string fs = defines + kCommon + (perPixel ? kMeshLight : "") + kMeshFS;
        id = buildProgram(vs.c_str(), fs.c_str(), gles, error);
        if (!id) return false;
        auto at = [this](const char* n) { return glGetUniformLocation(id, n); };
        uColor = at("uColor");
        uSpec = at("uSpec");
        uReflect = at("uReflect");
        uEmission = at("uEmission");
        uShininess = at("uShininess");
        uMode = at("uMode");
        uSunColor = at("uSunColor");
        uAmbient = at("uAmbient");
        uQuality = at("uQuality");
        return true;
    }
};

}  // namespace

struct Renderer::Impl {
    bool gles = true;
    bool ready = false;
    MeshProgram meshOpaque, meshShiny, meshSeeThrough;
    GLuint skyProg = 0, sunProg = 0, billboardProg = 0, blurProg = 0, compositeProg = 0;
    GLuint emptyVao = 0, instanceVbo = 0, billboardVao = 0, billboardVbo = 0;
    RenderTarget blurA, blurB, frame;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::vector<DrawItem> items;
    std::unordered_map<const Material*, int> lookOf;   // this frame's materials
    std::unordered_map<std::string, int> lookIds;      // this frame's distinct looks
    int lookFor(const Material& m);
    std::vector<float> instanceData;
    std::vector<BillboardVertex> billboards;
    UiPainter ui;
    Xorshift shakeRng;
    uint64_t frameNo = 0;
    bool haveFrame = false;
    bool keepFrames = false;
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
    void drawOpaqueAndTransparent(const RenderSettings& rs, const Camera& cam, int quality);
    void drawSky(const RenderSettings& rs, const Camera& cam);
    void drawBillboards(Scene& scene);
    bool postPrograms();
    bool postFailed = false;  // the blur's programs would not build (logged once)
    void postProcess(const Camera& cam, int width, int height, GLuint out);
    void blit(GLuint from, GLuint to, int fw, int fh, int tw, int th, GLenum filter);
    void setCommon(GLuint prog, const RenderSettings& rs, const Camera& cam);
    bool visible(Vec3 c, float r) const;
    float setupView(const Camera& cam, const RenderSettings& rs, int quality, float aspect);
    void drawScene(Scene& sc, const Camera& cam, int quality, float aspect);
    void collectGarbage();
    void countErrors();
    void render(Engine& engine, int width, int height, float uiScale);
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::init(bool gles, std::string& error) { return impl_->init(gles, error); }
void Renderer::shutdown() { impl_->shutdown(); }
void Renderer::keepFrames(bool keep) { impl_->keepFrames = keep; }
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
    glGenBuffers(1, &instanceVbo);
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
    for (GLuint p : {meshOpaque.id, meshShiny.id, meshSeeThrough.id, skyProg, sunProg, billboardProg, blurProg, compositeProg}) glDeleteProgram(p);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &billboardVao);
    glDeleteBuffers(1, &instanceVbo);
    glDeleteBuffers(1, &billboardVbo);
    blurProg = compositeProg = 0;
    postFailed = false;
    blurA.destroy();
    blurB.destroy();
    frame.destroy();
    ui.shutdown();
    ready = false;
    haveFrame = false;
}

GpuMesh* Renderer::Impl::upload(const MeshPtr& mesh) {
    GpuMesh& g = meshes[mesh.get()];
    g.lastUsed = frameNo;
    // Same pointer and version as uploaded: nothing to do. A freed-and-reused address shows
    // up as an expired or different owner.
    if (g.vao && g.version == mesh->version && g.owner.lock() == mesh) return &g;
    const Mesh* src = mesh.get();
    Mesh flat;
    if (src->normals.size() != src->positions.size()) {
        flat = *src;
        flat.recalculateFlat();
        src = &flat;
    }
    size_t n = src->positions.size();
    std::vector<float> v;
    v.reserve(n * 10);
    bool hasColors = src->colors.size() == n;
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = src->positions[i];
        const Vec3& nn = src->normals[i];
        Color c = hasColors ? src->colors[i] : Color{};
        v.insert(v.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, c.r, c.g, c.b, c.a});
    }
    CullOrder order = cullOrder(src->positions, src->normals, src->indices);
    const std::vector<uint32_t>& idx = order.indices;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 40, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<void*>(24));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribDivisor(3 + i, 1);
    }
    glBindVertexArray(0);
    g.owner = mesh;
    g.version = mesh->version;
    g.indexCount = static_cast<GLsizei>(idx.size());
    g.closedCount = static_cast<GLsizei>(order.closedIndices);
    Vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    g.center = (lo + hi) * 0.5f;
    g.radius = (hi - lo).length() * 0.5f;
    ++stats.meshUploads;
    return &g;
}

bool Renderer::Impl::visible(Vec3 c, float r) const {
    for (const Plane& p : frustum)
        if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -r) return false;
    return true;
}

// Material copies made per renderer (material()) usually still hold the same values; giving
// equal materials one id lets their renderers share an instanced draw. Rebuilt every frame, so
// a freed material's address can never alias a live one.
int Renderer::Impl::lookFor(const Material& m) {
    auto it = lookOf.find(&m);
    if (it != lookOf.end()) return it->second;
    std::string key;
    key.reserve(16 + m.colors().size() * 40);
    auto put = [&](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
    int shader = static_cast<int>(m.shader);
    put(&shader, sizeof shader);
    put(&m.renderQueue, sizeof m.renderQueue);
    put(&m.shininess, sizeof m.shininess);
    for (const auto& [name, c] : m.colors()) {
        key += name;
        key += '\0';
        put(&c, sizeof c);
    }
    int id = lookIds.emplace(std::move(key), static_cast<int>(lookIds.size())).first->second;
    lookOf.emplace(&m, id);
    return id;
}

void Renderer::Impl::collect(Scene& sc, float farClip) {
    items.clear();
    lookOf.clear();
    lookIds.clear();
    for (MeshRenderer* mr : sc.listOf<MeshRenderer>()) {
        if (!mr->visible || !mr->isActiveAndEnabled()) continue;
        MeshFilter* mf = mr->gameObject().getComponent<MeshFilter>();
        if (!mf || !mf->sharedMesh || mf->sharedMesh->indices.empty()) continue;
        GpuMesh* g = upload(mf->sharedMesh);
        if (!g->indexCount) continue;
        Mat4 model = mr->transform().localToWorld();
        Vec3 wc = model.transformPoint(g->center);
        auto colLen = [&](int i) {
            return std::sqrt(model.m[i] * model.m[i] + model.m[i + 1] * model.m[i + 1] + model.m[i + 2] * model.m[i + 2]);
        };
        float wr = g->radius * std::max({colLen(0), colLen(4), colLen(8)});
        float dist = dot(wc - camPos, camForward);
        if (!visible(wc, wr) || dist - wr > farClip) {
            ++stats.culled;
            continue;
        }
        static const Material kDefault("Default");
        const Material* mat = mr->sharedMaterial() ? mr->sharedMaterial().get() : &kDefault;
        const float* m = model.m;  // the determinant of the upper 3x3
        float det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[4] * (m[1] * m[10] - m[2] * m[9]) + m[8] * (m[1] * m[6] - m[2] * m[5]);
        items.push_back({mat->queue(), lookFor(*mat), mat, g, dist, model, det < 0});
    }
    // Queue first; opaque items by material, mesh, then near to far; transparent far to near.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        bool transparent = a.queue >= 2500;
        if (transparent) {
            if (a.distance != b.distance) return a.distance > b.distance;
            return a.look < b.look;
        }
        if (a.look != b.look) return a.look < b.look;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        return a.distance < b.distance;
    });
    stats.objects = static_cast<int>(items.size());
}

void Renderer::Impl::setCommon(GLuint prog, const RenderSettings& rs, const Camera& cam) {
    glUseProgram(prog);
    Color top = cam.clearColor, hor = cam.clearColor, bot = cam.clearColor;
    if (rs.skybox) {
        top = rs.skybox->getColor("_SkyTop");
        hor = rs.skybox->getColor("_SkyHorizon");
        bot = rs.skybox->getColor("_SkyBottom");
    }
    glUniform3f(glGetUniformLocation(prog, "uSkyTop"), top.r, top.g, top.b);
    glUniform3f(glGetUniformLocation(prog, "uSkyHorizon"), hor.r, hor.g, hor.b);
    glUniform3f(glGetUniformLocation(prog, "uSkyBottom"), bot.r, bot.g, bot.b);
    glUniform3f(glGetUniformLocation(prog, "uFogColor"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform3f(glGetUniformLocation(prog, "uFogParams"), rs.fogStart, rs.fogEnd, rs.fog ? 1.0f : 0.0f);
    glUniform3f(glGetUniformLocation(prog, "uCamPos"), camPos.x, camPos.y, camPos.z);
    glUniform3f(glGetUniformLocation(prog, "uCamForward"), camForward.x, camForward.y, camForward.z);
    GLint vp = glGetUniformLocation(prog, "uViewProj");
    if (vp >= 0) glUniformMatrix4fv(vp, 1, GL_FALSE, viewProj.m);
    Vec3 sd = rs.sunDirection.normalized();
    glUniform3f(glGetUniformLocation(prog, "uSunDir"), sd.x, sd.y, sd.z);
}

void Renderer::Impl::drawOpaqueAndTransparent(const RenderSettings& rs, const Camera& cam, int quality) {
    // One instance buffer for the whole frame, filled in draw order.
    instanceData.resize(items.size() * 16);
    for (size_t i = 0; i < items.size(); ++i) std::memcpy(&instanceData[i * 16], items[i].model.m, 64);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    if (!instanceData.empty()) streamBuffer(GL_ARRAY_BUFFER, instanceData.data(), instanceData.size() * sizeof(float));

    for (MeshProgram* p : {&meshOpaque, &meshShiny, &meshSeeThrough}) {
        setCommon(p->id, rs, cam);
        glUniform3f(p->uSunColor, rs.sunColor.r, rs.sunColor.g, rs.sunColor.b);
        glUniform3f(p->uAmbient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
        glUniform1i(p->uQuality, quality);
        p->look = -1;
    }
    auto optional = [](const Material& m, const char* prop) {
        return m.hasColor(prop) ? m.getColor(prop) : Color{0, 0, 0, 0};
    };

    MeshProgram* prog = &meshOpaque;
    glUseProgram(prog->id);
    GpuMesh* curMesh = nullptr;
    bool blending = false;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    int batches = 0;
    size_t i = 0;
    while (i < items.size()) {
        const DrawItem& it = items[i];
        size_t j = i + 1;
        while (j < items.size() && items[j].look == it.look && items[j].mesh == it.mesh && items[j].mirrored == it.mirrored) ++j;
        bool transparent = it.queue >= 2500 || it.material->shader == Shader::Transparent;
        const Material& m = *it.material;
        Color sp = optional(m, "_SpecColor"), r = optional(m, "_ReflectColor");
        int mode = m.shader == Shader::Unlit || m.shader == Shader::Sky ? 1 : m.shader == Shader::Emissive ? 2 : 0;
        bool shiny = quality > 0 && mode == 0 && (sp.r + sp.g + sp.b > 0 || r.r + r.g + r.b > 0);
        MeshProgram* want = transparent ? &meshSeeThrough : shiny ? &meshShiny : &meshOpaque;
        if (want != prog) {
            prog = want;
            glUseProgram(prog->id);
        }
        if (transparent != blending) {
            blending = transparent;
            if (blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
        }
        if (it.look != prog->look) {
            Color c = m.color(), e = optional(m, "_EmissionColor");
            glUniform4f(prog->uColor, c.r, c.g, c.b, c.a);
            glUniform4f(prog->uSpec, sp.r, sp.g, sp.b, sp.a);
            glUniform4f(prog->uReflect, r.r, r.g, r.b, r.a);
            glUniform4f(prog->uEmission, e.r, e.g, e.b, e.a);
            glUniform1f(prog->uShininess, m.shininess);
            glUniform1i(prog->uMode, mode);
            prog->look = it.look;
        }
        if (it.mesh != curMesh) {
            glBindVertexArray(it.mesh->vao);
            curMesh = it.mesh;
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (int k = 0; k < 4; ++k)
            glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(i * 64 + k * 16));
        GLsizei count = static_cast<GLsizei>(j - i);
        // Closed parts of opaque meshes skip their back faces; the see-through pass skips them
        // by normal in its shader. The scene's space is left-handed, so a face turned toward
        // the eye winds clockwise on screen, unless its instance is mirrored.
        const GLsizei closed = transparent ? 0 : it.mesh->closedCount;
        if (closed > 0) {
            glEnable(GL_CULL_FACE);
            glFrontFace(it.mirrored ? GL_CCW : GL_CW);
            glDrawElementsInstanced(GL_TRIANGLES, closed, GL_UNSIGNED_INT, nullptr, count);
            glDisable(GL_CULL_FACE);
            ++stats.drawCalls;
        }
        if (closed < it.mesh->indexCount) {
            glDrawElementsInstanced(GL_TRIANGLES, it.mesh->indexCount - closed, GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(static_cast<size_t>(closed) * 4), count);
            ++stats.drawCalls;
        }
        stats.triangles += it.mesh->indexCount / 3 * count;
        // A software renderer rasterises only what has been flushed; handing it the scene in
        // slices lets its threads shade the first draws while later ones are still set up.
        if (++batches % kDrawsPerFlush == 0) glFlush();
        i = j;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Drawn after the opaque pass at the far plane, so only uncovered pixels pay for it; those
// that geometry covers still cost the depth test, so the rows of the grid that lie wholly more
// than kSkyCut below the horizon are left out. The ground always covers them in a level; where
// nothing does, the frame keeps its clear colour, the sky's bottom colour (see render).
constexpr float kSkyCut = -0.1f;  // the height of a view direction of unit length

void Renderer::Impl::drawSky(const RenderSettings& rs, const Camera& cam) {
    if (!rs.skybox) return;  // the sky would be the clear colour everywhere
    Mat4 inv = inverse(viewProj);
    auto dirAt = [&](float x, float y) {  // the view direction through a point of the far plane
        const float* m = inv.m;
        float w = m[3] * x + m[7] * y + m[11] + m[15];
        Vec3 p = inv.transformPoint({x, y, 1}) * (1.0f / w);
        return (p - camPos).normalized();
    };
    int firstRow = 0;
    for (; firstRow < kSkyRows; ++firstRow) {
        float top = static_cast<float>(firstRow + 1) / kSkyRows * 2 - 1;
        bool below = true;
        for (int i = 0; i <= 2 * kSkyCols && below; ++i) {
            float x = static_cast<float>(i) / kSkyCols - 1;
            below = dirAt(x, top).y < kSkyCut && dirAt(x, top - 2.0f / kSkyRows).y < kSkyCut;
        }
        if (!below) break;
    }
    setCommon(skyProg, rs, cam);
    glUniformMatrix4fv(glGetUniformLocation(skyProg, "uInvViewProj"), 1, GL_FALSE, inv.m);
    Color sun = rs.skybox->hasColor("_SunColor") ? rs.skybox->getColor("_SunColor") : rs.sunColor;
    glUniform3f(glGetUniformLocation(skyProg, "uSkySun"), sun.r, sun.g, sun.b);
    Vec3 to = -rs.sunDirection.normalized();
    glUniform3f(glGetUniformLocation(skyProg, "uSunTo"), to.x, to.y, to.z);
    glUniform1i(glGetUniformLocation(skyProg, "uFirstRow"), firstRow);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao);
    if (firstRow < kSkyRows) {
        glDrawArrays(GL_TRIANGLES, 0, kSkyCols * (kSkyRows - firstRow) * 6);
        ++stats.drawCalls;
    }
    if (sun.r + sun.g + sun.b > 0 && dot(to, camForward) > -0.5f) {
        // The disc's quad, added onto the sky where it shows.
        Vec3 u = std::fabs(to.y) < 0.9f ? Vec3::up() : Vec3::right();
        Vec3 a = cross(u, to).normalized(), b = cross(to, a);
        float h = std::tan(kSunDiscDegrees * kDeg2Rad);
        Vec3 corners[4] = {to - a * h - b * h, to + a * h - b * h, to + a * h + b * h, to - a * h + b * h};
        float flat[12];
        for (int i = 0; i < 4; ++i) {
            Vec3 d = corners[i].normalized();
            flat[i * 3] = d.x;
            flat[i * 3 + 1] = d.y;
            flat[i * 3 + 2] = d.z;
        }
        setCommon(sunProg, rs, cam);
        glUniform3fv(glGetUniformLocation(sunProg, "uCorners"), 4, flat);
        glUniform3f(glGetUniformLocation(sunProg, "uSkySun"), sun.r, sun.g, sun.b);
        glUniform3f(glGetUniformLocation(sunProg, "uSunTo"), to.x, to.y, to.z);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++stats.drawCalls;
        glDisable(GL_BLEND);
    }
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void Renderer::Impl::drawBillboards(Scene& sc) {
    struct Batch { float distance; bool additive; size_t first, count; };
    std::vector<Batch> batches;
    billboards.clear();
    auto quad = [&](Vec3 c, float size, Color col) {
        Vec3 r = camRight * (size * 0.5f), u = camUp * (size * 0.5f);
        Vec3 p[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        int order[6] = {0, 1, 2, 0, 2, 3};
        for (int k : order) billboards.push_back({p[k].x, p[k].y, p[k].z, uv[k][0], uv[k][1], col.r, col.g, col.b, col.a});
    };
    std::vector<std::pair<float, const ParticleSystem::Particle*>> sorted;
    for (ParticleSystem* ps : sc.listOf<ParticleSystem>()) {
        if (!ps->isActiveAndEnabled() || ps->particles().empty()) continue;
        bool additive = ps->shader == Shader::Emissive;
        sorted.clear();
        for (auto& p : ps->particles()) sorted.push_back({dot(p.position - camPos, camForward), &p});
        if (!additive)
            std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
        size_t first = billboards.size();
        float far = 0;
        for (auto& [d, p] : sorted) {
            if (d < 0.05f) continue;
            float t = std::clamp(p->age / p->life, 0.0f, 1.0f);
            quad(p->position, lerp(ps->startSize, ps->endSize, t), lerp(ps->startColor, ps->endColor, t));
            far = std::max(far, d);
        }
        if (billboards.size() > first) batches.push_back({far, additive, first, billboards.size() - first});
    }
    // Lens flares: a glow and a horizontal streak facing the camera, sized to stay constant on
    // screen, pulled toward the camera so the lamp's own geometry does not hide them.
    for (LensFlare* lf : sc.listOf<LensFlare>()) {
        if (!lf->isActiveAndEnabled() || lf->brightness <= 0) continue;
        Vec3 pos = lf->transform().position();
        Vec3 to = camPos - pos;
        float dist = to.length();
        if (dot(pos - camPos, camForward) < 0.1f || dist < 1e-3f) continue;
        Vec3 c = pos + to * (std::min(0.5f, dist * 0.5f) / dist);
        float b = std::min(lf->brightness, 4.0f);
        size_t first = billboards.size();
        Color glow = lf->color;
        glow.a = std::min(1.0f, 0.8f * b);
        quad(c, lf->size * dist * 0.08f * std::sqrt(b), glow);
        Vec3 r = camRight * (lf->size * dist * 0.25f * b * 0.5f), u = camUp * (lf->size * dist * 0.006f);
        Vec3 p[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        float uv[4][2] = {{0, 0.3f}, {1, 0.3f}, {1, 0.7f}, {0, 0.7f}};
        Color s = lf->color;
        s.a = std::min(1.0f, 0.5f * b);
        for (int k : {0, 1, 2, 0, 2, 3}) billboards.push_back({p[k].x, p[k].y, p[k].z, uv[k][0], uv[k][1], s.r, s.g, s.b, s.a});
        batches.push_back({dist, true, first, billboards.size() - first});
    }
    if (batches.empty()) return;
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.distance > b.distance; });

    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo);
    streamBuffer(GL_ARRAY_BUFFER, billboards.data(), billboards.size() * sizeof(BillboardVertex));
    glBindVertexArray(billboardVao);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    GLint uAdd = glGetUniformLocation(billboardProg, "uAdditive");
    int cur = -1;
    for (const Batch& b : batches) {
        if (int(b.additive) != cur) {
            cur = b.additive;
            glUniform1i(uAdd, cur);
            if (b.additive) glBlendFunc(GL_ONE, GL_ONE);
            else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(b.count / 3);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Only screens over a blurred scene (the end of a run) use the blur and its composite, so they
// are built on the first such frame: Mesa keeps about 1 MB for each linked program, which a level
// played to its end without a blur never needs. False when they cannot be built.
bool Renderer::Impl::postPrograms() {
    if (compositeProg) return true;
    if (postFailed) return false;
    std::string error;
    if (!blurProg) blurProg = buildProgram(kQuadVS, kBlurFS, gles, error);
    if (blurProg) compositeProg = buildProgram(kQuadVS, kCompositeFS, gles, error);
    if (!compositeProg) {
        postFailed = true;
        logLine("render: the scene is drawn without its blur: " + error);
    }
    return compositeProg != 0;
}

// The blur over a scene already drawn into `out`: a half-size copy of it is blurred across
// into A, then down into B, and B is laid over the sharp scene at the camera's blur amount. The
// two half-size targets are all the blur keeps; the sharp scene needs no copy of its own.
void Renderer::Impl::postProcess(const Camera& cam, int width, int height, GLuint out) {
    if (!postPrograms()) return;
    const float blurMix = std::clamp(cam.blurAmount, 0.0f, 1.0f);
    const int bw = std::max(1, width / 2), bh = std::max(1, height / 2);
    blurA.ensure(bw, bh, false);
    blurB.ensure(bw, bh, false);
    blit(out, blurB.fbo, width, height, bw, bh, GL_LINEAR);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(emptyVao);
    glUseProgram(blurProg);
    glUniform1i(glGetUniformLocation(blurProg, "uTex"), 0);
    GLint uStep = glGetUniformLocation(blurProg, "uStep");
    float radius = 1.0f + 2.0f * blurMix;
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, blurA.fbo);
    glViewport(0, 0, bw, bh);
    glBindTexture(GL_TEXTURE_2D, blurB.color);
    glUniform2f(uStep, radius / bw, 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindFramebuffer(GL_FRAMEBUFFER, blurB.fbo);
    glBindTexture(GL_TEXTURE_2D, blurA.color);
    glUniform2f(uStep, 0, radius / bh);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Blurred * mix + sharp * (1 - mix); the frame's alpha stays as the scene left it.
    glBindFramebuffer(GL_FRAMEBUFFER, out);
    glViewport(0, 0, width, height);
    glUseProgram(compositeProg);
    glBindTexture(GL_TEXTURE_2D, blurB.color);
    glUniform1i(glGetUniformLocation(compositeProg, "uBlur"), 0);
    glEnable(GL_BLEND);
    glBlendColor(0, 0, 0, blurMix);
    glBlendFuncSeparate(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA, GL_ZERO, GL_ONE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
    stats.drawCalls += 3;
    glBindVertexArray(0);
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

// Opaque and alpha-tested queues, then the sky behind them, then transparent ones, then
// particles and flares.
void Renderer::Impl::drawScene(Scene& sc, const Camera& cam, int quality, float aspect) {
    const RenderSettings& rs = RenderSettings::of(sc);
    float farClip = setupView(cam, rs, quality, aspect);
    collect(sc, farClip);
    size_t split = std::find_if(items.begin(), items.end(), [](const DrawItem& d) { return d.queue >= 2500; }) - items.begin();
    std::vector<DrawItem> transparent(items.begin() + static_cast<long>(split), items.end());
    items.resize(split);
    drawOpaqueAndTransparent(rs, cam, quality);
    drawSky(rs, cam);
    if (!transparent.empty()) {
        items = std::move(transparent);
        drawOpaqueAndTransparent(rs, cam, quality);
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
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cam) drawScene(*sc, *cam, quality, static_cast<float>(width) / static_cast<float>(height));
    // A software renderer starts rasterising the scene now, while the UI is still submitted.
    glFlush();
    if (blurred) postProcess(*cam, width, height, out);
    glBindFramebuffer(GL_FRAMEBUFFER, out);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    if (sc) {
        int elements = 0, tris = 0;
        stats.drawCalls += ui.draw(*sc, width, height, uiScale, elements, tris);
        stats.uiElements = elements;
        stats.triangles += tris;
    }
    if (!fits) {
        blit(frame.fbo, 0, width, height, width, height, GL_NEAREST);  // what the surface holds of it
        haveFrame = true;
    } else if (keepFrames && frame.ensure(width, height, false)) {
        // A kept frame stays readable for screenshots after the window's buffers swap.
        blit(0, frame.fbo, width, height, width, height, GL_NEAREST);
        haveFrame = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    if (frameNo % 120 == 0) collectGarbage();
    countErrors();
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
