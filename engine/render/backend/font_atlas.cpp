#include "engine/render/backend/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine::gl {

// A font file mapped read-only: glyph outlines are read in place, so only the pages of the
// glyphs baked ever come into memory, and loading reads nothing up front.
struct FontCache::Face {
    const unsigned char* data = nullptr;
    size_t size = 0;
    stbtt_fontinfo info{};
    Face() = default;
    Face(const Face&) = delete;
    ~Face() {
        if (data) munmap(const_cast<unsigned char*>(data), size);
    }
    bool map(const std::string& path) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        void* p = fstat(fd, &st) == 0 && st.st_size > 0
                      ? mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                      : MAP_FAILED;
        close(fd);  // the mapping keeps the file
        if (p == MAP_FAILED) return false;
        data = static_cast<const unsigned char*>(p);
        size = static_cast<size_t>(st.st_size);
        return true;
    }
};

namespace {
// The characters an atlas can hold, by block: 0 is Basic Latin with the symbols the UI uses
// (always baked); 1 Latin-1, 2 Latin Extended-A (Turkish letters), 3 Cyrillic.
struct Range { uint32_t first; int count, block; };
constexpr Range kRanges[] = {{32, 95, 0},    {160, 96, 1},    {256, 128, 2},   {0x400, 96, 3},
                             {0x2013, 2, 0}, {0x2018, 8, 0},  {0x2022, 1, 0},  {0x2026, 1, 0},
                             {0x20AC, 1, 0}, {0x20BA, 1, 0},  {0x2190, 4, 0},  {0xFFFD, 1, 0}};
constexpr uint32_t kAlwaysBaked = 1;

// The blocks an atlas needs for a text's code points (ones no block holds need none).
uint32_t blocksOf(const std::vector<uint32_t>& text) {
    uint32_t blocks = kAlwaysBaked;
    for (uint32_t cp : text) {
        if (cp < 0x7F) continue;
        for (const Range& r : kRanges)
            if (cp >= r.first && cp < r.first + static_cast<uint32_t>(r.count)) {
                blocks |= 1u << r.block;
                break;
            }
    }
    return blocks;
}
}  // namespace

std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes, or -1 for a byte that cannot start a sequence.
        // For C3 A9, n is 1, the lead byte keeps its low five bits (3), and 3 << 6 | 0x29 gives
        // U+00E9.
        int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        bool ok = n >= 0 && i + static_cast<size_t>(n) < s.size();
        uint32_t cp = ok ? (n == 0 ? c : c & (0x3Fu >> n)) : 0;
        for (int k = 1; ok && k <= n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (d & 0xC0) == 0x80;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips just the one bad byte, so a good character after a broken lead survives: C3 41
            // decodes to U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

const GlyphQuad* FontAtlas::glyph(uint32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return &it->second;
    it = glyphs_.find('?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

// Being in the map is not enough, because stb packs the font's missing-glyph box for code points
// the font lacks. Glyph index 0 tells those apart.
bool FontAtlas::covers(uint32_t cp) const {
    return glyphs_.count(cp) > 0 && info_ &&
           stbtt_FindGlyphIndex(static_cast<const stbtt_fontinfo*>(info_), static_cast<int>(cp)) != 0;
}

// The font stores kerning in its own units; scale_ turns it into pixels at the baked size.
float FontAtlas::kerning(uint32_t a, uint32_t b) const {
    if (!info_) return 0;
    return scale_ * static_cast<float>(stbtt_GetCodepointKernAdvance(static_cast<const stbtt_fontinfo*>(info_),
                                                                     static_cast<int>(a), static_cast<int>(b)));
}

FontAtlas::~FontAtlas() {
    if (texture) glDeleteTextures(1, &texture);
}

// Defined here because destroying the unique_ptr members needs the complete Face, which the header
// only declares.
FontCache::FontCache() = default;
FontCache::~FontCache() = default;

bool FontCache::load(std::string& error) {
    const char* env = std::getenv("NEARMISS_FONT_DIR");
    std::string dir = env && *env ? env : "/usr/share/fonts/truetype/dejavu";
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    for (int i = 0; i < 2; ++i) {
        std::string path = dir + "/" + files[i];
        auto f = std::make_unique<Face>();
        if (!f->map(path) || !stbtt_InitFont(&f->info, f->data, stbtt_GetFontOffsetForIndex(f->data, 0))) {
            error = "cannot load font " + path;
            return false;
        }
        faces_[i] = std::move(f);
    }
    loaded_ = true;
    return true;
}

void FontCache::clear() {
    atlases_.clear();
    releaseRetired();
}

void FontCache::releaseRetired() {
    if (!retired_.empty()) glDeleteTextures(static_cast<GLsizei>(retired_.size()), retired_.data());
    retired_.clear();
    // Beyond a handful of sizes the least recently used go, but only ones not used since the
    // last call: glyphs may still be queued from those, and a screen that does use more sizes
    // at once would otherwise bake some of them again on every frame.
    while (atlases_.size() > kKeptAtlases && atlases_.back().second->lastUse_ != use_) atlases_.pop_back();
    ++use_;
}

FontAtlas* FontCache::atlas(bool bold, int px, const std::vector<uint32_t>& text) {
    if (!loaded_) return nullptr;
    px = std::clamp(px, 4, 256);
    const int key = px * 2 + (bold ? 1 : 0);
    const uint32_t wanted = blocksOf(text);
    auto it = std::find_if(atlases_.begin(), atlases_.end(), [key](const auto& e) { return e.first == key; });
    if (it != atlases_.end()) {
        atlases_.splice(atlases_.begin(), atlases_, it);
        FontAtlas& a = *atlases_.front().second;
        a.lastUse_ = use_;
        if (wanted & ~a.blocks_) bake(a, bold, px, a.blocks_ | wanted);
        return &a;
    }
    auto a = std::make_unique<FontAtlas>();
    a->lastUse_ = use_;
    bake(*a, bold, px, wanted);
    atlases_.emplace_front(key, std::move(a));
    return atlases_.front().second.get();
}

// Packs and renders the glyphs of `blocks` into a fresh texture; the atlas's previous texture,
// if any, is retired (see releaseRetired).
void FontCache::bake(FontAtlas& a, bool bold, int px, uint32_t blocks) {
    Face& face = *faces_[bold ? 1 : 0];
    a.pixelSize = static_cast<float>(px);
    // The smallest atlas (powers of two, at most 4096 a side) that every range fits: the glyph
    // boxes alone are packed at each size, and the glyphs rendered once, at the size that fits.
    std::vector<const Range*> used;
    for (const Range& r : kRanges)
        if (blocks & (1u << r.block)) used.push_back(&r);
    std::vector<std::vector<stbtt_packedchar>> packed(used.size());
    std::vector<stbtt_pack_range> ranges;
    int glyphs = 0;
    for (size_t i = 0; i < used.size(); ++i) {
        packed[i].resize(static_cast<size_t>(used[i]->count));
        stbtt_pack_range r{};
        r.font_size = STBTT_POINT_SIZE(static_cast<float>(px));
        r.first_unicode_codepoint_in_range = static_cast<int>(used[i]->first);
        r.num_chars = used[i]->count;
        r.chardata_for_range = packed[i].data();
        ranges.push_back(r);
        glyphs += used[i]->count;
    }
    std::vector<stbrp_rect> rects(static_cast<size_t>(glyphs));
    auto pack = [&](stbtt_pack_context& ctx, unsigned char* into, int pw, int ph) {
        stbtt_PackBegin(&ctx, into, pw, ph, pw, 1, nullptr);
        int n = stbtt_PackFontRangesGatherRects(&ctx, &face.info, ranges.data(), static_cast<int>(ranges.size()), rects.data());
        stbtt_PackFontRangesPackRects(&ctx, rects.data(), n);
        return std::all_of(rects.begin(), rects.begin() + n, [](const stbrp_rect& r) { return r.was_packed != 0; });
    };
    int w = 256, h = 256;
    for (;;) {
        stbtt_pack_context trial;
        const bool fits = pack(trial, nullptr, w, h);
        stbtt_PackEnd(&trial);
        if (fits || h >= 4096) break;
        if (h == w) h *= 2; else w *= 2;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h, 0);
    {
        stbtt_pack_context ctx;
        pack(ctx, pixels.data(), w, h);
        stbtt_PackFontRangesRenderIntoRects(&ctx, &face.info, ranges.data(), static_cast<int>(ranges.size()), rects.data());
        stbtt_PackEnd(&ctx);
    }
    a.width = w;
    a.height = h;
    float scale = stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(px));
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&face.info, &asc, &desc, &gap);
    a.ascent = asc * scale;
    a.descent = desc * scale;
    a.lineHeight = (asc - desc + gap) * scale;
    a.scale_ = scale;
    a.info_ = &face.info;
    a.glyphs_.clear();
    for (size_t i = 0; i < used.size(); ++i)
        for (int k = 0; k < used[i]->count; ++k) {
            const stbtt_packedchar& c = packed[i][static_cast<size_t>(k)];
            if (c.x1 <= c.x0 && c.xadvance == 0) continue;
            GlyphQuad q{c.xoff, c.yoff, c.xoff2, c.yoff2, float(c.x0) / w, float(c.y0) / a.height,
                        float(c.x1) / w, float(c.y1) / a.height, c.xadvance};
            a.glyphs_[used[i]->first + static_cast<uint32_t>(k)] = q;
        }
    a.digitAdvance = 0;
    for (uint32_t d = '0'; d <= '9'; ++d)
        if (auto* g = a.glyph(d)) a.digitAdvance = std::max(a.digitAdvance, g->advance);
    a.blocks_ = blocks;
    if (a.texture) retired_.push_back(a.texture);
    glGenTextures(1, &a.texture);
    glBindTexture(GL_TEXTURE_2D, a.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, a.height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace engine::gl
