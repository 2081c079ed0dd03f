// The GLSL sources of the scene pass (see scene_shaders.h).
#include "engine/render/backend/scene_shaders.h"

namespace engine::gl {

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
// The frame's model matrices, four texels each (columns), kInstanceTexels a row, in draw order;
// a batch draws the instances from uFirstInstance on.
uniform highp sampler2D uInstances;
uniform int uFirstInstance;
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
    int texel = (uFirstInstance + gl_InstanceID) * 4;
    ivec2 at = ivec2(texel % kInstanceTexels, texel / kInstanceTexels);
    mat4 M = mat4(texelFetch(uInstances, at, 0), texelFetch(uInstances, at + ivec2(1, 0), 0),
                  texelFetch(uInstances, at + ivec2(2, 0), 0), texelFetch(uInstances, at + ivec2(3, 0), 0));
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

// The blur's one program. A blur pass (uComposite 0) is a separable Gaussian (9 taps via linear
// filtering; uStep is the texel step times the radius). The composite (uComposite 1) stretches
// the blurred picture over the frame, where the blend unit mixes it with the sharp scene. One
// program for both, since a software renderer keeps about a megabyte for each linked program;
// the switch is a uniform, so each keeps its own pixels exactly.
const char* kBlurFS = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uStep;
uniform int uComposite;
out vec4 fragColor;
void main() {
    if (uComposite == 1) {
        fragColor = vec4(texture(uTex, vUv).rgb, 1.0);
        return;
    }
    vec4 c = texture(uTex, vUv) * 0.2270270270;
    c += texture(uTex, vUv + uStep * 1.3846153846) * 0.3162162162;
    c += texture(uTex, vUv - uStep * 1.3846153846) * 0.3162162162;
    c += texture(uTex, vUv + uStep * 3.2307692308) * 0.0702702703;
    c += texture(uTex, vUv - uStep * 3.2307692308) * 0.0702702703;
    fragColor = c;
}
)";
}  // namespace engine::gl
