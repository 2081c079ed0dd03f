// Pointer routing: button down/up/click through real touches, presses that move off, covered,
// hidden and non-interactable elements, bubbling, isPointerOverElement, sliders and scroll views.
#include "ui_fixture.h"

using namespace uitest;

namespace {

using T = InputEvent::Type;

// Element offsets are measured from the canvas centre with y up, while touches use 1280 by 720
// reference coordinates with y down. The centre is touch (640, 360), so a is at (340, 360), b at
// (940, 360), covered and its cover at (640, 160), and labelled at (640, 560).
class PointerTest : public UiTest {
protected:
    Counts a, b, cover;
    void SetUp() override {
        build([this](Scene& s) {
            GameObject& root = canvas(s, "canvas");
            button(s, "a", root, {-300, 0}, {120, 120}, &a);
            button(s, "b", root, {300, 0}, {120, 120}, &b);
            // "covered" sits under a non-interactable button of the same size.
            button(s, "covered", root, {0, 200}, {120, 120}, nullptr);
            // Created after covered, so it draws on top. It still catches touches while not
            // interactable.
            button(s, "cover", root, {0, 200}, {120, 120}, &cover).interactable = false;
            GameObject& withLabel = button(s, "labelled", root, {0, -200}, {200, 80}, nullptr).gameObject();
            GameObject& label = s.create("label", &withLabel.transform());
            label.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {180, 60});
            // The label has to be a raycast target to take the touch itself. Otherwise the tap
            // would land straight on the button's image and nothing would bubble.
            label.addComponent<Text>().raycastTarget = true;
            button(s, "hidden", root, {300, 200}, {120, 120}, nullptr).gameObject().setActive(false);
        });
        frame();
    }
    // The name must belong to an existing object that has a Button, since neither lookup is
    // checked. Inactive objects are found too.
    Button& btn(const char* n) { return *obj(n).getComponent<Button>(); }
};

TEST_F(PointerTest, TouchOnButtonGivesDownThenUpAndClick) {
    touch(T::TouchDown, 1, {340, 360});
    frame();
    EXPECT_EQ(a.down, 1);
    EXPECT_TRUE(btn("a").pressed());
    frame(3);
    EXPECT_EQ(a.up, 0) << "held across frames";
    // Released 5 units across and 2 down from the press, still well inside the 120-unit square, so
    // it counts as a click.
    touch(T::TouchUp, 1, {345, 362});
    frame();
    EXPECT_EQ(a.up, 1);
    EXPECT_EQ(a.click, 1);
    EXPECT_FALSE(btn("a").pressed());
    // The counters only ever go up, so a zero sum means each one is zero.
    EXPECT_EQ(b.down + b.up + b.click, 0);
}

TEST_F(PointerTest, UpAfterMovingOffReleasesThePressedButtonWithoutClick) {
    touch(T::TouchDown, 1, {340, 360});
    frame();
    touch(T::TouchMove, 1, {940, 360});  // over b now
    frame();
    touch(T::TouchUp, 1, {940, 360});
    frame();
    EXPECT_EQ(a.down, 1);
    // The release goes to the button where the press began, not to the one under the finger.
    EXPECT_EQ(a.up, 1);
    EXPECT_EQ(a.click, 0);
    EXPECT_EQ(b.down + b.up + b.click, 0);
}

TEST_F(PointerTest, CoveredAndNotInteractableButtonsStayDeaf) {
    bool coveredFired = false;
    btn("covered").onDown.push_back([&] { coveredFired = true; });
    named(T::Tap, "covered");  // lands on the cover, like a real finger would
    frame(2);
    EXPECT_FALSE(coveredFired);
    EXPECT_EQ(cover.down + cover.up + cover.click, 0);
    // The same tap now clicks the cover, which shows that the flag alone kept it silent before.
    // The covered button stays blocked either way.
    btn("cover").interactable = true;
    named(T::Tap, "covered");
    frame(2);
    EXPECT_EQ(cover.click, 1);
    EXPECT_FALSE(coveredFired);
}

TEST_F(PointerTest, TouchOnChildTextBubblesToTheButton) {
    int clicks = 0;
    btn("labelled").onClick.push_back([&] { clicks++; });
    named(T::Tap, "label");
    frame(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, HiddenElementHasNoCentreAndATapOnItIsIgnored) {
    EXPECT_FALSE(ui().elementCenter("hidden").has_value());
    EXPECT_FALSE(ui().elementCenter("nosuchthing").has_value());
    named(T::Tap, "hidden");
    frame();
    // A tap whose target has no centre starts no touch at all, rather than one at some default
    // position.
    EXPECT_TRUE(input().touches().empty());
    frame();
    ASSERT_TRUE(ui().elementCenter("a").has_value());
    EXPECT_NEAR(ui().elementCenter("a")->x, 340, 1e-3f);
}

TEST_F(PointerTest, PointerOverElementFollowsTheDownPosition) {
    touch(T::TouchDown, 1, {340, 360});  // on a
    // The labelled button spans y 520 to 600, so both 690 here and 650 in the later move are empty
    // canvas.
    touch(T::TouchDown, 2, {640, 690});  // empty
    frame();
    EXPECT_TRUE(ui().isPointerOverElement(1));
    EXPECT_FALSE(ui().isPointerOverElement(2));
    touch(T::TouchMove, 1, {640, 650});
    frame();
    EXPECT_TRUE(ui().isPointerOverElement(1)) << "answers for where the touch began";
    touch(T::TouchUp, 1, {640, 650});
    touch(T::TouchUp, 2, {640, 690});
    frame(2);
    EXPECT_FALSE(ui().isPointerOverElement(1));
}

TEST_F(PointerTest, HidingAHeldButtonLetsGoOnce) {
    touch(T::TouchDown, 1, {340, 360});
    frame();
    obj("a").setActive(false);
    // Checked before another frame runs, so deactivating the object must deliver the up at once.
    // The real release below must not add a second.
    EXPECT_EQ(a.up, 1);
    touch(T::TouchUp, 1, {340, 360});
    frame();
    EXPECT_EQ(a.up, 1);
    EXPECT_EQ(a.click, 0);
}

TEST_F(UiTest, SliderFollowsTheFingerWithinItsRange) {
    std::vector<float> seen;
    build([&](Scene& s) {
        GameObject& root = canvas(s, "canvas");
        GameObject& g = element(s, "volume", root, {0, 0}, {400, 40});
        Slider& sl = g.addComponent<Slider>();
        sl.maxValue = 10;
        sl.onValueChanged.push_back([&](float v) { seen.push_back(v); });
    });
    frame();
    // The slider spans x 440 to 840, so (540 - 440) / 400 = 0.25, which is 2.5 of 10.
    touch(InputEvent::Type::TouchDown, 1, {540, 360});  // a quarter along
    frame();
    touch(InputEvent::Type::TouchMove, 1, {2000, 360});  // past the end
    frame();
    touch(InputEvent::Type::TouchUp, 1, {2000, 360});
    frame();
    // One value for the press and one for the move. The release at the same spot changes nothing,
    // so it reports nothing.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 2.5f, 1e-4f);
    EXPECT_EQ(seen[1], 10.0f);
}

TEST_F(UiTest, DragOverAButtonScrollsTheViewAndCancelsTheClick) {
    Counts item;
    build([&](Scene& s) {
        GameObject& root = canvas(s, "canvas");
        GameObject& view = element(s, "view", root, {0, 0}, {300, 200});
        ScrollView& sv = view.addComponent<ScrollView>();
        // Pivot and anchor are both top centre, so the content starts level with the view's top at
        // touch y 260 and the item's centre lies at 310. It has no image of its own.
        GameObject& content = element(s, "content", view, {0, 0}, {300, 1000}, {0.5f, 1}, false);
        sv.content = &content.transform();
        sv.contentSize = {300, 1000};
        button(s, "item", content, {0, 450}, {280, 80}, &item);  // 50 below the top
    });
    frame();
    float home = obj("content").transform().localPosition().y;
    touch(InputEvent::Type::TouchDown, 1, {640, 310});
    frame();
    EXPECT_EQ(item.down, 1);
    // Ten moves of 10 units, one per frame. The finger leaves the view above y 260, yet the drag
    // goes on and the full 100 units count.
    for (float y = 300; y >= 210; y -= 10) {  // finger goes up 100 units
        touch(InputEvent::Type::TouchMove, 1, {640, y});
        frame();
    }
    touch(InputEvent::Type::TouchUp, 1, {640, 210});
    frame();
    ScrollView* sv = obj("view").getComponent<ScrollView>();
    EXPECT_NEAR(sv->offset.y, 100, 1e-3f);
    EXPECT_NEAR(obj("content").transform().localPosition().y, home + 100, 1e-3f);
    // The button gets its up although the scroll took over the press, so it isn't left held.
    EXPECT_EQ(item.up, 1);
    EXPECT_EQ(item.click, 0);
    // The furthest offset is 1000 - 200 = 800, so 100 + 5000 stops there.
    sv->scrollBy({0, 5000});
    EXPECT_NEAR(sv->offset.y, 800, 1e-3f) << "clamped to content minus view";
}

}  // namespace

namespace {

TEST_F(PointerTest, ACanvasBuiltWhileTheSceneRunsDrawsOnTopAndTakesTouches) {
    Scene& s = *eng.scene();
    Counts late;
    // Order 50 beats the fixture canvas's default 0, so this button takes the touch at a's
    // position.
    GameObject& top = canvas(s, "late", 50);
    button(s, "lateButton", top, {-300, 0}, {120, 120}, &late);  // over button a
    frame();
    auto order = ui().drawOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back()->name(), "lateButton");
    touch(T::TouchDown, 1, {340, 360});
    frame();
    touch(T::TouchUp, 1, {340, 360});
    frame();
    EXPECT_EQ(late.click, 1);
    EXPECT_EQ(a.down, 0);
    s.destroy(top);
    frame(2);
    for (GameObject* g : ui().drawOrder()) EXPECT_NE(g->name(), "lateButton");
}

}  // namespace
