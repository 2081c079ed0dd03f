// A scene that stands still behind the UI (a menu's room while a panel is open over it) is not
// drawn on every frame: the UI painter takes it as its backdrop, as it takes the held blur of a
// run's end, and lays the steady layers at the front of its draw order over it once, into a
// picture the following frames start from (ui_backdrop.cpp); the scene is drawn again only when
// those layers must be laid anew. On a software renderer a full frame of lit, fogged meshes
// costs many times one full-frame copy. What the scene's pixels depend on is summed up in a key
// every frame (the frame's size and quality, the view, each drawn object's mesh, look and
// placement, the lights, fog and sky, the lens flares); the scene is held from the second frame
// alike and drawn as usual on the first frame the key changes. Scenes with live particles or a
// shaking camera never stand still, and one of the clear colour alone is cheaper cleared anew.
#include <cstring>

#include "engine/render/backend/gl_renderer_impl.h"

namespace engine::gl {

namespace {

struct KeyHash {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <typename T>
    void add(const T& v) {
        bytes(&v, sizeof v);
    }
};

}  // namespace

// Valid after prepareScene for this frame; 0 for a scene not worth keeping (see above).
uint64_t Renderer::Impl::sceneKey(Scene& sc, const Camera& cam, int quality, int width, int height) {
    // A view that moved since the last frame cannot be still two frames in a row: a level's
    // chase camera ends the sum here, so driving costs no hashing.
    const bool viewMoved = std::memcmp(viewProj.m, lastViewProj.m, sizeof viewProj.m) != 0;
    lastViewProj = viewProj;
    if (viewMoved || cam.shake > 0 || stats.meshUploads > 0) return 0;
    for (ParticleSystem* ps : sc.listOf<ParticleSystem>())
        if (ps->isActiveAndEnabled() && !ps->particles().empty()) return 0;
    KeyHash k;
    k.add(width);
    k.add(height);
    k.add(quality);
    k.bytes(viewProj.m, sizeof viewProj.m);
    k.add(camPos);
    k.add(cam.clearColor);
    const RenderSettings& rs = RenderSettings::of(sc);
    k.add(rs.ambientLight);
    k.add(rs.sunDirection);
    k.add(rs.sunColor);
    k.add(rs.fog);
    k.add(rs.fogColor);
    k.add(rs.fogStart);
    k.add(rs.fogEnd);
    if (rs.skybox) {
        k.add(rs.skybox->shader);
        for (const auto& [name, c] : rs.skybox->colors()) {
            k.bytes(name.data(), name.size() + 1);
            k.add(c);
        }
    }
    // Looks by id, so each object adds the values it draws with, not an id that depends on order.
    std::vector<const std::string*> looks(lookIds.size(), nullptr);
    for (const auto& [key, id] : lookIds) looks[static_cast<size_t>(id)] = &key;
    for (const DrawItem& it : items) {
        const std::string& look = *looks[static_cast<size_t>(it.look)];
        k.bytes(look.data(), look.size());
        k.add(it.queue);
        k.add(it.mesh);
        k.add(it.mesh->version);
        k.bytes(it.model.m, sizeof it.model.m);
        k.add(it.mirrored);
    }
    bool flares = false;
    for (LensFlare* lf : sc.listOf<LensFlare>()) {
        if (!lf->isActiveAndEnabled() || lf->brightness <= 0) continue;
        flares = true;
        k.add(lf->transform().position());
        k.add(lf->color);
        k.add(lf->brightness);
        k.add(lf->size);
    }
    // A frame of the clear colour alone costs less to clear than to copy.
    if (items.empty() && !rs.skybox && !flares) return 0;
    return k.h == 0 ? 1 : k.h;
}

// The scene collected this frame drawn into the frame `out` (which has the depth it needs), then
// copied into `fbo` when that is another target (the UI's laid layers); leaves `fbo` bound with
// the depth test off. The caller restores the rest of its own state.
void Renderer::Impl::drawStill(Scene& sc, const Camera& cam, int quality, Color clear, GLuint out, GLuint fbo) {
    const int width = stats.width, height = stats.height;
    glBindFramebuffer(GL_FRAMEBUFFER, out);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawScene(sc, cam, quality);
    if (fbo != out) blit(out, fbo, width, height, width, height, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace engine::gl
