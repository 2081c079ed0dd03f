// Every localised label of the menu fits its box on one line in every language of the tables,
// measured with the UI font's own advances (DejaVu Sans, regular and bold).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "game/garage/text_fit.h"
#include "menu_fixture.h"
#include "platform/config/config.h"
#include "platform/localisation/localisation.h"

using namespace garagetest;

namespace {
// A font file and its parsed header. stb keeps a pointer into the bytes instead of a copy, so data
// must live as long as info and must not be resized. A copied Face would still point at the bytes
// of the first one.
struct Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
    explicit Face(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(f), {});
        // A missing file leaves data empty, and the emptiness test comes first so that stb is
        // never handed an empty buffer.
        ok = !data.empty() && stbtt_InitFont(&info, data.data(), 0);
    }
    // Width in units of a text at em size `size`, with kerning, as the renderer lays it out.
    float width(const std::string& text, float size) const {
        const float scale = stbtt_ScaleForMappingEmToPixels(&info, size);
        float w = 0;
        int prev = 0;
        for (size_t i = 0; i < text.size();) {
            const unsigned char b = static_cast<unsigned char>(text[i++]);
            // The lead byte tells how many UTF-8 bytes follow, and the mask keeps its payload
            // bits. For 0xC3 0xBC, extra is 1, 0xC3 & 0x1F is 3, and (3 << 6) | 0x3C gives 252,
            // the letter ü.
            int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
            int c = extra ? b & (0x3F >> extra) : b;
            while (extra-- > 0 && i < text.size()) c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&info, c, &advance, &lsb);
            // Kerning belongs to a pair, so the first character has none; prev is 0 until then.
            // Font units are turned into menu units by scale.
            if (prev) w += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, prev, c)) * scale;
            w += static_cast<float>(advance) * scale;
            prev = c;
        }
        return w;
    }
};

std::string fontDir() {
    // A variable that is set but empty counts as unset.
    const char* env = std::getenv("NEARMISS_FONT_DIR");
    return env && *env ? env : "/usr/share/fonts/truetype/dejavu";
}
}  // namespace

TEST(MenuTextFit, TheWidthEstimateIsNeverBelowTheBoldFace) {
    Face bold(fontDir() + "/DejaVuSans-Bold.ttf");
    if (!bold.ok) GTEST_SKIP() << "DejaVu Sans Bold not found in " << fontDir();
    const auto tables = platform::loadLocaleTables(platform::assetDirectory() + "/locale");
    for (const auto& [code, table] : tables)
        for (const auto& [key, text] : table)
            EXPECT_GE(garage::textWidthEm(text) * 100, bold.width(text, 100)) << code << " " << key << ": " << text;
}

TEST(MenuTextFit, EveryLabelFitsInEveryLanguage) {
    Face regular(fontDir() + "/DejaVuSans.ttf"), bold(fontDir() + "/DejaVuSans-Bold.ttf");
    if (!regular.ok || !bold.ok) GTEST_SKIP() << "DejaVu Sans not found in " << fontDir();
    const auto tables = platform::loadLocaleTables(platform::assetDirectory() + "/locale");
    ASSERT_GE(tables.size(), 8u);
    SceneHarness h;
    openMenu(h);
    UIManagerMenu& m = menu(h);
    ASSERT_GE(m.localisedLabels.size(), 20u);
    h.localisation().tables = tables;
    for (const auto& [code, table] : tables) {
        h.localisation().setLanguage(code);
        m.dilayarla();
        for (const auto& l : m.localisedLabels) {
            EXPECT_EQ(l.text->text, table.count(l.key) ? table.at(l.key) : tables.at("en").at(l.key)) << code;
            const float box = l.text->gameObject().getComponent<engine::RectTransform>()->sizeDelta.x;
            const Face& face = l.text->bold ? bold : regular;
            EXPECT_LE(face.width(l.text->text, l.text->fontSize), box) << code << " " << l.key << ": " << l.text->text;
            // No translation shrinks a label below the small type size (18) it would otherwise keep.
            EXPECT_GE(l.text->fontSize, std::min(l.size, 18.0f)) << code << " " << l.key << ": too small to read";
        }
    }
}

// The menu's counters (money, videos, the city on offer and the cities done) keep to their boxes
// whatever number the save holds: a hand edit can store ten digits or a sign.
TEST(MenuTextFit, CountersFitTheirBoxesForAnyStoredNumber) {
    Face bold(fontDir() + "/DejaVuSans-Bold.ttf");
    if (!bold.ok) GTEST_SKIP() << "DejaVu Sans Bold not found in " << fontDir();
    for (int value : {1, 51, 2147483647, -2147483647 - 1}) {
        SCOPED_TRACE(testing::Message() << "stored " << value);
        SceneHarness h;
        openMenu(h, [&](engine::PrefsStore& p) {
            p.setInt("money", value);
            p.setInt("kacvideo", value);
            p.setInt("kacinciharitaacik", value);
        });
        UIManagerMenu& m = menu(h);
        for (engine::Text* t : {m.moneytext, m.textvideoust, m.gorevkonum, m.gpskacincisehir}) {
            ASSERT_NE(t, nullptr);
            const float box = t->gameObject().getComponent<engine::RectTransform>()->sizeDelta.x;
            EXPECT_LE(bold.width(t->text, t->fontSize), box) << t->gameObject().name() << ": " << t->text;
            EXPECT_GE(t->fontSize, 12) << t->gameObject().name() << ": too small to read";
        }
        m.moneydatabase(1);  // a payment rewrites the balance in its box too
        EXPECT_LE(bold.width(m.moneytext->text, m.moneytext->fontSize), 210) << m.moneytext->text;
        if (value == 1) {
            EXPECT_EQ(m.gorevkonum->fontSize, 64) << "a short number keeps its size";
        }
    }
}
