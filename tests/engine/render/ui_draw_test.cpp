// UI drawing over the 3D view, at the 1280x720 reference size so canvas units are pixels.
#include <algorithm>

#include <tuple>

#include "frame_fixture.h"

using namespace rendertest;

namespace {

// Every test here goes through draw(), which builds a new scene and returns its rendered frame.
// The constructor sets the size before any build, so a rect given in canvas units can be sampled
// at the same pixel numbers.
class UiFrameTest : public FrameTest {
protected:
    UiFrameTest() {
        width = 1280;
        height = 720;
    }
    GameObject* root = nullptr;
    // A black frame with one canvas; fn adds elements under it.
    Image8 draw(const std::function<void(Scene&, GameObject&)>& fn) {
        // The camera and the canvas exist before fn runs, so fn has only elements to add. The
        // scene outlives this call: a test may keep pointers taken inside fn, change a component
        // and call frame() again to see the effect.
        build([&](Scene& s) {
            camera(s);
            root = &uiCanvas(s);
            fn(s, *root);
        });
        return frame();
    }
};

// Returns the component by reference so that a caller can set further fields, such as
// cornerRadius, fillAmount or icon, before the frame is drawn.
Image& image(Scene& s, const std::string& name, GameObject& parent, Rect r, Color c, ImageShape shape = ImageShape::Rect) {
    Image& img = uiElement(s, name, parent, r).addComponent<Image>();
    img.color = c;
    img.shape = shape;
    return img;
}

// The outline is turned off so that ink measurements cover the glyphs alone; the outline test
// switches it back on through the returned reference.
Text& text(Scene& s, GameObject& parent, Rect r, const std::string& str, TextAlign align = TextAlign::MiddleCenter) {
    Text& t = uiElement(s, "text", parent, r).addComponent<Text>();
    t.text = str;
    t.fontSize = 60;
    t.alignment = align;
    t.outline = false;
    return t;
}

// Bounding box of bright pixels.
struct Box {
    // The box starts inside out, so the first bright pixel sets all four sides. With no bright
    // pixel x1 stays -1, which is how tests recognise an empty frame. Both ends are inclusive,
    // hence the + 1 in width(): a single column at 100 has width 1.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int width() const { return x1 - x0 + 1; }
};
Box inkBox(const Image8& img, int level = 128) {
    Box b;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            Rgb c = img.at(x, y);
            // The brightest channel decides, so saturated colours count as ink as much as white
            // does. The comparison is strict: a pixel exactly at the level is background.
            if (std::max({c.r, c.g, c.b}) > level) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
        }
    return b;
}

void expectRgb(Rgb got, Rgb want, int tol, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tol) << what;
    EXPECT_NEAR(got.g, want.g, tol) << what;
    EXPECT_NEAR(got.b, want.b, tol) << what;
}

}  // namespace

TEST_F(UiFrameTest, ImagesFillTheirRectsInTheirShapeOverTheScene) {
    Image8 img = draw([](Scene& s, GameObject& c) {
        // The red wall stands behind the whole UI, so red at a sample point means that no element
        // covered it.
        boxAt(s, "wall", {0, 0, 5}, {50, 50, 1}, std::make_shared<Material>("red", Shader::Unlit, Color{1, 0, 0, 1}));
        image(s, "solid", c, {100, 100, 200, 100}, Color::fromBytes(51, 102, 230));
        image(s, "rounded", c, {400, 100, 200, 100}, Color{0, 1, 0, 1}, ImageShape::Rounded).cornerRadius = 30;
        image(s, "circle", c, {700, 100, 100, 100}, Color{1, 1, 1, 1}, ImageShape::Circle);
        // Half of a 200 px wide rect starting at x 100 ends at x 200; the samples at 150 and 250
        // lie on either side of that line.
        image(s, "half", c, {100, 400, 200, 100}, Color{1, 1, 1, 1}).fillAmount = 0.5f;
    });
    expectRgb(img.at(200, 150), {51, 102, 230}, 1, "solid centre");
    expectRgb(img.at(101, 101), {51, 102, 230}, 1, "solid corner");
    expectRgb(img.at(97, 150), {255, 0, 0}, 1, "left of the rect the scene shows");
    expectRgb(img.at(500, 150), {0, 255, 0}, 1, "rounded centre");
    // The corner's arc is centred at (430, 130) with radius 30. This pixel is about 39 px from
    // that centre, so it is outside the arc although it is inside the rect. At x 430 the arc has
    // ended and the top edge is straight, so the next sample is filled.
    expectRgb(img.at(402, 102), {255, 0, 0}, 1, "the rounded corner is cut");
    expectRgb(img.at(430, 102), {0, 255, 0}, 1, "the top edge past the corner");
    expectRgb(img.at(750, 150), {255, 255, 255}, 1, "circle centre");
    // The circle has its centre at (750, 150) and radius 50; this point is about 64 px away, in
    // the corner of the rect.
    expectRgb(img.at(705, 105), {255, 0, 0}, 1, "outside the circle");
    expectRgb(img.at(150, 450), {255, 255, 255}, 1, "filled half");
    expectRgb(img.at(250, 450), {255, 0, 0}, 1, "unfilled half");
}

// An edged face: its colour inside, the edge band just inside the rim, a dark hairline just
// outside it, and the scene beyond; the same for a disc, sampled along its horizontal radius.
TEST_F(UiFrameTest, EdgedFacesShowTheirEdgeBandInsideTheRimAndADarkHairlineOutside) {
    Image8 img = draw([](Scene& s, GameObject& c) {
        boxAt(s, "wall", {0, 0, 5}, {50, 50, 1}, std::make_shared<Material>("grey", Shader::Unlit, Color{0.5f, 0.5f, 0.5f, 1}));
        // Both shapes get the same size and edge settings. On row 200, halfway down, the rim of
        // each is exactly at its x0, so one set of sample offsets serves the panel and the disc.
        for (auto [name, x, shape] : {std::tuple{"panel", 100.0f, ImageShape::Rounded}, std::tuple{"disc", 500.0f, ImageShape::Circle}}) {
            Image& im = image(s, name, c, {x, 100, 200, 200}, Color{0, 0, 1, 1}, shape);
            im.cornerRadius = 30;
            im.edgeWidth = 6;
            im.edgeColor = Color{1, 1, 0, 1};
        }
    });
    for (int x0 : {100, 500}) {
        const std::string at = x0 == 100 ? "panel" : "disc";
        expectRgb(img.at(x0 + 100, 200), {0, 0, 255}, 1, at + " face");
        // Three pixels in is the middle of the 6 px band, clear of the blending at either side of
        // it.
        expectRgb(img.at(x0 + 3, 200), {255, 255, 0}, 1, at + " edge band inside the rim");
        // Only an upper bound is checked here, because the hairline may blend with the wall. The
        // wall itself is 128, so a value under 100 proves that something darkened it.
        EXPECT_LT(img.at(x0 - 2, 200).r, 100) << at << ": the hairline outside the rim is darker than the scene";
        expectRgb(img.at(x0 - 6, 200), {128, 128, 128}, 1, at + ": the scene beyond the hairline");
    }
    // The arc centre is (130, 130) and this pixel is about 38 px from it, some 8 px past the 30 px
    // radius, which is beyond the hairline too.
    expectRgb(img.at(103, 103), {128, 128, 128}, 1, "the rounded corner is cut, rim and all");
}

TEST_F(UiFrameTest, AlphaOfTheColourAndOfTheParentsMultiply) {
    Image8 img = draw([](Scene& s, GameObject& c) {
        // White at alpha 0.5 over black gives about 128. The inner image below has 0.5 of its own
        // under a parent at 0.5, so 0.25 remains, or about 64.
        image(s, "half", c, {100, 100, 100, 100}, Color{1, 1, 1, 0.5f});
        GameObject& panel = uiElement(s, "panel", c, {400, 100, 300, 300});
        // Alpha on the RectTransform applies to what is beneath it in the hierarchy, while the
        // alpha in an image's colour belongs to that image.
        panel.getComponent<RectTransform>()->alpha = 0.5f;
        image(s, "inner", panel, {0, 0, 100, 100}, Color{1, 1, 1, 0.5f});
    });
    EXPECT_NEAR(img.at(150, 150).r, 128, 2);
    EXPECT_NEAR(img.at(450, 150).r, 64, 2);
}

TEST_F(UiFrameTest, EveryIconDrawsInsideItsBox) {
    const char* names[] = {"gas", "brake", "nitro", "horn", "left", "right", "camera", "pause", "video", "car",
                           "star", "coin", "lock", "settings", "back", "cart", "trophy", "share", "wheel",
                           "steering"};
    std::vector<Box> boxes;
    Image8 img = draw([&](Scene& s, GameObject& c) {
        int i = 0;
        for (const char* n : names) {
            // Eight icons to a row, 150 px apart with 120 px boxes, which leaves 30 px gaps. Index
            // 9, for example, is column 1 of row 1, at (170, 170). The checks below repeat this
            // arithmetic, so the two must change together.
            Rect r{20.0f + (i % 8) * 150.0f, 20.0f + (i / 8) * 150.0f, 120, 120};
            Image& ic = image(s, n, c, r, Color{1, 1, 1, 1}, ImageShape::Icon);
            ic.icon = n;
            ++i;
        }
        // The third and last icon row ends at y 440, so the area from y 480 down holds this
        // element alone and any ink there would be its own.
        Image& unknown = image(s, "unknown", c, {20, 500, 120, 120}, Color{1, 1, 1, 1}, ImageShape::Icon);
        unknown.icon = "no-such-icon";
    });
    int i = 0;
    for (const char* n : names) {
        int x = 20 + (i % 8) * 150, y = 20 + (i / 8) * 150;
        int inside = img.ink(x, y, x + 120, y + 120);
        // The 120 px box has 14400 pixels: an icon must light more than 720 of them and fewer than
        // 12960.
        EXPECT_GT(inside, 120 * 120 / 20) << n << " draws a visible shape";
        EXPECT_LT(inside, 120 * 120 * 9 / 10) << n << " is a shape, not a filled box";
        // The ink of the box is subtracted from that of the box grown by 14 px a side, leaving
        // what spilled into the margin. The margin stays within the 30 px gap, so a neighbour's
        // ink is not counted.
        EXPECT_EQ(img.ink(x - 14, y - 14, x + 134, y + 134, 10) - img.ink(x, y, x + 120, y + 120, 10), 0)
            << n << " stays inside its box";
        ++i;
    }
    EXPECT_EQ(img.ink(0, 480, 1280, 720, 10), 0) << "an unknown icon draws nothing";
    // left and right mirror each other, with the tip at the middle of the pointing side.
    int lx = 20 + 4 * 150, rx = 20 + 5 * 150, differ = 0;
    // Column x of the left icon is compared with column 119 - x of the right one. Each comparison
    // adds 0 or 1, so differ counts pixels that are more than 60 levels apart; a few are tolerated
    // along the smoothed edges.
    for (int y = 20; y < 140; ++y)
        for (int x = 0; x < 120; ++x) differ += std::abs(img.at(lx + x, y).r - img.at(rx + 119 - x, y).r) > 60;
    EXPECT_LT(differ, 60);
    // Starting at 120 makes the check below fail if the row has no bright pixel at all. Row 80 is
    // the vertical middle of the box, which spans 20 to 140.
    int tip = 120;
    for (int x = 0; x < 120; ++x)
        if (img.at(lx + x, 80).r > 128) { tip = x; break; }
    EXPECT_LT(tip, 36) << "left points left";
    EXPECT_LT(img.at(lx + 36, 30).r, 10) << "the pointing side narrows toward the top";
}

TEST_F(UiFrameTest, IconsTakeTheIconColourOverAFaceAndAlone) {
    Image8 img = draw([](Scene& s, GameObject& c) {
        Image& b = image(s, "pausebutton", c, {100, 100, 200, 200}, Color{0, 0, 1, 1}, ImageShape::Rounded);
        b.icon = "pause";
        b.iconColor = Color{1, 1, 0, 1};
        Color accent = Color::fromBytes(251, 165, 0);
        // Both colours are the accent, so multiplying them would show: green would come out near
        // 165 * 165 / 255 = 107 instead of 165.
        Image& bare = image(s, "bare", c, {500, 100, 200, 200}, accent, ImageShape::Icon);
        bare.icon = "pause";
        bare.iconColor = accent;
        // White at half alpha over the black frame gives 128 in every channel.
        Image& faded = image(s, "faded", c, {800, 100, 200, 200}, Color{1, 1, 1, 0.5f}, ImageShape::Icon);
        faded.icon = "pause";
    });
    expectRgb(img.at(180, 200), {255, 255, 0}, 2, "left pause bar");
    expectRgb(img.at(200, 200), {0, 0, 255}, 2, "between the bars the face shows");
    expectRgb(img.at(500 + 68, 200), {251, 165, 0}, 2, "a bare icon is its icon colour, not that colour squared");
    expectRgb(img.at(800 + 68, 200), {128, 128, 128}, 2, "the image colour's alpha fades a bare icon");
}

TEST_F(UiFrameTest, TextIsAlignedInItsRect) {
    struct Case { TextAlign align; const char* name; };
    for (Case c : {Case{TextAlign::UpperLeft, "upper left"}, Case{TextAlign::MiddleCenter, "middle centre"},
                   Case{TextAlign::LowerRight, "lower right"}}) {
        Image8 img = draw([&](Scene& s, GameObject& cv) { text(s, cv, {200, 100, 800, 400}, "Near 88", c.align); });
        Box b = inkBox(img);
        // This must come first and stop the test: an empty box has x1 and y1 at -1, which would
        // satisfy the upper bounds below.
        ASSERT_GE(b.x1, 0) << c.name << ": no text drawn";
        EXPECT_GE(b.x0, 200);
        EXPECT_LE(b.x1, 1000);
        EXPECT_GE(b.y0, 100);
        EXPECT_LE(b.y1, 500);
        EXPECT_GT(b.width(), 150) << c.name;
        EXPECT_LT(b.y1 - b.y0, 80) << c.name << ": one line at 60 px";
        float cx = (b.x0 + b.x1) / 2.0f, cy = (b.y0 + b.y1) / 2.0f;
        switch (c.align) {
            case TextAlign::UpperLeft:
                // The slack on the corner checks leaves room for the space a font keeps around its
                // glyphs. It is larger vertically, since a line is placed by its full height and
                // not by its ink.
                EXPECT_LT(b.x0, 215) << c.name;
                EXPECT_LT(b.y0, 130) << c.name;
                break;
            case TextAlign::MiddleCenter:
                // The rect runs from (200, 100) to (1000, 500), so its centre is (600, 300).
                EXPECT_NEAR(cx, 600, 8) << c.name;
                EXPECT_NEAR(cy, 300, 15) << c.name;
                break;
            default:
                EXPECT_GT(b.x1, 985) << c.name;
                // The sample text has no descenders, so its ink ends above the bottom of the line,
                // and up to 30 px of the rect's lower edge may stay empty.
                EXPECT_GT(b.y1, 470) << c.name;
                break;
        }
    }
}

TEST_F(UiFrameTest, TabularDigitsKeepCountersFromJittering) {
    auto widthOf = [&](const char* str, bool tabular) {
        Image8 img = draw([&](Scene& s, GameObject& cv) {
            Text& t = text(s, cv, {100, 100, 1000, 200}, str, TextAlign::MiddleLeft);
            t.tabularDigits = tabular;
            t.bold = true;
        });
        // A level below the default also catches the soft edge of the last digit.
        Box b = inkBox(img, 60);
        // From the rect's left edge to the end of the last digit's ink.
        return b.x1 - 100;
    };
    int ones = widthOf("111", true), eights = widthOf("888", true);
    // The ink of a 1 is narrower than that of an 8 inside an equal box, so the ends may differ a
    // little. Proportional digits would add up the difference over the whole string.
    EXPECT_NEAR(ones, eights, 12) << "digits sit in equal boxes";
    // Guards the comparison above: if neither string were drawn, both results would be -1 - 100 =
    // -101 and count as equal.
    EXPECT_GT(eights, 60);
}

TEST_F(UiFrameTest, LongTextWrapsAtSpacesAndOutlineDarkensTheEdges) {
    Image8 wrapped = draw([](Scene& s, GameObject& cv) {
        text(s, cv, {100, 100, 300, 400}, "one two three four", TextAlign::UpperLeft);
    });
    Box b = inkBox(wrapped);
    EXPECT_LE(b.x1, 402) << "no line runs past the rect";
    // A single line at this size stays under 80 px high, as the alignment test checks, so more
    // than 90 px needs at least two lines.
    EXPECT_GT(b.y1 - b.y0, 90) << "the words go onto several lines";

    auto darkAround = [&](bool outline) {
        Image8 img = draw([&](Scene& s, GameObject& cv) {
            // The white backdrop is added first, so it lies under the text. Without an outline no
            // pixel falls below 100, so the dark pixels counted with one come from the outline.
            image(s, "back", cv, {0, 0, 1280, 720}, Color{1, 1, 1, 1});
            text(s, cv, {100, 100, 600, 200}, "Money", TextAlign::MiddleCenter).outline = outline;
        });
        int dark = 0;
        for (int y = 100; y < 300; ++y)
            for (int x = 100; x < 700; ++x)
                if (img.at(x, y).r < 100) ++dark;
        return dark;
    };
    EXPECT_EQ(darkAround(false), 0);
    EXPECT_GT(darkAround(true), 200);
}

TEST_F(UiFrameTest, PressedButtonsSinkAndDarkenAndDisabledOnesAreGrey) {
    // Set while the scene is built and used after the first frame, on the same scene.
    Button* b = nullptr;
    Button* off = nullptr;
    Image8 up = draw([&](Scene& s, GameObject& cv) {
        image(s, "gasbutton", cv, {100, 100, 200, 100}, Color{1, 0, 0, 1});
        b = &s.find("gasbutton")->addComponent<Button>();
        // The label is a child of the button, so its rect is relative to it: y 40 puts it on
        // screen rows 140 to 159.
        image(s, "label", *s.find("gasbutton"), {0, 40, 200, 20}, Color{1, 1, 1, 1});
        image(s, "brakebutton", cv, {500, 100, 200, 100}, Color{1, 0, 0, 1});
        off = &s.find("brakebutton")->addComponent<Button>();
        off->interactable = false;
    });
    expectRgb(up.at(200, 101), {255, 0, 0}, 1, "top row");
    expectRgb(up.at(200, 202), {0, 0, 0}, 1, "below the button");
    Rgb grey = up.at(600, 150);
    // The image is pure red, so nearly equal channels mean that the disabled look replaces the hue
    // and does not merely dim it.
    EXPECT_NEAR(grey.r, grey.g, 2) << "disabled is grey";
    EXPECT_NEAR(grey.g, grey.b, 2);
    EXPECT_GT(grey.r, 10);

    PointerEvent e;
    e.pointerId = 0;
    // The event goes straight to the button, so this test does not depend on hit testing.
    b->onPointerDown(e);
    ASSERT_TRUE(b->pressed());
    Image8 down = frame();
    // The pressed button covers rows 104 to 203 instead of 100 to 199, so row 102 is now empty and
    // row 202 is covered. Its colour drops to 0.8 of full, 255 * 0.8 = 204.
    expectRgb(down.at(200, 102), {0, 0, 0}, 1, "the top edge moved down");
    expectRgb(down.at(200, 202), {204, 0, 0}, 2, "4 px lower and darker");
    // The label moved from row 140 to row 144: row 142 falls above it and row 145 inside it.
    expectRgb(down.at(200, 142), {204, 0, 0}, 2, "the label's old top row now shows the button");
    expectRgb(down.at(200, 145), {204, 204, 204}, 2, "children sink and darken with it");
}

TEST_F(UiFrameTest, SliderShowsTrackFillAndKnobAtItsValue) {
    Image8 img = draw([](Scene& s, GameObject& cv) {
        Slider& sl = uiElement(s, "volume", cv, {100, 100, 1000, 60}).addComponent<Slider>();
        sl.setValue(0.25f);
    });
    // The knob sits a quarter along the span between its end positions.
    int y = 130;
    // The knob's centre travels from 118 to 1082, a span of 964, and a quarter of that is 241, so
    // it stands at x 359. It covers about 341 to 377, which leaves the samples at 160 and 900
    // clear of it.
    int knobX = 118 + static_cast<int>((1000 - 36) * 0.25f);  // knob radius 18 at both ends
    expectRgb(img.at(knobX, y), {255, 255, 255}, 2, "knob");
    Rgb fill = img.at(100 + 60, y), track = img.at(900, y);
    expectRgb(fill, {251, 165, 0}, 3, "fill left of the knob");
    EXPECT_GT(track.r, 20);
    EXPECT_NEAR(track.r, track.b, 2) << "the track past the knob is a neutral grey";
    // Row 105 is inside the slider's rect, which starts at 100, but above the track.
    expectRgb(img.at(900, 105), {0, 0, 0}, 1, "thinner than the slider's rect");
}

TEST_F(UiFrameTest, ScrollViewsClipTheirContent) {
    Image8 img = draw([](Scene& s, GameObject& cv) {
        GameObject& view = uiElement(s, "list", cv, {100, 100, 300, 200});
        ScrollView& sv = view.addComponent<ScrollView>();
        GameObject& content = uiElement(s, "content", view, {0, 0, 300, 600});
        sv.content = &content.transform();
        sv.contentSize = {300, 600};
        // The row covers y 250 to 450 on screen while the view ends at y 300. Both samples are
        // inside the row, so only clipping can make the second one black.
        image(s, "row", content, {0, 150, 300, 200}, Color{0, 1, 0, 1});
    });
    expectRgb(img.at(250, 290), {0, 255, 0}, 1, "inside the view");
    expectRgb(img.at(250, 320), {0, 0, 0}, 1, "clipped below the view");
}

// Rows of a scroll view on later frames: one wholly inside the view is shown from its kept copy
// and one cut by the view's edge stays cut, each exactly as drawn directly; rows scrolled far out
// of the view draw nothing at all.
TEST_F(UiFrameTest, ScrolledRowsInsideTheViewAreKeptAndRowsOutsideItAreNotDrawn) {
    auto row = [](Scene& s, GameObject& content, float y, Color c) {
        Image& face = image(s, "row", content, {10, y, 280, 80}, c, ImageShape::Rounded);
        face.cornerRadius = 16;
        face.icon = "pause";
    };
    Image8 first = draw([&](Scene& s, GameObject& cv) {
        GameObject& view = uiElement(s, "list", cv, {100, 100, 300, 200});
        ScrollView& sv = view.addComponent<ScrollView>();
        GameObject& content = uiElement(s, "content", view, {0, 0, 300, 4000});
        sv.content = &content.transform();
        sv.contentSize = {300, 4000};
        row(s, content, 20, Color{0, 0.8f, 0, 1});   // wholly inside
        row(s, content, 160, Color{0, 0, 0.9f, 1});  // cut by the view's lower edge
        for (int i = 0; i < 40; ++i) row(s, content, 400 + 90 * float(i), Color{1, 0, 0, 1});
    });
    expectRgb(first.at(130, 160), {0, 204, 0}, 2, "the inner row");
    expectRgb(first.at(130, 290), {0, 0, 230}, 2, "the cut row inside the view");
    expectRgb(first.at(130, 310), {0, 0, 0}, 1, "and cut below it");
    EXPECT_EQ(first.ink(0, 300, 1280, 720, 40), 0) << "no row shows below the view";
    EXPECT_LE(renderStats().uiElements, 2) << "rows out of the view are not drawn";
    for (int f = 1; f < 5; ++f) {
        Image8 later = frame();
        EXPECT_EQ(later.px, first.px) << "frame " << f;
    }
}

// A panel tweened to half size draws its text at half size, scaled about the panel's pivot.
TEST_F(UiFrameTest, ScaledPanelsScaleTheirTextAndShapes) {
    GameObject* panel = nullptr;
    // Each call builds a new scene, so the scale is in place before the text is first drawn.
    auto inkOf = [&](float scale) {
        Image8 img = draw([&](Scene& s, GameObject& cv) {
            panel = &uiElement(s, "panel", cv, {240, 160, 800, 400});
            panel->transform().setLocalScale({scale, scale, 1});
            text(s, *panel, {0, 0, 800, 400}, "Near Miss");
        });
        return inkBox(img);
    };
    Box full = inkOf(1), half = inkOf(0.5f);
    ASSERT_GT(full.width(), 100);
    ASSERT_GT(half.width(), 10);
    EXPECT_NEAR(half.width(), full.width() / 2.0f, 6);
    // The panel's pivot is its top-left corner (240, 160): the text moves halfway toward it.
    EXPECT_NEAR((half.x0 + half.x1) / 2.0f, 240 + ((full.x0 + full.x1) / 2.0f - 240) / 2, 6);
    EXPECT_NEAR((half.y0 + half.y1) / 2.0f, 160 + ((full.y0 + full.y1) / 2.0f - 160) / 2, 6);
    EXPECT_NEAR(half.y1 - half.y0, (full.y1 - full.y0) / 2.0f, 4);
    // A zero scale must leave the frame without ink, so the box keeps its initial x1 of -1.
    Box none = inkOf(0);
    EXPECT_LT(none.x1, 0) << "a panel scaled to nothing shows no text";
}

// An element drawn the same for a few frames is shown from a kept copy: the frames that draw
// it directly, into its copy and from the copy look alike, and a change (a new colour, a new
// text) shows in the very frame it happens.
TEST_F(UiFrameTest, AnUnchangedElementShowsTheSameFromItsKeptCopyAndAChangeShowsAtOnce) {
    Image* face = nullptr;
    Text* label = nullptr;
    Image8 first = draw([&](Scene& s, GameObject& c) {
        boxAt(s, "wall", {0, 0, 5}, {50, 50, 1}, std::make_shared<Material>("grey", Shader::Unlit, Color{0.3f, 0.6f, 0.4f, 1}));
        face = &image(s, "button", c, {100, 100, 200, 200}, Color{0.1f, 0.1f, 0.2f, 0.7f}, ImageShape::Rounded);
        face->cornerRadius = 30;
        face->edgeWidth = 4;
        face->edgeColor = Color{1, 1, 1, 0.6f};
        face->icon = "pause";
        face->iconShadow = true;
        label = &text(s, c, {400, 100, 300, 100}, "SEC 12");
        label->outline = true;
    });
    Image8 again = frame(), kept = frame(), shown = frame();
    EXPECT_EQ(differingPixels(first, again), 0) << "a second frame drawn directly";
    EXPECT_EQ(differingPixels(first, kept), 0) << "the frame that fills the copy";
    EXPECT_EQ(differingPixels(first, shown), 0) << "the frame drawn from the copy";
    EXPECT_GT(first.ink(100, 100, 300, 300, 200), 100) << "the icon and the edge are drawn";

    face->iconColor = Color{1, 0, 0, 1};
    Image8 recoloured = frame();
    expectRgb(recoloured.at(180, 200), {255, 0, 0}, 2, "the new icon colour shows at once");
    for (int i = 0; i < 3; ++i) frame();
    expectRgb(frame().at(180, 200), {255, 0, 0}, 2, "and stays once kept again");

    label->text = "SEC 13";
    Image8 counted = frame();
    EXPECT_GT(differingPixels(shown, counted), 0) << "a changed text is drawn anew";
}

// More text sizes in one frame than the font cache keeps atlases for: every text still shows,
// on the first frame and on later ones (an atlas dropped to make room must not take the glyphs
// already queued from it, nor show them as a blank kept copy).
TEST_F(UiFrameTest, ManyTextSizesInOneFrameAllShow) {
    constexpr int kSizes = 40;
    const auto rectOf = [](int i) { return Rect{float(20 + (i % 10) * 124), float(20 + (i / 10) * 170), 120, 160}; };
    Image8 img = draw([&](Scene& s, GameObject& c) {
        for (int i = 0; i < kSizes; ++i) text(s, c, rectOf(i), "W").fontSize = float(16 + i * 2);
    });
    for (int f = 0; f < 5; ++f) {
        for (int i = 0; i < kSizes; ++i) {
            const Rect r = rectOf(i);
            EXPECT_GT(img.ink(int(r.x), int(r.y), int(r.x + r.w), int(r.y + r.h), 128), 20)
                << "frame " << f << ": the text of size " << 16 + i * 2 << " is drawn";
        }
        img = frame();
    }
}

// More steady elements than the sprite texture holds: it keeps what fits, draws the rest
// directly rather than emptying and refilling itself every frame, and every frame still shows
// exactly what drawing them all directly shows.
TEST_F(UiFrameTest, MoreKeptElementsThanTheSpriteTextureHoldsStillDrawAlike) {
    Image8 first = draw([&](Scene& s, GameObject& c) {
        for (int i = 0; i < 60; ++i) {
            Image& face = image(s, "face", c, {float(20 + (i % 12) * 100), float(20 + (i / 12) * 130), 150, 150},
                                Color{float(i % 12) / 12, float(i / 12) / 5, 0.5f, 0.9f}, ImageShape::Rounded);
            face.cornerRadius = 20;
            face.icon = "pause";
        }
    });
    const int direct = renderStats().drawCalls;
    for (int f = 1; f < 6; ++f) {
        Image8 later = frame();
        if (f == 5) {
            EXPECT_LT(renderStats().drawCalls, direct) << "what fits is shown from kept copies, unrefilled";
        }
        EXPECT_EQ(differingPixels(first, later), 0) << "frame " << f;
    }
}

// A level's HUD at 1280x720 (about 200 000 pixels of buttons) is kept whole: seven 170-pixel
// buttons with icons all show from their kept copies, in one draw, as drawn directly.
TEST_F(UiFrameTest, AHudsWorthOfButtonsIsKeptWhole) {
    Image8 first = draw([&](Scene& s, GameObject& c) {
        for (int i = 0; i < 7; ++i) {
            Image& face = image(s, "face", c, {float(20 + (i % 4) * 300), float(40 + (i / 4) * 300), 170, 170},
                                Color{0.1f, 0.1f, 0.2f, 0.8f}, ImageShape::Rounded);
            face.cornerRadius = 30;
            face.icon = "pause";
        }
    });
    Image8 kept;
    for (int i = 0; i < 4; ++i) kept = frame();
    EXPECT_EQ(renderStats().drawCalls, 1) << "every button from its kept copy";
    EXPECT_EQ(differingPixels(first, kept), 0);
}

// On a tall phone's frame (2400x1080) the UI is half as large again as at 1280x720, and what
// the sprite cache keeps there it keeps here: a button 300 reference units wide (450 pixels)
// is shown from its kept copy, pixel for pixel as drawn directly, in fewer draw calls.
class WideUiFrameTest : public UiFrameTest {
protected:
    WideUiFrameTest() {
        width = 2400;
        height = 1080;
    }
};

TEST_F(WideUiFrameTest, AButtonTooLargeForTheBaseSpriteSizeIsStillKept) {
    Image8 first = draw([&](Scene& s, GameObject& c) {
        Image& face = image(s, "button", c, {100, 100, 300, 88}, Color{0.1f, 0.1f, 0.2f, 0.8f}, ImageShape::Rounded);
        face.cornerRadius = 20;
        face.edgeWidth = 3;
        face.edgeColor = Color{1, 1, 1, 0.6f};
        face.icon = "pause";
    });
    const int direct = renderStats().drawCalls;
    ASSERT_GT(first.ink(150, 150, 600, 280, 200), 100) << "the button is drawn at 1.5 times its size";
    Image8 kept;
    for (int i = 0; i < 4; ++i) kept = frame();
    EXPECT_LT(renderStats().drawCalls, direct) << "shown from its kept copy";
    EXPECT_EQ(differingPixels(first, kept), 0);
}
