// Glyph atlases of the UI fonts (DejaVu Sans regular and bold, or NEARMISS_FONT_DIR), baked
// with stb_truetype per pixel size and cached.
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::gl {

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels relative to the pen on the baseline, y down
    float u0, v0, u1, v1;
    float advance;
};

class FontAtlas {
public:
    GLuint texture = 0;
    int width = 0, height = 0;
    float pixelSize = 0;
    float ascent = 0, descent = 0, lineHeight = 0;  // pixels; descent is negative
    float digitAdvance = 0;                         // widest digit, for tabular figures
    // Glyph of a code point ('?' or nothing for ones the font lacks).
    const GlyphQuad* glyph(uint32_t codepoint) const;
    // Whether the atlas holds the face's own glyph for the code point (not the '?' stand-in).
    bool covers(uint32_t codepoint) const;
    float kerning(uint32_t a, uint32_t b) const;
    ~FontAtlas();

private:
    friend class FontCache;
    std::unordered_map<uint32_t, GlyphQuad> glyphs_;
    const void* info_ = nullptr;  // stbtt_fontinfo of the face
    float scale_ = 0;
};

class FontCache {
public:
    FontCache();
    ~FontCache();
    // Loads the two faces; false (fonts missing) leaves text undrawn but shapes working.
    bool load(std::string& error);
    bool loaded() const { return loaded_; }
    // The atlas of a face at a pixel size (4..256), baked on first use; null when not loaded.
    FontAtlas* atlas(bool bold, int pixelSize);
    void clear();

private:
    struct Face;
    std::unique_ptr<Face> faces_[2];
    bool loaded_ = false;
    std::list<std::pair<int, std::unique_ptr<FontAtlas>>> atlases_;  // most recent first
};

// Decodes UTF-8 into code points (invalid bytes become U+FFFD).
std::vector<uint32_t> decodeUtf8(const std::string& s);

}  // namespace engine::gl
