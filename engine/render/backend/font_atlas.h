// Glyph atlases of the UI fonts (DejaVu Sans regular and bold, or NEARMISS_FONT_DIR), baked
// with stb_truetype per pixel size and cached. An atlas holds whole blocks of characters (Basic
// Latin and the UI's symbols always; Latin-1, Latin Extended-A and Cyrillic once a text uses
// one of their letters), so a screen in one language bakes no other language's letters.
#pragma once
#include "engine/render/backend/gl_api.h"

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
    // Glyph of a code point ('?' or nothing for ones the font or the baked blocks lack).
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
    uint32_t blocks_ = 0;  // the baked character blocks, one bit each
    uint64_t lastUse_ = 0;  // the cache's count of releaseRetired() calls when last asked for
};

class FontCache {
public:
    FontCache();
    ~FontCache();
    // Loads the two faces; false (fonts missing) leaves text undrawn but shapes working.
    bool load(std::string& error);
    bool loaded() const { return loaded_; }
    // The atlas of a face at a pixel size (4..256) that holds the blocks of every code point in
    // `text`; null when not loaded. Baked on first use and baked again, with the new blocks, when
    // a text needs one it lacks: the atlas object stays, its texture and glyph boxes change, and
    // the replaced texture lives on until releaseRetired(), so glyphs queued from it still draw.
    FontAtlas* atlas(bool bold, int pixelSize, const std::vector<uint32_t>& text = {});
    // Frees the textures replaced by later bakes, and the atlases beyond a handful of sizes
    // not asked for since the last call (call when nothing queued reads them, once a frame).
    void releaseRetired();
    void clear();

private:
    struct Face;
    void bake(FontAtlas& a, bool bold, int pixelSize, uint32_t blocks);
    std::unique_ptr<Face> faces_[2];
    bool loaded_ = false;
    static constexpr size_t kKeptAtlases = 24;  // a handful of sizes is all a screen uses
    std::list<std::pair<int, std::unique_ptr<FontAtlas>>> atlases_;  // most recent first
    uint64_t use_ = 0;  // releaseRetired() calls so far
    std::vector<GLuint> retired_;
};

// Decodes UTF-8 into code points (invalid bytes become U+FFFD).
std::vector<uint32_t> decodeUtf8(const std::string& s);

}  // namespace engine::gl
