// Texts: lines broken at newlines and wrapped at words, aligned in their rect, drawn as glyph
// quads from the font atlas, with an optional dark outline.
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/backend/font_atlas.h"
#include "engine/render/backend/ui_painter_impl.h"

namespace engine::gl {

// k is the element's own scale (animated panels): the glyphs are baked at the unscaled size and
// drawn k times as large, so a tween never bakes a new atlas per frame.
void UiPainter::Impl::text(const Text& t, Rect r, Color c, float scale, float k) {
    if (t.text.empty() || c.a <= 0 || k <= 0.01f) return;
    if (!fontsTried) {
        fontsTried = true;
        std::string err;
        if (!fonts.load(err)) logLine("render: " + err + " (texts are not drawn)");
    }
    std::vector<uint32_t> cps = decodeUtf8(t.text);
    FontAtlas* a = fonts.atlas(t.bold, static_cast<int>(std::lround(t.fontSize * scale)), cps);
    if (!a) return;
    setTexture(a->texture);
    auto isDigit = [&](uint32_t cp) { return t.tabularDigits && cp >= '0' && cp <= '9'; };
    auto advance = [&](uint32_t cp) {
        if (isDigit(cp)) return a->digitAdvance * k;
        const GlyphQuad* g = a->glyph(cp);
        return g ? g->advance * k : 0.0f;
    };
    // Lines: explicit newlines, then word wrap at the rect's width.
    std::vector<std::vector<uint32_t>> lines(1);
    std::vector<float> widths(1, 0.0f);
    size_t lastSpace = std::string::npos;
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            lines.emplace_back();
            widths.push_back(0);
            lastSpace = std::string::npos;
            continue;
        }
        auto& line = lines.back();
        float w = advance(cp);
        if (cp == ' ') lastSpace = line.size();
        if (widths.back() + w > r.w && !line.empty() && cp != ' ' && lastSpace != std::string::npos) {
            std::vector<uint32_t> rest(line.begin() + static_cast<long>(lastSpace) + 1, line.end());
            line.resize(lastSpace);
            float lw = 0;
            for (uint32_t x : line) lw += advance(x);
            widths.back() = lw;
            float rw = 0;
            for (uint32_t x : rest) rw += advance(x);
            lines.push_back(std::move(rest));
            widths.push_back(rw);
            lastSpace = std::string::npos;
        }
        lines.back().push_back(cp);
        widths.back() += w;
    }
    int col = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
    float blockH = (a->lineHeight * static_cast<float>(lines.size() - 1) + (a->ascent - a->descent)) * k;
    float top = row == 0 ? r.y : row == 1 ? r.y + (r.h - blockH) * 0.5f : r.y + r.h - blockH;
    auto emit = [&](Vec2 off, Color color) {
        for (size_t li = 0; li < lines.size(); ++li) {
            float w = widths[li];
            float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) * 0.5f : r.x + r.w - w;
            x = std::round(x + off.x);
            float base = std::round(top + (a->ascent + a->lineHeight * static_cast<float>(li)) * k + off.y);
            uint32_t prev = 0;
            for (uint32_t cp : lines[li]) {
                const GlyphQuad* g = a->glyph(cp);
                if (!g) continue;
                if (prev && !isDigit(cp) && !isDigit(prev)) x += a->kerning(prev, cp) * k;
                float gx = x;
                if (isDigit(cp)) gx += (a->digitAdvance - g->advance) * 0.5f * k;  // centred in its box
                if (g->x1 > g->x0) {
                    Vec2 p0{gx + g->x0 * k, base + g->y0 * k}, p1{gx + g->x1 * k, base + g->y1 * k};
                    glyphVertex(p0, color, g->u0, g->v0);
                    glyphVertex({p1.x, p0.y}, color, g->u1, g->v0);
                    glyphVertex(p1, color, g->u1, g->v1);
                    glyphVertex(p0, color, g->u0, g->v0);
                    glyphVertex(p1, color, g->u1, g->v1);
                    glyphVertex({p0.x, p1.y}, color, g->u0, g->v1);
                }
                x += (isDigit(cp) ? a->digitAdvance : g->advance) * k;
                prev = cp;
            }
        }
    };
    if (t.outline) {
        // A dark ring of offset copies keeps text legible over the 3D scene.
        float o = std::max(1.0f, a->pixelSize / 22.0f) * std::min(k, 1.0f);
        Color oc{kOutline.r, kOutline.g, kOutline.b, kOutline.a * c.a};
        for (int i = 0; i < 8; ++i) {
            float ang = static_cast<float>(i) * kPi / 4;
            emit({std::cos(ang) * o, std::sin(ang) * o}, oc);
        }
    }
    emit({0, 0}, c);
}

}  // namespace engine::gl
