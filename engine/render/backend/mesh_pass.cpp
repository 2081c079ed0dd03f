// Meshes uploaded once and kept while their Mesh lives (keyed by pointer and version), culled
// against the view, sorted into batches of one look and mesh, and drawn instanced.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/backend/closed_parts.h"
#include "engine/render/backend/gl_renderer_impl.h"
#include "engine/render/backend/scene_shaders.h"

namespace engine::gl {

bool MeshProgram::build(const std::string& defines, bool gles, std::string& error) {
    const bool perPixel = defines.find("PER_PIXEL") != std::string::npos;
    const std::string texels = "#define kInstanceTexels " + std::to_string(kInstanceTexels) + "\n";
    std::string vs = defines + texels + kCommon + (perPixel ? "" : kMeshLight) + kMeshVS;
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
    uFirstInstance = at("uFirstInstance");
    glUseProgram(id);
    glUniform1i(at("uInstances"), kInstanceUnit);
    glUseProgram(0);
    return true;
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

// The frame's model matrices, in draw order, into the texture the mesh shader reads them from:
// one upload a frame instead of a buffer pointer set up for every batch. The storage is kept
// and grows only (made anew each frame, it cost the browser's GPU process more than the
// upload), and the upload comes before the frame's first mesh draw, so no draw still queued
// from this frame reads it.
void Renderer::Impl::uploadInstances() {
    const size_t perRow = kInstanceTexels / 4;
    const size_t rows = std::max<size_t>(1, (items.size() + perRow - 1) / perRow);
    if (rows > static_cast<size_t>(maxTextureSize)) items.resize(static_cast<size_t>(maxTextureSize) * perRow);
    const size_t usedRows = std::min(rows, static_cast<size_t>(maxTextureSize));
    instanceData.assign(usedRows * perRow * 16, 0.0f);
    for (size_t i = 0; i < items.size(); ++i) std::memcpy(&instanceData[i * 16], items[i].model.m, 64);
    glActiveTexture(GL_TEXTURE0 + kInstanceUnit);
    glBindTexture(GL_TEXTURE_2D, instanceTex);
    if (static_cast<GLint>(usedRows) > instanceRows) {
        instanceRows = static_cast<GLint>(usedRows);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kInstanceTexels, instanceRows, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    const GLsizei texels = usedRows == 1 ? static_cast<GLsizei>(std::max<size_t>(1, items.size()) * 4) : kInstanceTexels;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texels, static_cast<GLsizei>(usedRows), GL_RGBA, GL_FLOAT, instanceData.data());
    glActiveTexture(GL_TEXTURE0);
}

// The values every mesh program holds for the whole frame, set once a frame for both passes.
void Renderer::Impl::setMeshFrame(const RenderSettings& rs, const Camera& cam, int quality) {
    for (MeshProgram* p : {&meshOpaque, &meshShiny, &meshSeeThrough}) {
        setCommon(p->id, rs, cam);
        glUniform3f(p->uSunColor, rs.sunColor.r, rs.sunColor.g, rs.sunColor.b);
        glUniform3f(p->uAmbient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
        glUniform1i(p->uQuality, quality);
        p->look = -1;  // look ids are this frame's (collect): what a program held last frame is unknown
    }
}

void Renderer::Impl::drawOpaqueAndTransparent(int quality, size_t firstInstance) {
    auto optional = [](const Material& m, const char* prop) {
        return m.hasColor(prop) ? m.getColor(prop) : Color{0, 0, 0, 0};
    };

    MeshProgram* prog = &meshOpaque;
    glUseProgram(prog->id);
    GpuMesh* curMesh = nullptr;
    CullState cull;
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
        glUniform1i(prog->uFirstInstance, static_cast<GLint>(firstInstance + i));
        GLsizei count = static_cast<GLsizei>(j - i);
        // Closed parts of opaque meshes skip their back faces; the see-through pass skips them
        // by normal in its shader. The scene's space is left-handed, so a face turned toward
        // the eye winds clockwise on screen, unless its instance is mirrored.
        const GLsizei closed = transparent ? 0 : it.mesh->closedCount;
        if (closed > 0) {
            cull.set(true, it.mirrored ? GL_CCW : GL_CW);
            glDrawElementsInstanced(GL_TRIANGLES, closed, GL_UNSIGNED_INT, nullptr, count);
            ++stats.drawCalls;
        }
        if (closed < it.mesh->indexCount) {
            cull.set(false, 0);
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
    cull.set(false, 0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::gl
