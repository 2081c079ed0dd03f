// The sky dome, the sun's disc over it, and the billboards (particles and lens flares) built on
// the CPU each frame.
#include <algorithm>
#include <cmath>

#include "engine/render/backend/gl_renderer_impl.h"
#include "engine/render/backend/scene_shaders.h"

namespace engine::gl {

namespace {

// Full inverse of a 4x4 matrix (for the sky's view rays through the projection).
Mat4 inverse(const Mat4& a) {
    // Inverse by cofactors: inv holds the transposed cofactor matrix, and dividing it by the
    // determinant gives the result. No affine shortcut would do, since a projection's bottom row
    // is not 0 0 0 1.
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
    // The determinant reuses the four cofactors already in inv[0], inv[4], inv[8] and inv[12].
    // When it is almost zero, the caller gets a default-constructed Mat4 rather than a division by
    // it.
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Mat4 r;
    if (std::fabs(det) < 1e-30f) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

}  // namespace

// Drawn after the opaque pass at the far plane, so only uncovered pixels pay for it; those
// that geometry covers still cost the depth test, so the rows of the grid that lie wholly more
// than kSkyCut below the horizon are left out. The ground always covers them in a level; where
// nothing does, the frame keeps its clear colour, the sky's bottom colour (see render).
constexpr float kSkyCut = -0.1f;  // the height of a view direction of unit length

// Needs this frame's viewProj, camPos and camForward. The grid goes first and the sun's disc is
// then added to it, both under the same depth state, which is put back at the end.
void Renderer::Impl::drawSky(const RenderSettings& rs, const Camera& cam) {
    if (!rs.skybox) return;  // the sky would be the clear colour everywhere
    Mat4 inv = inverse(viewProj);
    auto dirAt = [&](float x, float y) {  // the view direction through a point of the far plane
        const float* m = inv.m;
        // The fourth row of the inverse applied to (x, y, 1, 1). Dividing by it undoes the
        // perspective, as kSkyVS does for the same point.
        float w = m[3] * x + m[7] * y + m[11] + m[15];
        Vec3 p = inv.transformPoint({x, y, 1}) * (1.0f / w);
        return (p - camPos).normalized();
    };
    int firstRow = 0;
    // Counts the rows to skip from the bottom and stops at the first one that reaches above the
    // cut. Row 0 spans y from -1 to about -0.917. If all 24 rows are below, firstRow ends at
    // kSkyRows and no grid is drawn.
    for (; firstRow < kSkyRows; ++firstRow) {
        float top = static_cast<float>(firstRow + 1) / kSkyRows * 2 - 1;
        bool below = true;
        // 17 samples in steps of 1/8 hit each column's corners and its middle. Both edges of the
        // row must pass, because with a rolled camera either one may be the higher.
        for (int i = 0; i <= 2 * kSkyCols && below; ++i) {
            float x = static_cast<float>(i) / kSkyCols - 1;
            below = dirAt(x, top).y < kSkyCut && dirAt(x, top - 2.0f / kSkyRows).y < kSkyCut;
        }
        if (!below) break;
    }
    setCommon(skyProg, rs, cam);
    glUniformMatrix4fv(glGetUniformLocation(skyProg, "uInvViewProj"), 1, GL_FALSE, inv.m);
    // A skybox with its own sun colour overrides the scene's light colour, for the glow and for
    // the disc alike.
    Color sun = rs.skybox->hasColor("_SunColor") ? rs.skybox->getColor("_SunColor") : rs.sunColor;
    glUniform3f(glGetUniformLocation(skyProg, "uSkySun"), sun.r, sun.g, sun.b);
    Vec3 to = -rs.sunDirection.normalized();
    glUniform3f(glGetUniformLocation(skyProg, "uSunTo"), to.x, to.y, to.z);
    glUniform1i(glGetUniformLocation(skyProg, "uFirstRow"), firstRow);
    // The sky's vertices land at depth 1, the default clear depth, so GL_LESS would reject them
    // even where nothing was drawn.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao);
    if (firstRow < kSkyRows) {
        // The shader builds positions from gl_VertexID, six a cell, and adds uFirstRow itself, so
        // the draw starts at 0. With firstRow 10 that is 8 * 14 * 6 = 672 vertices.
        glDrawArrays(GL_TRIANGLES, 0, kSkyCols * (kSkyRows - firstRow) * 6);
        ++stats.drawCalls;
    }
    // A black sun would add nothing, and one more than 120 degrees from the view direction is
    // skipped.
    if (sun.r + sun.g + sun.b > 0 && dot(to, camForward) > -0.5f) {
        // The disc's quad, added onto the sky where it shows.
        Vec3 u = std::fabs(to.y) < 0.9f ? Vec3::up() : Vec3::right();
        // The reference axis changes to right for a sun near the vertical, where a cross product
        // with up would shrink toward zero. b needs no normalizing, being the cross product of two
        // perpendicular unit vectors.
        Vec3 a = cross(u, to).normalized(), b = cross(to, a);
        // The quad stands one unit away, so tan(8 degrees), about 0.14, puts the middle of each
        // side 8 degrees from the sun's centre; the corners lie farther out.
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
    // Depth clears obey the mask too, so leaving it off would affect more than the next draws.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void Renderer::Impl::drawBillboards(Scene& sc) {
    // A run of vertices in billboards drawn with one blend mode. distance is the sort key: the
    // farthest drawn depth for a particle system, the straight-line distance for a flare.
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
        // Adding light gives the same sum in any order, so only alpha-blended particles need
        // sorting, farthest first.
        if (!additive)
            std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
        size_t first = billboards.size();
        float far = 0;
        for (auto& [d, p] : sorted) {
            // Skips particles behind the eye or almost on it. A system left with no quads makes no
            // batch.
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
        // The distance test also keeps the division by dist below away from zero.
        if (dot(pos - camPos, camForward) < 0.1f || dist < 1e-3f) continue;
        // Moves at most half a unit, and never more than halfway: 0.5 at distance 10, 0.3 at
        // distance 0.6.
        Vec3 c = pos + to * (std::min(0.5f, dist * 0.5f) / dist);
        float b = std::min(lf->brightness, 4.0f);
        size_t first = billboards.size();
        Color glow = lf->color;
        glow.a = std::min(1.0f, 0.8f * b);
        // Growing with distance cancels the perspective: at size 1 and brightness 1 the glow is
        // 0.8 wide at distance 10 and 1.6 at 20.
        quad(c, lf->size * dist * 0.08f * std::sqrt(b), glow);
        Vec3 r = camRight * (lf->size * dist * 0.25f * b * 0.5f), u = camUp * (lf->size * dist * 0.006f);
        Vec3 p[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        // v covers only the middle of the round falloff, so the streak fades out toward its ends
        // but stays visible along its long edges.
        float uv[4][2] = {{0, 0.3f}, {1, 0.3f}, {1, 0.7f}, {0, 0.7f}};
        Color s = lf->color;
        s.a = std::min(1.0f, 0.5f * b);
        for (int k : {0, 1, 2, 0, 2, 3}) billboards.push_back({p[k].x, p[k].y, p[k].z, uv[k][0], uv[k][1], s.r, s.g, s.b, s.a});
        batches.push_back({dist, true, first, billboards.size() - first});
    }
    if (batches.empty()) return;
    // Blending needs far batches first. Equal distances keep the order they were built in,
    // particle systems before flares.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.distance > b.distance; });

    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo);
    streamBuffer(GL_ARRAY_BUFFER, billboards.data(), billboards.size() * sizeof(BillboardVertex));
    glBindVertexArray(billboardVao);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // glUniform1i acts on the program in use and this method selects none, so billboardProg must
    // already be current, with its camera and fog uniforms set.
    GLint uAdd = glGetUniformLocation(billboardProg, "uAdditive");
    // Matches neither mode, so the first batch sets both the uniform and the blend function.
    int cur = -1;
    for (const Batch& b : batches) {
        if (int(b.additive) != cur) {
            cur = b.additive;
            glUniform1i(uAdd, cur);
            // The shader has already multiplied additive colour by alpha and fog, so it is added
            // as it is; the other branch leaves the alpha to the blend unit.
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

}  // namespace engine::gl
