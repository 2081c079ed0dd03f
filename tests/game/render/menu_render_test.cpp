// The garage drawn through Mesa: the shown car in its paint in the middle of the view, the
// next button in the accent colour where the layout puts it, and a bought colour on the car.
#include "game/menu/UIManagerMenu.h"
#include "render_fixture.h"

using namespace engine;
using rendertest::accent;
using rendertest::Picture;

namespace {

class MenuRender : public rendertest::RenderFixture {
protected:
    void openGarage() {
        h.prefs().setInt("starttobeginmi", 2);
        h.prefs().setInt("money", 1000);
        h.load(2);
        h.seconds(0.5);
        h.tap("garagebutton");
        h.seconds(0.8);
    }
};

bool red(int r, int g, int b) { return r > 150 && g < 60 && b < 60; }
bool whitish(int r, int g, int b) { return r > 190 && g > 190 && b > 185; }

TEST_F(MenuRender, TheShownCarStandsInTheMiddleAndNextIsInTheAccent) {
    openGarage();
    Picture p = draw("menu_garage_render");
    ASSERT_EQ(p.w, 1280);
    ASSERT_EQ(p.h, 720);
    const Rect middle{440, 230, 400, 300};
    EXPECT_GT(p.count(middle, whitish), 8000) << "car 1's white body in the middle of the view";
    EXPECT_LT(p.count({440, 0, 400, 150}, whitish), 500) << "no car drawn up in the wall";
    const Rect next = rectOf("garagebutton");
    EXPECT_GT(next.x, 640) << "next stands on the right";
    EXPECT_GT(p.count(next, accent), int(0.5 * next.w * next.h));
    EXPECT_EQ(p.count(rectOf("sagClicked"), accent), 0) << "the arrow beside it is a dark panel";
}

TEST_F(MenuRender, ABoughtColourPaintsTheCarOnScreen) {
    openGarage();
    h.tap("renkbutton");
    h.seconds(0.5);
    h.tap("kirmizirenk");
    h.seconds(0.8);
    ASSERT_EQ(h.prefs().getInt("arabarengi"), 5);
    Picture p = draw();
    // The camera has slid aside for the open colour panel: the car stands left of it.
    const Rect panel = rectOf("renkler");
    EXPECT_GT(p.count({200, 230, 420, 300}, red), 8000) << "the red car left of the colour panel";
    EXPECT_GT(panel.x, 620);
}

}  // namespace
