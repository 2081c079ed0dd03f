// The garage's three sub-menus on the right of the car: the nine paint swatches with their
// locks and prices and the reflection slider, the performance bars with prices and buy
// buttons, and the horn, headlight and engine buttons.
#include <functional>

#include "game/menu/UIManagerMenu.h"
#include "game/garage/menuaracsesleri.h"
#include "game/garage/menudatabase.h"
#include "scenes/menu_scene.h"
#include "scenes/menu_ui_kit.h"

namespace scenes {
using namespace engine;
using namespace menuui;

namespace {
// The sub-menus stand right of centre, clear of the right arrow and of the bottom row.
constexpr Vec2 kSubMenuAt{-152, 10};
constexpr float kSwatch = 100, kGap = 14;

// One colour on offer. Its place in kSwatches fixes both its square in the grid and the index of
// its lock.
struct Swatch {
    const char* handler;
    Color paint;
    int price;  // 0: free
    void (UIManagerMenu::*fn)();
};
// The order counts and is not by price (900 stands before 800): entry i gets lock i - 1. The free
// colour must stay first, since a priced entry at 0 would write to index -1, and a free one
// further down would leave its lock slot unfilled.
const Swatch kSwatches[9] = {
    {"beyazrenk", Color{1, 1, 1, 1}, 0, &UIManagerMenu::beyazrenk},
    {"siyahrenk", Color::fromBytes(71, 71, 71), 200, &UIManagerMenu::siyahrenk},
    {"turuncurenk", Color::fromBytes(212, 118, 0), 300, &UIManagerMenu::turuncurenk},
    {"pemberenk", Color::fromBytes(212, 0, 153), 400, &UIManagerMenu::pemberenk},
    {"kirmizirenk", Color::fromBytes(240, 0, 0), 500, &UIManagerMenu::kirmizirenk},
    {"mavirenk", Color::fromBytes(96, 17, 233), 600, &UIManagerMenu::mavirenk},
    {"turkuazrenk", Color::fromBytes(13, 202, 219), 700, &UIManagerMenu::turkuazrenk},
    {"yesilrenk", Color::fromBytes(24, 234, 104), 900, &UIManagerMenu::yesilrenk},
    {"sarirenk", Color::fromBytes(223, 234, 24), 800, &UIManagerMenu::sarirenk},
};

void buildColours(Scene& scene, GameObject& canvas, UIManagerMenu& menu) {
    // Three swatches, the two gaps between them and a border of 24 on both sides: 300 + 28 + 48 =
    // 376, for width and height alike.
    const float side = 3 * kSwatch + 2 * kGap + 48;
    GameObject& panel = element(scene, "renkler", canvas, kMidRight, kSubMenuAt, {side, side}, {1, 0.5f});
    panelFace(panel);
    for (int i = 0; i < 9; ++i) {
        const Swatch& s = kSwatches[i];
        // Fills the grid row by row, with integer division giving the row. Entry 5, mavirenk, is
        // in column 2, row 1: x = 24 + 50 + 228 = 302, y = -24 - 50 - 114 = -188.
        const Vec2 at{24 + kSwatch / 2 + (i % 3) * (kSwatch + kGap), -24 - kSwatch / 2 - (i / 3) * (kSwatch + kGap)};
        // The handler keeps its own copy of the member pointer but only a reference to the menu,
        // which must outlive the button.
        Button& b = button(scene, s.handler, panel, kTopLeft, at, {kSwatch, kSwatch}, "", "",
                           [&menu, fn = s.fn] { (menu.*fn)(); }, s.paint);
        GameObject& sw = b.gameObject();
        GameObject& tag = element(scene, std::string(s.handler) + "fiyat", sw, kBottomCentre, {0, 4}, {kSwatch - 8, 28},
                                  {0.5f, 0});
        panelFace(tag, Color::fromBytes(20, 24, 38, 200));
        Text& price = label(tag, s.price ? std::to_string(s.price) : "free", kSmall, true, TextAlign::MiddleCenter,
                            s.price ? kMoney : kGood);
        // Only the word is translated; the numbers stay as built.
        if (!s.price) menu.localise(price, "free");
        if (s.price) {
            // The lock overlay of a colour not yet bought for the shown car (order of the flags).
            GameObject& lock = element(scene, std::string(s.handler) + "kilit", sw, kTopRight, {-6, -6}, {34, 34}, {1, 1});
            panelFace(lock, Color::fromBytes(20, 24, 38, 220));
            icon(element(scene, "kilitresim", lock, kCentre, {}, {24, 24}), "lock", kWhite);
            // Eight locks serve nine colours: mavirenk, entry 5, has its lock at 4. The overlay is
            // left active here.
            menu.renkkilitleri[i - 1] = &lock;
        }
    }
    menu.renkanim = &slidePair(panel, "renklerduzu", "renklertersi", {520, 0});

    // The reflection slider sits in the bottom row, right of the garage buttons.
    GameObject& shine = element(scene, "reflective", canvas, kBottomLeft, {484, 24}, {420, 100}, {0, 0});
    panelFace(shine);
    menu.localise(labelAt(scene, "reflectivelabel", shine, kMidLeft, {20, 0}, {126, 40}, "shine", kButtonText, true,
                          TextAlign::MiddleLeft),
                  "shine");
    // The slider draws its own track and knob; its whole 88-unit height takes the finger.
    GameObject& track = element(scene, "hSlider", shine, kMidRight, {-20, 0}, {250, 88}, {1, 0.5f});
    panelFace(track, Color{0, 0, 0, 0}, true);
    auto& slider = track.addComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 1;
    // Set before the handler is added, so building the scene does not call reflectiveslider().
    slider.setValue(0.7f);
    slider.onValueChanged.push_back([&menu](float) { menu.reflectiveslider(); });
    menu.hSlider = &slider;
    // The box's top edge is at 24 + 100 = 124, so a shift of 160 takes it wholly below the
    // canvas's bottom edge.
    menu.reflectiveanim = &slidePair(shine, "reflectiveduzu", "reflectivetersi", {0, -160});
}

// Lays out one row per statistic and hands its parts to stats by index. The names, handlers and
// fns arrays run in parallel, and the same s picks the slots in stats.panels, fiyatlar and
// imageler, so a change of order in one must be made in all.
void buildPerformance(Scene& scene, GameObject& canvas, UIManagerMenu& menu, garage::menudatabase& stats) {
    GameObject& panel = element(scene, "manevra", canvas, kMidRight, kSubMenuAt, {470, 372}, {1, 0.5f});
    panelFace(panel);
    // Each word is both the English caption and the localisation key, so rewording one changes the
    // key too.
    const char* names[3] = {"power", "handling", "brake"};
    const char* handlers[3] = {"powerbutton", "handlingbutton", "brakebutton"};
    void (garage::menudatabase::*fns[3])() = {&garage::menudatabase::powerbutton, &garage::menudatabase::handlingbutton,
                                               &garage::menudatabase::brakebutton};
    for (int s = 0; s < 3; ++s) {
        // Rows are 100 high with 12 between them: their tops are at -24, -136 and -248, and the
        // last ends at -348, leaving 24 of the panel's 372 below it.
        const float y = -24 - s * 112.0f;
        GameObject& row = element(scene, std::string("manevrasatir") + std::to_string(s), panel, kTopLeft, {24, y},
                                  {422, 100}, {0, 1});
        menu.localise(labelAt(scene, "ad", row, kTopLeft, {0, 0}, {250, 32}, names[s], kButtonText, true,
                              TextAlign::MiddleLeft),
                      names[s], 25 + s);
        // One bar per statistic: the car's maximum is the track, the current value its fill; both
        // scale from their left end, so a full 250-unit track means 60. The "bar" holder only places them.
        GameObject& track = element(scene, "bar", row, kTopLeft, {0, -44}, {250, 26}, {0, 1});
        GameObject& maxBar = element(scene, "panel" + std::to_string(s + 1), track, kMidLeft, {}, {250, 26}, {0, 0.5f});
        panelFace(maxBar, Color::fromBytes(255, 255, 255, 60)).cornerRadius = 13;
        // Made after the maximum's bar, so that the fill is drawn over it.
        GameObject& cur = element(scene, "panel" + std::to_string(s + 4), track, kMidLeft, {}, {250, 26}, {0, 0.5f});
        panelFace(cur, kAccent).cornerRadius = 13;
        // Maxima take slots 0 to 2 and current values 3 to 5, while the object names count from 1:
        // for handling, panels[1] is "panel2" and panels[4] is "panel5".
        stats.panels[s] = &maxBar;
        stats.panels[3 + s] = &cur;

        // Coin and number hang under one tag, so hiding the tag hides both.
        GameObject& priceTag = element(scene, "fiyat" + std::to_string(s), row, kTopLeft, {0, -74}, {250, 28}, {0, 1});
        icon(element(scene, "coin", priceTag, kMidLeft, {12, 0}, {24, 24}), "coin", kMoney);
        stats.fiyatlar[s] = &labelAt(scene, "fiyatlar" + std::to_string(s), priceTag, kMidLeft, {30, 0}, {200, 28}, "",
                                     kSmall, true, TextAlign::MiddleLeft, kMoney);
        // imageler holds tag and "max" sign in pairs, then the buy buttons: for handling (s = 1)
        // the tag is at 2, the sign at 3 and the button at 7.
        stats.imageler[2 * s] = &priceTag;
        // Shares the buy button's place: measured from the row's right edge, the sign covers -104
        // to 16 and the button -100 to 0. Neither is hidden here.
        GameObject& maxed = element(scene, "maksimum" + std::to_string(s), row, kMidRight, {-44, -10}, {120, 56}, {0.5f, 0.5f});
        panelFace(maxed, Color::fromBytes(92, 214, 120, 60));
        menu.localise(label(maxed, "max", kButtonText, true, TextAlign::MiddleCenter, kGood), "max");
        stats.imageler[2 * s + 1] = &maxed;
        Button& buy = button(scene, handlers[s], row, kMidRight, {-50, -10}, {100, 88}, "", "+",
                             [&stats, fn = fns[s]] { (stats.*fn)(); }, Color::fromBytes(46, 150, 80));
        stats.imageler[6 + s] = &buy.gameObject();
    }
    // The animator is not kept here; buildMenuSubMenus fetches it from the panel.
    slidePair(panel, "manevraduzu", "manevratersi", {520, 0});
}

void buildHornAndLights(Scene& scene, GameObject& canvas, MenuRefs& refs) {
    UIManagerMenu& menu = *refs.menu;
    // Three tiles of 110 fit across the 396: 24 to 134, 143 to 253 and 262 to 372. The panel and
    // its horn tile both bear the name "korna", so a search by that name must start from the right
    // parent.
    GameObject& panel = element(scene, "korna", canvas, kMidRight, kSubMenuAt, {396, 160}, {1, 0.5f});
    panelFace(panel);
    // Icons over captions: the horn, the headlights and the engine's sound.
    Button& horn = tileButton(scene, "korna", panel, kMidLeft, {24 + 55, 0}, {110, 110}, "horn", "Horn",
                              [&menu] { menu.korna(); });
    localiseCaption(menu, horn.gameObject(), "horn");
    Button& lights = tileButton(scene, "far", panel, kCentre, {}, {110, 110}, "headlight", "Flash",
                                [&menu] { menu.far(); }, kAccent);
    localiseCaption(menu, lights.gameObject(), "flash");
    // The pointer is copied out so that the handler does not hold on to refs. Without engine
    // sounds the button is still built, and a press does nothing.
    garage::menuaracsesleri* sounds = refs.engineSounds;
    // hangiaraba is read at each press, not once when the scene is built.
    Button& engineSound = tileButton(scene, "aracsayisi", panel, kMidRight, {-24 - 55, 0}, {110, 110}, "gas",
                                     "Engine", [sounds] { if (sounds) sounds->aracsayisi(UIManagerMenu::hangiaraba); });
    localiseCaption(menu, engineSound.gameObject(), "engine_sound");
    menu.kornaanim = &slidePair(panel, "kornaduzu", "kornatersi", {520, 0});
}
}  // namespace

// Needs canvas, menu and stats to be set; engineSounds may be null. The three panels right of the
// car share kSubMenuAt and so overlap when slid in together.
void buildMenuSubMenus(Scene& scene, MenuRefs& refs) {
    buildColours(scene, *refs.canvas, *refs.menu);
    buildPerformance(scene, *refs.canvas, *refs.menu, *refs.stats);
    // Must follow buildPerformance, which creates the panel and gives it its animator. The look-up
    // goes by name, so renaming "manevra" there means renaming it here.
    refs.menu->manevraanim = refs.canvas->transform().find("manevra")->gameObject().getComponent<Animator>();
    buildHornAndLights(scene, *refs.canvas, refs);
}

}  // namespace scenes
