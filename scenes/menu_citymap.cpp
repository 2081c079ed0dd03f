// The city map: a scrolling row with one button per level of the tables (its number, a star when
// done, the distance and time of the city on offer, a lock when not open yet) and the start
// button that drives the city on offer.
#include "game/menu/UIManagerMenu.h"
#include "game/menu/sehirbutonu.h"
#include "scenes/level_tables.h"
#include "scenes/menu_scene.h"
#include "scenes/menu_ui_kit.h"

namespace scenes {
using namespace engine;
using namespace menuui;

namespace {
constexpr Vec2 kCitySize{180, 250};
constexpr float kCityGap = 16;
constexpr float kRowHeight = 272;  // the cards and a margin, between the heading and the start button

mainmenu::sehirbutonu& cityButton(Scene& scene, GameObject& content, UIManagerMenu& menu, int city) {
    const float x = kCityGap + (city - 1) * (kCitySize.x + kCityGap) + kCitySize.x / 2;
    Button& b = button(scene, "citybuttons/" + std::to_string(city), content, kMidLeft, {x, 0}, kCitySize, "", "",
                       [&menu, city] { menu.citybuttons(city); });
    GameObject& o = b.gameObject();
    auto& c = o.addComponent<mainmenu::sehirbutonu>();
    c.sehir = city;
    c.yuz = o.getComponent<Image>();
    menu.localise(labelAt(scene, "citycaption", o, kTopCentre, {0, -14}, {160, 30}, "City", kSmall, true,
                          TextAlign::MiddleCenter, kSecondary),
                  "city");
    c.numara = &labelAt(scene, "citynumber", o, kCentre, {0, 18}, {160, 80}, std::to_string(city), 64, true);
    c.bilgi = &labelAt(scene, "cityinfo", o, kBottomCentre, {0, 20}, {170, 34}, "", kSmall, true);
    c.tik = &element(scene, "citydone", o, kBottomCentre, {0, 36}, {44, 44});
    icon(*c.tik, "star", kMoney);
    c.kilit = &element(scene, "citylock", o, kBottomCentre, {0, 36}, {44, 44});
    icon(*c.kilit, "lock", kBad);
    return c;
}
}  // namespace

void buildMenuCityMap(Scene& scene, MenuRefs& refs, GameObject& map) {
    UIManagerMenu& menu = *refs.menu;
    panelFace(map);
    menu.localise(labelAt(scene, "haritabaslik", map, kTopLeft, {28, -22}, {600, 44}, "City map", kHeading, true,
                          TextAlign::MiddleLeft),
                  "city_map");

    GameObject& view = element(scene, "haritascroll", map, kCentre, {0, 16}, {1052, kRowHeight});
    panelFace(view, Color::fromBytes(0, 0, 0, 60), true);
    auto& scroll = view.addComponent<ScrollView>();
    scroll.horizontal = true;
    scroll.vertical = false;
    const int cities = int(levelSeconds().size());
    const float width = kCityGap + cities * (kCitySize.x + kCityGap);
    GameObject& content = element(scene, "haritaicerik", view, kMidLeft, {0, 0}, {width, kRowHeight}, {0, 0.5f});
    scroll.content = &content.transform();
    scroll.contentSize = {width, kRowHeight};
    menu.haritascroll = &scroll;
    for (int c = 1; c <= cities; ++c) menu.sehirbutonlari.push_back(&cityButton(scene, content, menu, c));

    menu.localise(labelAt(scene, "haritaipucu", map, kBottomLeft, {28, 40}, {560, 40}, "Drag to scroll", kSmall, false,
                          TextAlign::MiddleLeft, kSecondary),
                  "map_hint");
    Button& start = button(scene, "startbutton", map, kBottomRight, {-24 - 150, 24 + 44}, {300, 88}, "car", "DRIVE",
                           [&menu] { menu.startbutton(); }, kAccent);
    menu.localise(*start.gameObject().transform().find("startbutton_text")->gameObject().getComponent<Text>(), "drive");

    // The map returns through the menu's back button: it moves above the map's backdrop, which
    // would otherwise cover it (later siblings draw and take touches above earlier ones).
    if (GameObject* back = scene.findIncludingInactive("backbuttonobject")) {
        Transform* parent = back->transform().parent();
        back->transform().setParent(nullptr);
        back->transform().setParent(parent);
    }
}

}  // namespace scenes
