// The garage's own controls: the two arrows, the lock picture of a locked car with its four
// unlock indicators (price and cities, videos for car 14, spins for car 18, the video for
// car 2), the three garage buttons, the share button and the two forms of the video offer.
#include "game/menu/UIManagerMenu.h"
#include "game/garage/clicksolsag.h"
#include "scenes/menu_scene.h"
#include "scenes/menu_ui_kit.h"

namespace scenes {
using namespace engine;
using namespace menuui;

namespace {
// Each arrow is a holder with the button inside. The holder carries the anchor and the slide, so
// the button keeps its place within it while the arrow moves in or out.
void buildArrows(Scene& scene, GameObject& canvas, MenuRefs& refs) {
    // The click handlers capture the component itself, not refs: MenuRefs is a local of
    // buildMenuScene and is gone by the first click.
    garage::clicksolsag& carousel = *refs.carousel;
    GameObject& left = element(scene, "solbutonobject", canvas, kMidLeft, {24, 0}, {104, 104}, {0, 0.5f});
    refs.menu->solbuton = &button(scene, "solClicked", left, kCentre, {}, {104, 104}, "left", "",
                                  [&carousel] { carousel.solClicked(); });
    // The left arrow spans 24 to 128 from the edge, so a shift of -170 leaves it 42 units outside.
    // The right arrow mirrors this with pivot 1 and +170.
    refs.menu->solbutonsaga = &slidePair(left, "solbutonsagaduzu", "solbutonsagatersi", {-170, 0});
    GameObject& right = element(scene, "sagbutonobject", canvas, kMidRight, {-24, 0}, {104, 104}, {1, 0.5f});
    refs.menu->sagbuton = &button(scene, "sagClicked", right, kCentre, {}, {104, 104}, "right", "",
                                  [&carousel] { carousel.sagClicked(); });
    refs.menu->sagbutonsola = &slidePair(right, "sagbutonsoladuzu", "sagbutonsolatersi", {170, 0});
}

// One indicator row on the lock card: an icon, a big figure and a caption.
GameObject& indicator(Scene& scene, UIManagerMenu& menu, GameObject& card, const char* name, const char* iconName,
                      Color tint, const char* key, Text*& figure) {
    // Starts at 112 because the lock badge ends at 20 + 80 = 100. Rows built here share this spot,
    // so they are alternatives, not a list.
    GameObject& o = element(scene, name, card, kMidLeft, {112, 0}, {340, 124}, {0, 0.5f});
    icon(element(scene, std::string(name) + "icon", o, kMidLeft, {28, 14}, {52, 52}), iconName, tint);
    // figure refers to the caller's pointer, so this fills a field of the menu, such as
    // videoimagetext. The text stays empty until the menu writes to it.
    figure = &labelAt(scene, std::string(name) + "text", o, kMidLeft, {70, 14}, {270, 52}, "", 40, true,
                      TextAlign::MiddleLeft, tint);
    menu.localise(labelAt(scene, std::string(name) + "caption", o, kMidLeft, {4, -38}, {336, 30}, key, kSmall, false,
                          TextAlign::MiddleLeft, kSecondary),
                  key);
    return o;
}

// The card holds four alternatives right of the badge, each kept in the menu as a whole object.
// Changing how a car is unlocked means switching these objects on and off, not rebuilding the
// card.
void buildLockCard(Scene& scene, GameObject& canvas, UIManagerMenu& menu) {
    GameObject& card = element(scene, "kilitresmi", canvas, kBottomCentre, {0, 24}, {640, 150}, {0.5f, 0});
    card.setTag("kilitresmi");
    panelFace(card, Color::fromBytes(20, 24, 38, 236));
    GameObject& badge = element(scene, "kilitikon", card, kMidLeft, {20, 0}, {80, 80}, {0, 0.5f});
    panelFace(badge, Color::fromBytes(240, 84, 84, 60));
    icon(element(scene, "kilitikonresim", badge, kCentre, {}, {52, 52}), "lock", kBad);

    // Bought with money: the price, the cities needed, and the buy button.
    GameObject& gold = element(scene, "goldimagebuy", card, kMidLeft, {112, 0}, {508, 124}, {0, 0.5f});
    icon(element(scene, "goldicon", gold, kMidLeft, {24, 22}, {44, 44}), "coin", kMoney);
    // This field holds the object, not its Text, so whoever writes the price has to fetch the
    // component from it. kilitgpssayi below is the Text itself.
    menu.aracfiyatlaritextobject = &element(scene, "aracfiyatlaritext", gold, kMidLeft, {56, 22}, {250, 52}, {0, 0.5f});
    label(*menu.aracfiyatlaritextobject, "", 40, true, TextAlign::MiddleLeft, kMoney);
    icon(element(scene, "gpsicon", gold, kMidLeft, {24, -30}, {36, 36}), "trophy", kSecondary);
    menu.kilitgpssayi = &labelAt(scene, "kilitgpssayi", gold, kMidLeft, {50, -30}, {60, 36}, "", kButtonText, true,
                                 TextAlign::MiddleLeft);
    menu.localise(labelAt(scene, "kilitgpsyazi", gold, kMidLeft, {96, -30}, {220, 36}, "cities_needed", kSmall, false,
                          TextAlign::MiddleLeft, kSecondary),
                  "cities_needed");
    Button& buy = button(scene, "buybutton", gold, kMidRight, {-98, 0}, {180, 96}, "cart", "Buy",
                         [&menu] { menu.buybutton(); }, Color::fromBytes(46, 150, 80));
    // The caption is found by the child name buybutton_text. If that name changes, the lookup
    // misses without an error and the English "Buy" stays.
    localiseCaption(menu, buy.gameObject(), "buy", 18);
    menu.goldimagebuy = &gold;

    menu.videoimagebuy =
        &indicator(scene, menu, card, "videoimagebuy", "video", kAccent, "watch_100_videos", menu.videoimagetext);
    menu.sonarabawheelfortune = &indicator(scene, menu, card, "sonarabawheelfortune", "wheel", kAccent,
                                           "spin_10_times", menu.sonarabawheeltext);

    // Car 2 for one rewarded video (the handler belongs to the menu videos).
    GameObject& video = element(scene, "arabaikivideobutton", card, kMidLeft, {112, 0}, {508, 124}, {0, 0.5f});
    Button& watch = button(scene, "arabavideosuizle", video, kCentre, {}, {380, 96}, "video", "Watch a video",
                           [&menu] { menu.arabavideosuizle(); }, kAccent);
    localiseCaption(menu, watch.gameObject(), "watch_a_video", 19);
    menu.arabaikivideobutton = &video;
    // Needs all three pointers set above. The price block stays active as the card's default, so
    // showing one of these means hiding goldimagebuy, or they overlap.
    for (GameObject* o : {menu.videoimagebuy, menu.sonarabawheelfortune, menu.arabaikivideobutton}) o->setActive(false);
}

void buildGarageButtons(Scene& scene, GameObject& canvas, UIManagerMenu& menu) {
    GameObject& row = element(scene, "garagebuttons", canvas, kBottomLeft, {24, 24}, {444, 100}, {0, 0});
    // x is the tile's centre: 70, 222 and 374 at width 140 give 0-140, 152-292 and 304-444, which
    // fills the row's 444 with gaps of 12. A fourth tile needs a wider row.
    menu.boyabutton = &tileButton(scene, "renkbutton", row, kMidLeft, {70, 0}, {140, 100}, "paint", "Paint",
                                  [&menu] { menu.renkbutton(); });
    localiseCaption(menu, menu.boyabutton->gameObject(), "paint", 22);
    Button& tune = tileButton(scene, "motorbutton", row, kMidLeft, {222, 0}, {140, 100}, "wrench", "Tune",
                              [&menu] { menu.motorbutton(); });
    localiseCaption(menu, tune.gameObject(), "tune");
    Button& lights = tileButton(scene, "farbutton", row, kMidLeft, {374, 0}, {140, 100}, "headlight", "Lights",
                                [&menu] { menu.farbutton(); });
    localiseCaption(menu, lights.gameObject(), "lights");
    // Animates the row, so the three tiles leave together. Its top is at 24 + 100 = 124, so -160
    // takes it 36 below the screen.
    menu.coloranim = &slidePair(row, "colorbuttonduzu", "colorbuttontersi", {0, -160});

    // Share (its handler belongs to sharing: buildMenuShare binds it) and the video offers, in
    // the top-left row beside the back button, so the right side stays free for the sub-menus.
    GameObject& share = element(scene, "sharebuttonobject", canvas, kTopLeft, {136, -24}, {96, 96}, {0, 1});
    button(scene, "sharebutton", share, kCentre, {}, {96, 96}, "share", "", nullptr);
    menu.sharebuttonanim = &slidePair(share, "sharebuttonduzu", "sharebuttontersi", {0, 160});
    GameObject& offer = element(scene, "menuvideobutton", canvas, kTopLeft, {248, -24}, {96, 96}, {0, 1});
    button(scene, "menuvideobuttonface", offer, kCentre, {}, {96, 96}, "video", "",
           [&menu] { menu.garageVideoButton(); });
    offer.setActive(false);
    menu.menuvideobutton = &offer;
    // Same place and size as menuvideobutton, so only one of the two should be active at a time;
    // both start hidden.
    GameObject& real = element(scene, "menuvideobuttongercek", canvas, kTopLeft, {248, -24}, {96, 96}, {0, 1});
    button(scene, "videoizle", real, kCentre, {}, {96, 96}, "video", "", nullptr, kAccent);
    real.setActive(false);
    menu.menuvideobuttongercek = &real;
}
}  // namespace

// refs.menu, refs.carousel and refs.canvas are dereferenced unchecked, so this must come after
// buildMenuScene has set them.
void buildMenuGaragePanel(Scene& scene, MenuRefs& refs) {
    buildArrows(scene, *refs.canvas, refs);
    buildLockCard(scene, *refs.canvas, *refs.menu);
    buildGarageButtons(scene, *refs.canvas, *refs.menu);
}

}  // namespace scenes
