// UI drawing: one dynamic vertex buffer, filled for the whole UI and drawn in runs, and three
// shaders, for solid triangles, rounded shapes, and glyphs and kept sprites; a run breaks when the
// kind of vertex, its texture or the scroll clip changes. Shape edges get a one-pixel feather
// for anti-aliasing.
#include "engine/render/backend/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/render/backend/gl_program.h"
#include "engine/render/backend/ui_painter_impl.h"

namespace engine::gl {

namespace {

// Three kinds of vertex, each drawn by its own shader, since a software renderer pays for every
// branch of a shader on every pixel (glyphs and kept sprites share one, see kTexturedFS). Glyphs
// take their alpha from the atlas. Solid triangles take their colour as it is. Rounded ones cover a quad around a rounded rectangle and
// carry its half size and corner radius (pixels, aShape.xyz) and a band of signed distance from
// its rim (aBand: inner, outer; negative is inside): the fragment works out its distance from
// the rim and fades over one pixel beyond each side of the band, as the triangle shapes'
// one-pixel feathers do. One quad replaces the hundreds of thin triangles a panel's rim and edge
// bands would take.
const char* kUiVS = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aShape;
layout(location = 4) in vec2 aBand;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec3 vShape;
out vec2 vBand;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vBand = aBand;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Glyphs and kept elements share one program, told apart by uSprite (a uniform, so both keep
// their own pixels exactly): a glyph takes its alpha from the atlas; a kept element is drawn as
// it was kept, premultiplied (blended with ONE, ONE_MINUS_SRC_ALPHA). Each linked program costs
// a software renderer about a megabyte, and the two differ by one select.
const char* kTexturedFS = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uSprite;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = uSprite == 1 ? t : vec4(vColor.rgb, vColor.a * t.r);
}
)";

const char* kSolidFS = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* kRoundedFS = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vShape;  // half width, half height, corner radius
in vec2 vBand;   // inner and outer signed distance of the band
out vec4 fragColor;
void main() {
    // Signed distance from the rounded rectangle's rim; vUv is the offset from its centre.
    vec2 q = abs(vUv) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float cover = clamp(1.0 - (d - vBand.y), 0.0, 1.0) * clamp(1.0 + (d - vBand.x), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * cover);
}
)";

std::optional<Rect> intersect(std::optional<Rect> a, const Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

UiPainter::UiPainter() : impl_(std::make_unique<Impl>()) {}
UiPainter::~UiPainter() = default;

bool UiPainter::init(bool gles, std::string& error) {
    Impl& s = *impl_;
    const char* fragments[] = {kSolidFS, kRoundedFS, kTexturedFS};  // solid, rounded, glyph and sprite
    for (int k = 0; k < 3; ++k)
        if (!(s.progs[k] = buildProgram(kUiVS, fragments[k], gles, error))) return false;
    s.progs[Impl::kSprite] = s.progs[Impl::kGlyph];
    for (int k = 0; k < Impl::kKinds; ++k) s.uScreen[k] = glGetUniformLocation(s.progs[k], "uScreen");
    glUseProgram(s.progs[Impl::kGlyph]);
    glUniform1i(glGetUniformLocation(s.progs[Impl::kGlyph], "uTex"), 0);  // textures are always bound to unit 0
    s.uSprite = glGetUniformLocation(s.progs[Impl::kGlyph], "uSprite");
    s.spriteMode = -1;
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(32));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(44));
    glBindVertexArray(0);
    return true;
}

void UiPainter::shutdown() {
    Impl& s = *impl_;
    if (!s.progs[0]) return;
    s.fonts.clear();
    s.sprites.release();
    s.base.destroy();
    s.baseKeys.clear();
    s.lastKeys.clear();
    s.keys.clear();
    for (int k = 0; k < 3; ++k) glDeleteProgram(s.progs[k]);  // the sprites' is the glyphs'
    for (GLuint& p : s.progs) p = 0;
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vbo);
    s.vao = s.vbo = 0;
}

int UiPainter::draw(Scene& scene, int width, int height, float scale, int& elements, int& triangles,
                    const Backdrop* backdrop) {
    return impl_->draw(scene, width, height, scale, elements, triangles, backdrop);
}

void UiPainter::Impl::setScreen(int w, int h) {
    for (int k = 0; k < 3; ++k) {
        glUseProgram(progs[k]);
        glUniform2f(uScreen[k], static_cast<float>(w), static_cast<float>(h));
    }
}

void UiPainter::Impl::drawRun(const Run& r, bool useClip) {
    if (useClip && r.clip) {
        glEnable(GL_SCISSOR_TEST);
        int x0 = static_cast<int>(std::floor(r.clip->x)), y1 = static_cast<int>(std::ceil(r.clip->y + r.clip->h));
        int x1 = static_cast<int>(std::ceil(r.clip->x + r.clip->w));
        glScissor(x0, height - y1, std::max(0, x1 - x0), std::max(0, y1 - static_cast<int>(std::floor(r.clip->y))));
    } else if (useClip) {
        glDisable(GL_SCISSOR_TEST);
    }
    if ((r.kind == kSprite) != spriteBlend) {
        spriteBlend = r.kind == kSprite;
        if (spriteBlend) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    useProgram(r.kind);
    if (r.texture) glBindTexture(GL_TEXTURE_2D, r.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
    ++drawCalls;
    triangles += static_cast<int>(r.count / 3);
}

void UiPainter::Impl::useProgram(Kind k) {
    glUseProgram(progs[k]);
    const int mode = k == kSprite ? 1 : 0;
    if ((k == kGlyph || k == kSprite) && mode != spriteMode) {
        glUniform1i(uSprite, mode);
        spriteMode = mode;
    }
}

void UiPainter::Impl::flush() {
    if (verts.empty()) return;
    streamBuffer(GL_ARRAY_BUFFER, verts.data(), verts.size() * sizeof(Vertex));
    for (const Run& r : runs) drawRun(r, true);
    verts.clear();
    runs.clear();
}

// Drops the vertices from n on (and the runs that held only those).
void UiPainter::Impl::truncate(size_t n) {
    verts.resize(n);
    while (!runs.empty() && runs.back().first >= n) runs.pop_back();
    if (!runs.empty()) runs.back().count = std::min(runs.back().count, n - runs.back().first);
}
int UiPainter::Impl::draw(Scene& scene, int w, int h, float scale, int& elements, int& tris, const Backdrop* held) {
    drawCalls = 0;
    triangles = 0;
    elements = 0;
    fonts.releaseRetired();  // last frame's glyphs are all drawn
    width = w;
    height = h;
    sprites.fitFrame(w, h);
    sprites.beginFrame();
    setScreen(w, h);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    spriteBlend = false;
    glViewport(0, 0, w, h);
    texture = 0;
    pending = kSolid;
    clip.reset();
    beginBackdrop(held);
    size_t leadEnd = 0;  // the vertices of the leading elements laid into the base picture

    UISystem* uis = scene.findSystem<UISystem>();  // canvases create it; no canvas, no UI
    std::vector<GameObject*> order = uis ? uis->drawOrder() : std::vector<GameObject*>{};
    for (GameObject* obj : order) {
        if (!obj || !obj->activeInHierarchy()) continue;
        auto* rt = obj->getComponent<RectTransform>();
        if (!rt) continue;
        float alpha = rt->effectiveAlpha();
        if (alpha <= 0) continue;
        Rect r = rt->screenRect();
        r = {r.x * scale, r.y * scale, r.w * scale, r.h * scale};
        Canvas* cv = rt->canvas();
        float unit = (cv ? cv->scaleFactor() : 1.0f) * scale;  // frame pixels per canvas unit
        // The element's own scale below its root canvas (tweens scale panels from 0 to 1).
        const Transform* top = nullptr;
        for (const Transform* t = &obj->transform(); t; t = t->parent())
            if (t->gameObject().getComponent<Canvas>()) top = t;
        float k = 1;
        for (const Transform* t = &obj->transform(); t && t != top; t = t->parent()) k *= std::fabs(t->localScale().y);

        // Nearest button above (or on) the element: pressed sinks and darkens, disabled greys.
        float shade = 1, grey = 0;
        std::optional<Rect> clipRect;
        for (Transform* t = &obj->transform(); t; t = t->parent()) {
            GameObject& g = t->gameObject();
            if (shade == 1 && grey == 0)
                if (auto* b = g.getComponent<Button>(); b && b->enabled()) {
                    if (!b->interactable) grey = 1;
                    else if (b->pressed()) shade = 0.8f;
                }
            if (&g != obj)
                if (auto* sv = g.getComponent<ScrollView>(); sv && sv->enabled())
                    if (auto* srt = g.getComponent<RectTransform>()) {
                        Rect s = srt->screenRect();
                        clipRect = intersect(clipRect, Rect{s.x * scale, s.y * scale, s.w * scale, s.h * scale});
                    }
        }
        if (clipRect && (clipRect->w <= 0 || clipRect->h <= 0)) continue;
        if (shade < 1) r.y += 4 * unit;
        auto look = [&](Color c) {
            if (grey > 0) {
                float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
                c = {l * 0.8f + 0.1f, l * 0.8f + 0.1f, l * 0.8f + 0.1f, c.a * 0.55f};
            }
            return Color{c.r * shade, c.g * shade, c.b * shade, c.a * alpha};
        };
        setClip(clipRect);
        size_t first = verts.size();
        bool drew = false;
        if (auto* img = obj->getComponent<Image>(); img && img->enabled()) {
            image(*img, r, look(img->color), look(img->iconColor), look(img->edgeColor), unit * k);
            drew = true;
        }
        if (auto* sl = obj->getComponent<Slider>(); sl && sl->enabled()) {
            slider(*sl, r, alpha, unit * k);
            drew = true;
        }
        if (auto* tx = obj->getComponent<Text>(); tx && tx->enabled()) {
            text(*tx, r, look(tx->color), unit, k);
            drew = true;
        }
        if (drew && !insideClip(first)) {  // scrolled out of view: nothing to draw
            truncate(first);
            continue;
        }
        if (drew && backdrop) {
            if (takeLead(obj, first)) {
                leadEnd = verts.size();
                elements += drew;
                continue;
            }
            if (leading) first -= resolveBackdrop(leadEnd);
        }
        if (drew) keep(obj, first);
        elements += drew;
    }
    if (leading) resolveBackdrop(leadEnd);
    flush();
    lastKeys.swap(keys);
    keys.clear();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    tris = triangles;
    return drawCalls;
}

}  // namespace engine::gl
