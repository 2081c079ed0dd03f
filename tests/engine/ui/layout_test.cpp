// Canvas scaling and anchored layout on several screens, and hit-testing order.
#include "ui_fixture.h"

using namespace uitest;

namespace {

struct ScreenCase {
    int w, h;
    float scale;  // geometric mean of w/1280 and h/720, lowered to keep 1232 x 640 logical units
};

// UiTest already derives from testing::Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class LayoutTest : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

void expectRect(Rect r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.w, w, 0.01f);
    EXPECT_NEAR(r.h, h, 0.01f);
}

TEST_P(LayoutTest, EdgesStayOnTheirEdgesAtEveryScreenSize) {
    const ScreenCase c = GetParam();
    // Screen holds its size statically, outside the engine object, so UiTest's TearDown puts 1280
    // x 720 back for the tests that use fixed coordinates.
    Screen::setSize(c.w, c.h);
    Scene& s = build([](Scene& s) {
        GameObject& root = canvas(s, "canvas");
        element(s, "corner", root, {-20, 20}, {100, 80}, {1, 0});       // bottom right
        element(s, "topleft", root, {10, -10}, {50, 50}, {0, 1});       // top left
        element(s, "middle", root, {0, 0}, {200, 100});
        // Once the anchors below are spread to the parent's corners, this size is a difference
        // from the parent's: on a 1280 x 720 canvas the panel is 1280 - 48 = 1232 by 672, centred,
        // which leaves 24 on each side.
        GameObject& panel = element(s, "panel", root, {0, 0}, {-48, -48});
        auto* rt = panel.getComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};  // stretched with a 24 unit margin all round
        // The builders' element: right-middle anchor, a pivot of its own, and one filling the panel.
        makeElement(root, "rightmiddle", {1, 0.5f}, {-10, 30}, {60, 40}, {1, 0});
        makeStretchedElement(panel, "panelfill");
    });
    Canvas* cv = s.find("canvas")->getComponent<Canvas>();
    float k = cv->scaleFactor();
    EXPECT_NEAR(k, c.scale, 1e-4f);
    // The logical size times the scale must give back the real screen, also where the aspect ratio
    // is not 16:9.
    EXPECT_NEAR(cv->logicalSize().x * k, c.w, 0.01f);
    EXPECT_NEAR(cv->logicalSize().y * k, c.h, 0.01f);

    auto screen = [&](const char* n) { return s.find(n)->getComponent<RectTransform>()->screenRect(); };
    // Offsets count upwards but screen rects count down from the top. The corner's bottom edge is
    // 20 units above the screen's and its top 20 + 80 = 100 above, hence c.h - 100 * k. On 800 x
    // 480, with k = 0.6455, it starts at about (722.5, 415.5).
    expectRect(screen("corner"), c.w - 120 * k, c.h - 100 * k, 100 * k, 80 * k);
    expectRect(screen("topleft"), 10 * k, 10 * k, 50 * k, 50 * k);
    expectRect(screen("middle"), c.w / 2.0f - 100 * k, c.h / 2.0f - 50 * k, 200 * k, 100 * k);
    expectRect(screen("panel"), 24 * k, 24 * k, c.w - 48 * k, c.h - 48 * k);
    // The pivot is the element's bottom right corner, 10 units in from the right edge and 30 above
    // the middle, so the rect starts 10 + 60 = 70 units from the right and 30 + 40 = 70 above the
    // middle.
    expectRect(screen("rightmiddle"), c.w - 70 * k, c.h / 2.0f - 70 * k, 60 * k, 40 * k);
    expectRect(screen("panelfill"), 24 * k, 24 * k, c.w - 48 * k, c.h - 48 * k);
    EXPECT_EQ(s.find("panelfill")->transform().parent(), &s.find("panel")->transform());
    EXPECT_EQ(s.find("rightmiddle")->layer, kUiLayer);
}

// The cases cover both sides of the scale rule. 800 x 480 and 2400 x 1080 keep the geometric mean,
// the latter narrowly: 1.677 against a height limit of 1080 / 640 = 1.6875. 720 x 1280 has a mean
// of 1 but is held to 720 / 1232 = 0.584 by its width, and 2560 x 1080 has a mean of 1.732 but is
// held to 1.6875 by its height.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(ScreenCase{1280, 720, 1.0f}, ScreenCase{800, 480, 0.645497f},
                                           ScreenCase{720, 1280, 720 / 1232.0f}, ScreenCase{2560, 1080, 1080 / 640.0f},
                                           ScreenCase{2400, 1080, 1.677051f}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

TEST_F(UiTest, ParentScaleAndAlphaReachChildren) {
    Scene& s = build([](Scene& s) {
        GameObject& root = canvas(s, "canvas");
        GameObject& parent = element(s, "parent", root, {0, 0}, {200, 200});
        parent.transform().setLocalScale({2, 2, 1});
        parent.getComponent<RectTransform>()->alpha = 0.5f;
        GameObject& child = element(s, "child", parent, {0, 0}, {50, 50}, {1, 1});
        child.getComponent<RectTransform>()->alpha = 0.4f;
    });
    // Before scaling the child spans x 690 to 740 and y 260 to 310; doubling its distances from
    // (640, 360) gives 740 to 840 and 160 to 260. Alphas multiply down the tree: 0.5 * 0.4 = 0.2.
    auto* child = s.find("child")->getComponent<RectTransform>();
    // Top-right 50x50 of the parent, doubled about the parent's centre (640, 360).
    expectRect(child->rect(), 740, 160, 100, 100);
    EXPECT_NEAR(child->effectiveAlpha(), 0.2f, 1e-6f);
}

TEST_F(UiTest, HitTestTakesTheTopmostVisibleTarget) {
    Scene& s = build([](Scene& s) {
        GameObject& high = canvas(s, "high", 5);  // created first, sorted above
        element(s, "overlay", high, {300, 0}, {100, 100});
        GameObject& low = canvas(s, "low", 0);
        element(s, "under", low, {300, 0}, {100, 100});
        GameObject& first = element(s, "first", low, {0, 0}, {200, 200});
        element(s, "firstChild", first, {0, 0}, {100, 100});
        element(s, "second", low, {0, 0}, {60, 60});
    });
    // Three elements of the low canvas overlap at this point. The steps below take away the
    // topmost each time, so each hit shows what lay beneath it.
    Vec2 centre{640, 360};
    EXPECT_EQ(ui().hitTest({940, 360}), s.find("overlay"));
    EXPECT_EQ(ui().hitTest(centre), s.find("second")) << "a later sibling is above an earlier one's child";
    obj("second").setActive(false);
    EXPECT_EQ(ui().hitTest(centre), s.find("firstChild"));
    // The image stays active and only stops being a target, so the hit falls through to its
    // parent.
    obj("firstChild").getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(ui().hitTest(centre), s.find("first"));
    obj("first").getComponent<RectTransform>()->alpha = 0;
    EXPECT_EQ(ui().hitTest(centre), nullptr) << "a faded-out group takes no touches";
    EXPECT_EQ(ui().hitTest({20, 20}), nullptr);

    std::vector<GameObject*> order = ui().drawOrder();
    auto pos = [&](const char* n) { return std::find(order.begin(), order.end(), s.find(n)) - order.begin(); };
    EXPECT_LT(pos("under"), pos("overlay"));
    // The order runs from back to front, a parent before its child. The parent is still listed
    // although its alpha is now 0; fading stops touches without removing it from the list.
    EXPECT_LT(pos("first"), pos("firstChild"));
    // The inactive object is looked up with the call that includes inactive ones, so the count is
    // for its real pointer and not for a null.
    EXPECT_EQ(std::count(order.begin(), order.end(), s.findIncludingInactive("second")), 0);
}

TEST_F(UiTest, ScrollViewClipsHitsOutsideItsRect) {
    Scene& s = build([](Scene& s) {
        GameObject& root = canvas(s, "canvas");
        GameObject& view = element(s, "view", root, {0, 0}, {300, 200});
        view.addComponent<ScrollView>();
        element(s, "inside", view, {0, 0}, {100, 50});
        // The view covers y 260 to 460 on screen. An offset of -200 moves this element down to a
        // centre of y 560, wholly outside the view though still its child.
        element(s, "outside", view, {0, -200}, {100, 50});
    });
    EXPECT_EQ(ui().hitTest({640, 360}), s.find("inside"));
    EXPECT_EQ(ui().hitTest({640, 560}), nullptr);
    EXPECT_TRUE(uiClipRect(*s.find("outside")).has_value());
    // A scroll view clips its descendants but not itself, so with no other scroll view above it
    // the view has no clip rect.
    EXPECT_FALSE(uiClipRect(*s.find("view")).has_value());
}

}  // namespace
