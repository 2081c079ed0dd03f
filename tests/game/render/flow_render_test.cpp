// The splash and the level loading screen drawn through Mesa: the logo and the bar where the
// layout puts them; and the UI font drawing every character of every locale table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <stb/stb_image.h>

#include "engine/app/app.h"
#include "engine/app/backend/sdl_backend.h"
#include "engine/render/backend/font_atlas.h"
#include "engine/ui/ui.h"
#include "game/flow/flow.h"
#include "render_fixture.h"
#include "support/scene_harness.h"

using namespace engine;

namespace {

using rendertest::accent;
using rendertest::Picture;
using rendertest::white;

class FlowRender : public rendertest::RenderFixture {};

TEST_F(FlowRender, TheSplashDrawsTheLogoOverTheRoad) {
    h.load(flow::kSplashScene);
    Picture p = draw("splash");
    ASSERT_EQ(p.w, 1280);
    Rect near = rectOf("logonear"), miss = rectOf("logomiss"), badge = rectOf("logobadge");
    EXPECT_GT(p.count(near, white), 1500) << "NEAR in white";
    EXPECT_LT(p.count(near, accent), 50);
    EXPECT_GT(p.count(miss, accent), 1500) << "MISS in the accent";
    EXPECT_GT(p.count(badge, accent), int(0.5 * badge.w * badge.h)) << "the badge behind the car";
    EXPECT_LT(near.y + near.h, 400) << "the logo stands above the middle";
    // The road: dashed light lane lines on dark asphalt along the bottom, nothing like it above.
    auto lane = [](int r, int g, int b) { return r > 180 && g > 180 && b > 180; };
    EXPECT_GT(p.count({0, 570, 1280, 150}, lane), 3000);
    EXPECT_EQ(p.count({0, 420, 1280, 120}, lane), 0);
}

TEST_F(FlowRender, TheLevelLoaderDrawsItsBarAtTheStagedWidthUnderTheBanner) {
    h.engine().service<platform::AdsService>().primary =
        std::make_shared<platform::SandboxAdNetwork>(h.engine(), platform::AdsMode::Person);
    h.load(flow::kSplashScene);
    h.frame();
    h.prefs().setInt("hangibolumyuklenecek", 4);
    h.load(flow::kLevelLoadingScene);
    h.seconds(2.3);  // the bar at 180 units, the banner in since the second second
    Picture p = draw("level_loader");
    Rect bar = rectOf("loadingbar"), track = rectOf("loadingbarinner");
    ASSERT_NEAR(bar.w, 180, 1);
    // The fill covers its 180 units from the track's left end and stops there.
    Rect filled{bar.x + 4, bar.y + 3, bar.w - 8, bar.h - 6};
    EXPECT_GT(p.count(filled, accent), int(0.9 * filled.w * filled.h));
    Rect rest{bar.x + bar.w + 4, track.y + 3, track.x + track.w - (bar.x + bar.w) - 8, track.h - 6};
    EXPECT_EQ(p.count(rest, accent), 0) << "the track beyond the fill stays dark";
    EXPECT_NEAR(bar.x, track.x, 1);
    EXPECT_GT(p.count(rectOf("logomiss"), accent), 800) << "the logo above the bar";
    EXPECT_GT(p.count(rectOf("loadingtext"), white), 30) << "the loading word over the bar";
    Rect strip = rectOf("adsandboxbanner");
    EXPECT_NEAR(strip.y, 0, 1);
    auto bannerBlue = [](int r, int g, int b) { return std::abs(r - 14) < 8 && std::abs(g - 34) < 8 && std::abs(b - 80) < 8; };
    EXPECT_GT(p.count(strip, bannerBlue), int(0.6 * strip.w * strip.h)) << "the network's banner strip on the top edge";
}

// The two services' panels, mid-countdown: each fills the screen in its own colours, names its
// network, and (interstitial) hides its close button until the countdown ends.
TEST_F(FlowRender, EachNetworksPanelFillsTheScreenInItsOwnColours) {
    using namespace platform;
    h.load(flow::kMenuScene);
    SandboxAdNetwork primary(h.engine(), AdsMode::Person);
    SandboxPlacementAds second(h.engine(), AdsMode::Person);
    auto interstitial = primary.createInterstitial("unit");
    interstitial->loadAd({});
    primary.rewardedVideo().loadAd({}, "unit");
    second.initialize("1000005", false);
    h.seconds(1.1);
    struct Band { int r, g, b; };
    auto near = [](Band c) { return [c](int r, int g, int b) { return std::abs(r - c.r) < 10 && std::abs(g - c.g) < 10 && std::abs(b - c.b) < 10; }; };
    const Rect band{0, 0, 1280, 80}, body{0, 150, 1280, 250};
    struct Case { const char* picture; std::function<void()> show; Band band, panel; bool closeShown; } cases[] = {
        {"ad_interstitial", [&] { interstitial->show(); }, {37, 99, 235}, {14, 34, 80}, false},
        {"ad_rewarded_video", [&] { primary.rewardedVideo().show(); }, {37, 99, 235}, {14, 34, 80}, true},
        {"ad_second_service_rewarded_video", [&] { second.show("rewardedVideo"); }, {147, 51, 234}, {36, 14, 58}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        c.show();
        h.seconds(1.5);
        Picture p = draw(c.picture);
        EXPECT_GT(p.count(band, near(c.band)), int(0.7 * band.w * band.h));
        EXPECT_GT(p.count(body, near(c.panel)), int(0.5 * body.w * body.h));
        EXPECT_EQ(h.scene().find("adsandboxclose") != nullptr, c.closeShown);
        h.seconds(9);
        h.tap("adsandboxclose");
        h.frame(3);
        ASSERT_EQ(h.scene().find("adsandboxpanel"), nullptr);
    }
}

// Every character of every table (but the line break of a two-line text) has a glyph of its own
// in both faces, so no label of any language falls back to '?'.
TEST_F(FlowRender, TheUiFontDrawsEveryCharacterOfEveryTable) {
    gl::FontCache fonts;
    std::string err;
    ASSERT_TRUE(fonts.load(err)) << err;
    auto tables = platform::loadLocaleTables("assets/locale");
    ASSERT_GE(tables.size(), 8u);
    for (bool bold : {false, true}) {
        gl::FontAtlas* atlas = fonts.atlas(bold, 24);
        ASSERT_NE(atlas, nullptr);
        std::set<uint32_t> checked;
        for (const auto& [code, table] : tables)
            for (const auto& [key, text] : table) {
                std::vector<uint32_t> cps = gl::decodeUtf8(text);
                ASSERT_EQ(fonts.atlas(bold, 24, cps), atlas) << "one atlas a size, grown as texts need";
                for (uint32_t cp : cps)
                    if (cp != '\n' && checked.insert(cp).second) {  // a line break is no glyph
                        EXPECT_TRUE(atlas->covers(cp)) << code << " " << key << ": U+" << std::hex << cp;
                    }
            }
        EXPECT_GT(checked.size(), 100u) << "Latin, Turkish and Cyrillic letters were all seen";
        for (uint32_t cp : {0x131u, 0x130u, 0x15Fu, 0x11Fu, 0x416u})  // ı İ ş ğ Ж
            EXPECT_TRUE(atlas->covers(cp)) << std::hex << cp;
        EXPECT_FALSE(atlas->covers(0x4E2Du)) << "a character the atlas lacks is reported as such";
    }
}

// An atlas holds a language's letters only once a text uses them. Baking them in replaces its
// texture, and the old one stays alive until released, so glyphs queued from it still draw.
TEST_F(FlowRender, AnAtlasBakesOtherLettersOnlyWhenATextNeedsThem) {
    gl::FontCache fonts;
    std::string err;
    ASSERT_TRUE(fonts.load(err)) << err;
    gl::FontAtlas* atlas = fonts.atlas(true, 56, gl::decodeUtf8("SCORE 0.37 KM"));
    ASSERT_NE(atlas, nullptr);
    const uint32_t turkish = 0x15Fu, cyrillic = 0x416u;  // ş Ж
    EXPECT_TRUE(atlas->covers('S') && atlas->covers('7'));
    EXPECT_FALSE(atlas->covers(turkish) || atlas->covers(cyrillic));
    EXPECT_EQ(atlas->glyph(cyrillic), atlas->glyph('?')) << "the stand-in until the letter is baked";
    const GLuint latinTexture = atlas->texture;
    const int latinArea = atlas->width * atlas->height;

    EXPECT_EQ(fonts.atlas(true, 56, gl::decodeUtf8("Жş")), atlas);
    EXPECT_TRUE(atlas->covers(turkish) && atlas->covers(cyrillic) && atlas->covers('S'));
    EXPECT_NE(atlas->glyph(cyrillic), atlas->glyph('?'));
    EXPECT_GT(atlas->width * atlas->height, latinArea) << "Latin alone packs into a smaller texture";
    EXPECT_NE(atlas->texture, latinTexture);
    EXPECT_TRUE(glIsTexture(latinTexture)) << "queued glyphs may still read the replaced texture";
    fonts.releaseRetired();
    EXPECT_FALSE(glIsTexture(latinTexture));
    const GLuint grownTexture = atlas->texture;
    EXPECT_EQ(fonts.atlas(true, 56, gl::decodeUtf8("ŞЖ 9")), atlas);
    EXPECT_EQ(atlas->texture, grownTexture) << "letters already baked bake nothing";
}

// The cache drops sizes beyond the few it keeps only once a frame has passed without them:
// the textures of a frame that uses many sizes live until its glyphs are drawn.
TEST_F(FlowRender, AnAtlasIsDroppedOnlyAfterAFrameWithoutIt) {
    gl::FontCache fonts;
    std::string err;
    ASSERT_TRUE(fonts.load(err)) << err;
    std::vector<GLuint> textures;
    for (int px = 10; px < 50; ++px) textures.push_back(fonts.atlas(false, px)->texture);
    for (GLuint t : textures) EXPECT_TRUE(glIsTexture(t)) << "every size of the frame is kept";
    fonts.releaseRetired();  // the next frame uses the last size only
    for (GLuint t : textures) EXPECT_TRUE(glIsTexture(t)) << "the frame's sizes outlive its end";
    const GLuint last = fonts.atlas(false, 49)->texture;
    EXPECT_EQ(last, textures.back());
    fonts.releaseRetired();
    int kept = 0;
    for (GLuint t : textures) kept += glIsTexture(t) ? 1 : 0;
    EXPECT_EQ(kept, 24) << "sizes unused for a frame go down to the few kept";
    EXPECT_TRUE(glIsTexture(last)) << "the size used last stays";
    EXPECT_FALSE(glIsTexture(textures.front())) << "the least recently used goes";
}

}  // namespace
