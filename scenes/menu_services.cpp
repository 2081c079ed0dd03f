// The menu's shop, share, rating and games-service parts: the purchase panel's product tiles,
// the share sub-panel, the rate prompt's contents, the games badge with the player's name and
// picture, and the row of service buttons over the main panel (leaderboard, shop, rating,
// more games). Buttons already placed by the garage (share, the video offer) get their
// handlers here.
#include "game/menu/UIManagerMenu.h"
#include "game/services/PixelImage.h"
#include "scenes/menu_scene.h"
#include "scenes/menu_ui_kit.h"

namespace scenes {
using namespace engine;
using namespace menuui;

namespace {
constexpr Color kShareFace = Color::fromBytes(52, 58, 80);

struct Tile {
    const char* handler;
    const char* caption;  // as built (English); key localises it, when set
    const char* key;
    const char* iconName;
    int priceIndex;  // of UIManagerMenu::inappfiyatlari
    void (UIManagerMenu::*fn)();
};
constexpr Tile kTiles[6] = {
    {"inapp2", "50.000", nullptr, "coin", 0, &UIManagerMenu::inapp2},
    {"inapp3", "100.000", nullptr, "coin", 1, &UIManagerMenu::inapp3},
    {"inapp4", "500.000", nullptr, "coin", 2, &UIManagerMenu::inapp4},
    {"inapp5", "1.000.000", nullptr, "coin", 3, &UIManagerMenu::inapp5},
    {"inappallcars", "All cars", "shop_allcars", "car", 4, &UIManagerMenu::inappallcars},
    {"noadsbutton", "No ads", "no_ads", "video", 5, &UIManagerMenu::noadsbutton},
};

// Adds a handler to a button the garage placed without one.
void bind(Scene& scene, const char* name, std::function<void()> fn) {
    // The search includes inactive objects because a panel may be hidden while the menu is built.
    // A missing object or one without a Button is skipped silently, so a renamed button simply
    // loses its handler. The handler is appended to those already there, so binding twice makes
    // one press call it twice.
    GameObject* o = scene.findIncludingInactive(name);
    if (Button* b = o ? o->getComponent<Button>() : nullptr) b->onClick.push_back(std::move(fn));
}
}  // namespace

void buildMenuPurchasePanel(Scene& scene, MenuRefs& refs, GameObject& panel) {
    UIManagerMenu& menu = *refs.menu;
    button(scene, "inapp1", panel, kTopLeft, {24 + 44, -24 - 44}, {88, 88}, "cart", "", [&menu] { menu.inapp1(); },
           kAccent);
    menu.localise(labelAt(scene, "inapptitle", panel, kTopLeft, {128, -24}, {300, 88}, "Shop", kHeading, true,
                          TextAlign::MiddleLeft),
                  "shop");
    // Why the shop opened by itself ("Not enough money"), beside the title; hidden when the
    // player opened it.
    Text& reason = labelAt(scene, "inappsebep", panel, kTopLeft, {330, -24}, {440, 88}, "", kButtonText, true,
                           TextAlign::MiddleRight, kBad);
    reason.gameObject().setActive(false);
    menu.inappsebep = &reason;

    const Vec2 tile{268, 130};
    for (int i = 0; i < 6; ++i) {
        const Tile& t = kTiles[i];
        const float x = 24 + tile.x / 2 + float(i % 3) * (tile.x + 24);
        const float y = -124 - tile.y / 2 - float(i / 3) * (tile.y + 24);
        auto fn = t.fn;
        Button& b = button(scene, t.handler, panel, kTopLeft, {x, y}, tile, t.iconName, t.caption,
                           [&menu, fn] { (menu.*fn)(); }, Color::fromBytes(38, 44, 66));
        menu.inappfiyatlari[size_t(t.priceIndex)] =
            &labelAt(scene, std::string(t.handler) + "fiyat", b.gameObject(), kBottomRight, {-14, 8}, {150, 34}, "...",
                     kSmall, true, TextAlign::MiddleRight, kMoney);
        if (t.key) localiseCaption(menu, b.gameObject(), t.key);  // the money packs show numbers
        if (i == 4) menu.inappallcarsbutton = &b;
        if (i == 5) menu.noadsbuttonobject = &b;
    }
    if (menu.inappvideobutton) {
        GameObject& video = menu.inappvideobutton->gameObject();
        icon(element(scene, "inappvideobutton_icon", video, kMidLeft, {44, 0}, {48, 48}), "video", kWhite);
        menu.localise(label(element(scene, "inappvideobutton_text", video, kMidLeft, {80, 0}, {252, 88}, {0, 0.5f}),
                            "Watch a video", 20, true, TextAlign::MiddleLeft),
                      "watch_a_video");
        menu.inappvideobutton->onClick.push_back([&menu] { menu.inappremoveads(); });
    }
}

void buildMenuShare(Scene& scene, MenuRefs& refs, GameObject& canvas) {
    UIManagerMenu& menu = *refs.menu;
    bind(scene, "sharebutton", [&menu] { menu.sharebutton(); });
    GameObject& column = element(scene, "sharebutton2object", canvas, kMidRight, {-24, 0}, {300, 336}, {1, 0.5f});
    panelFace(column);
    menu.localise(labelAt(scene, "sharetitle", column, kTopLeft, {24, -16}, {252, 40}, "Share", kButtonText, true,
                          TextAlign::MiddleLeft, kSecondary),
                  "share");
    struct Target { const char* handler; const char* caption; void (UIManagerMenu::*fn)(); };
    const Target targets[3] = {{"sharebuttonfacebook", "FACEBOOK", &UIManagerMenu::sharebuttonfacebook},
                               {"sharebuttonwhatsapp", "WHATSAPP", &UIManagerMenu::sharebuttonwhatsapp},
                               {"sharebutton2", "More...", &UIManagerMenu::sharebutton2}};
    for (int i = 0; i < 3; ++i) {
        auto fn = targets[i].fn;
        Button& b = button(scene, targets[i].handler, column, kTopCentre, {0, -72 - 44 - float(i) * 88}, {252, 80},
                           "share", targets[i].caption, [&menu, fn] { (menu.*fn)(); }, kShareFace);
        if (i == 2) localiseCaption(menu, b.gameObject(), "share_more");  // the two apps keep their names
    }
    menu.sharebutton2anim = &slidePair(column, "sharebutton2duzu", "sharebutton2tersi", {360, 0});
}

void buildMenuServices(Scene& scene, MenuRefs& refs) {
    UIManagerMenu& menu = *refs.menu;
    GameObject& canvas = *refs.canvas;
    bind(scene, "videoizle", [&menu] { menu.videoizle(); });
    // The gift panel's rows.
    bind(scene, "videoizle3000", [&menu] { menu.videoizle3000(); });
    bind(scene, "facebooklike", [&menu] { menu.facebooklike(); });
    bind(scene, "youtobebutton", [&menu] { menu.youtobebutton(); });

    // The games badge: hidden until a sign-in succeeds. It belongs to the main panel, beside the
    // wager button under the city card, so it is seen only with that panel: never over the intro's
    // "Touch to start", the settings, the wheel or the shop, which all slide the panel away or cover it.
    GameObject* mainPanel = scene.findIncludingInactive("girispanel");
    GameObject& badge = element(scene, "iconplaygamesobject", mainPanel ? *mainPanel : canvas, kBottomLeft,
                                {380 + 200, -24 - 44}, {400, 88});
    panelFace(badge);
    GameObject& frame = element(scene, "avatarframe", badge, kMidLeft, {10, 0}, {68, 68}, {0, 0.5f});
    panelFace(frame, Color::fromBytes(38, 44, 66));
    GameObject& avatar = element(scene, "m_userAvatar", frame, kCentre, {}, {60, 60});
    avatar.layer = 5;
    menu.m_userAvatar = &avatar.addComponent<PixelImage>();
    menu.localise(labelAt(scene, "playgameslabel", badge, kTopLeft, {100, -12}, {280, 30}, "Signed in as", kSmall,
                          false, TextAlign::MiddleLeft, kSecondary),
                  "signed_in_as");
    menu.nameplaygames = &labelAt(scene, "nameplaygames", badge, kBottomLeft, {100, 12}, {280, 44}, "", kButtonText,
                                  true, TextAlign::MiddleLeft);
    badge.setActive(false);
    menu.iconplaygamesobject = &badge;

    // Service buttons over the main panel, sliding with it (the gift button keeps the corner).
    GameObject* panel = scene.findIncludingInactive("girispanel");
    // Each with its icon over a short caption, so none is a riddle on a small phone.
    GameObject& row = element(scene, "servicebuttons", panel ? *panel : canvas, kTopLeft, {112, 12}, {530, 96}, {0, 0});
    // The captions are built at the English text's size; the localised ones shrink from there.
    struct Service { const char* handler; const char* iconName; const char* caption, *key; void (UIManagerMenu::*fn)(); };
    const Service services[4] = {{"leaderbordgoster", "trophy", "Records", "leaderboard", &UIManagerMenu::leaderbordgoster},
                                 {"inappbutton", "cart", "Shop", "shop", &UIManagerMenu::inappbutton},
                                 {"ratebutton", "star", "Rate", "rate", &UIManagerMenu::ratebutton},
                                 {"moregamesbutton", "car", "Games", "more_games", &UIManagerMenu::moregamesbutton}};
    for (int i = 0; i < 4; ++i) {
        auto fn = services[i].fn;
        Button& b = tileButton(scene, services[i].handler, row, kMidLeft, {64 + float(i) * 134, 0}, {128, 96},
                               services[i].iconName, services[i].caption, [&menu, fn] { (menu.*fn)(); });
        localiseCaption(menu, b.gameObject(), services[i].key);
    }

    // A refusal the shop cannot mend ("Finish city 4 first"), shown over everything for a moment,
    // 24 below the top row of buttons (which ends 120 down).
    GameObject& notice = element(scene, "uyarimesaji", canvas, kTopCentre, {0, -144}, {760, 72}, {0.5f, 1});
    panelFace(notice, Color::fromBytes(20, 24, 38, 240));
    menu.uyarimesaji = &label(notice, "", kButtonText, true, TextAlign::MiddleCenter, kBad);
    menu.uyarimesajianim = &fadingCue(notice, "uyariduzu", 2.5f);

    // The rate prompt's contents.
    if (GameObject* rate = scene.findIncludingInactive("ratepleasepanel")) {
        menu.localise(labelAt(scene, "ratepleasetitle", *rate, kTopCentre, {0, -28}, {560, 48}, "Enjoying the ride?",
                              kHeading, true),
                      "rate_title");
        menu.localise(labelAt(scene, "ratepleasetext", *rate, kTopCentre, {0, -84}, {560, 60},
                              "Rate the game and get 30.000", kButtonText, false, TextAlign::MiddleCenter, kSecondary),
                      "rate_text");
        Button& ok = button(scene, "ratepleaseokey", *rate, kBottomRight, {-24 - 140, 24 + 44}, {280, 88}, "star",
                            "Rate", [&menu] { menu.ratepleaseokey(); }, kAccent);
        localiseCaption(menu, ok.gameObject(), "rate");
        Button& later = button(scene, "ratepleasekapat", *rate, kBottomLeft, {24 + 140, 24 + 44}, {280, 88}, "",
                               "Later", [&menu] { menu.ratepleasekapat(); });
        localiseCaption(menu, later.gameObject(), "later");
    }
}

}  // namespace scenes
