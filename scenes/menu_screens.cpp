// The screens around the garage: the intro (logo and touch prompt), the top bar with the money
// and the video count, the main panel with the next city's card and the settings button, and
// the next, gift and back buttons.
#include "game/menu/UIManagerMenu.h"
#include "scenes/menu_scene.h"
#include "scenes/menu_ui_kit.h"

namespace scenes {
using namespace engine;
using namespace menuui;

namespace {
void buildIntro(Scene& scene, GameObject& canvas, UIManagerMenu& menu) {
    // The game's logo as the splash shows it, with the tagline under it.
    GameObject& logo = element(scene, "supercarlogo", canvas, kTopCentre, {0, -16}, {900, 220}, {0.5f, 1});
    kit::logo(scene, logo, {0, 24}, 0.75f);
    menu.localise(labelAt(scene, "logosubtitle", logo, kBottomCentre, {0, 4}, {900, 40}, "Highway traffic racer",
                          kButtonText, true, TextAlign::MiddleCenter, kSecondary),
                  "tagline");
    menu.supercarlogo = &logo;

    GameObject& prompt = element(scene, "touchtostart", canvas, kBottomCentre, {0, 90}, {760, 64});
    Text& promptText = label(prompt, "Touch to start", kHeading, true);
    menu.localise(promptText, "click_to_start", 0);
    menu.touchtostarttext = &promptText;  // "Click or touch to start" where there is a mouse
    pulse(prompt, 1.4f, 0.35f);
    menu.touchtostart = &prompt;
}

void buildTopBar(Scene& scene, GameObject& canvas, UIManagerMenu& menu) {
    // The pivot {1, 1} matches the top-right anchor, so the offset -24, -24 is a margin from both
    // screen edges whatever the bar's size. The money box (300) and the video box (164) share the
    // 480 width and leave a gap of 16.
    GameObject& bar = element(scene, "ustimage", canvas, kTopRight, {-24, -24}, {480, 72}, {1, 1});
    GameObject& cash = element(scene, "moneybox", bar, kMidRight, {0, 0}, {300, 72}, {1, 0.5f});
    panelFace(cash);
    icon(element(scene, "moneyicon", cash, kMidLeft, {40, 0}, {44, 44}), "coin", kMoney);
    menu.moneytext = &labelAt(scene, "moneytext", cash, kMidRight, {-20, 0}, {210, 60}, "0", kNumber, true,
                              TextAlign::MiddleRight, kMoney);
    GameObject& videos = element(scene, "videobox", bar, kMidLeft, {0, 0}, {164, 72}, {0, 0.5f});
    panelFace(videos);
    icon(element(scene, "videoicon", videos, kMidLeft, {38, 0}, {40, 40}), "video", kAccent);
    menu.textvideoust = &labelAt(scene, "textvideoust", videos, kMidRight, {-16, 0}, {90, 60}, "0", kNumber, true,
                                 TextAlign::MiddleRight);
    // The bar reaches 96 units down from the top edge (24 margin plus 72 height), so a slide of
    // 140 carries it fully out of view. A taller bar needs a longer slide.
    menu.anim2 = &slidePair(bar, "ustimageduzu", "ustimagetersi", {0, 140});
}

// The card of the city on offer: its number, distance and time, and the cities completed.
void buildMainPanel(Scene& scene, GameObject& canvas, UIManagerMenu& menu) {
    GameObject& panel = element(scene, "girispanel", canvas, kMidLeft, {24, -10}, {420, 280}, {0, 0.5f});
    panelFace(panel);
    menu.localise(labelAt(scene, "girispanelbaslik", panel, kTopLeft, {24, -22}, {264, 40}, "Next city", kButtonText,
                          true, TextAlign::MiddleLeft, kSecondary),
                  "next_city");
    menu.gorevkonum = &labelAt(scene, "gorevkonum", panel, kTopLeft, {24, -62}, {264, 70}, "1", 64, true,
                               TextAlign::MiddleLeft, kAccent);
    auto row = [&](const char* name, const char* key, float y) -> Text& {
        menu.localise(labelAt(scene, std::string(name) + "label", panel, kTopLeft, {24, y}, {214, 36}, key, kSmall,
                              false, TextAlign::MiddleLeft, kSecondary),
                      key);
        return labelAt(scene, name, panel, kTopRight, {-24, y}, {154, 36}, "0", kSmall + 2, true,
                       TextAlign::MiddleRight);
    };
    menu.gorevyol = &row("gorevyol", "distance", -152);
    menu.gorevsure = &row("gorevsure", "time", -192);
    menu.gpskacincisehir = &row("gpskacincisehir", "cities_done", -232);
    button(scene, "settingbuton", panel, kTopRight, {-20 - 44, -20 - 44}, {88, 88}, "settings", "",
           [&menu] { menu.settingbuton(); });
    menu.anim = &slidePair(panel, "girispanelduzu", "girispaneltersi", {-480, 0});
}

void buildCornerButtons(Scene& scene, GameObject& canvas, UIManagerMenu& menu) {
    GameObject& next = element(scene, "nextbutton", canvas, kBottomRight, {-24, 24}, {300, 100}, {1, 0});
    // Its caption says where it leads: the garage from the main panel, the city map from there.
    Button& go = button(scene, "garagebutton", next, kCentre, {}, {300, 100}, "right", "Garage",
                        [&menu] { menu.garagebutton(); }, kAccent);
    localiseCaption(menu, go.gameObject(), "to_garage");
    if (Transform* t = go.gameObject().transform().find("garagebutton_text")) menu.nextbuttontext = t->gameObject().getComponent<Text>();
    menu.nextanim = &slidePair(next, "nextbuttonduzu", "nextbuttontersi", {360, 0});

    // The gift button's handler belongs to the rewards screens (buildMenuRewards binds it).
    GameObject& gift = element(scene, "hediyebuttonobject", canvas, kTopLeft, {24, -24}, {96, 96}, {0, 1});
    button(scene, "hediyebutton", gift, kCentre, {}, {96, 96}, "gift", "", nullptr);
    menu.hediyeanim = &slidePair(gift, "hediyebuttonduzu", "hediyebuttontersi", {-160, 0});

    GameObject& back = element(scene, "backbuttonobject", canvas, kTopLeft, {24, -24}, {96, 96}, {0, 1});
    button(scene, "backbutton", back, kCentre, {}, {96, 96}, "back", "", [&menu] { menu.backbutton(); });
    menu.backbutonanim = &slidePair(back, "backbuttonduzu", "backbuttontersi", {-160, 0});
}
}  // namespace

// Both refs.canvas and refs.menu are dereferenced unchecked and must be set first. Run this before
// buildMenuServices, which looks up "girispanel" by name to hang its button row on.
void buildMenuScreens(Scene& scene, MenuRefs& refs) {
    GameObject& canvas = *refs.canvas;
    UIManagerMenu& menu = *refs.menu;
    buildIntro(scene, canvas, menu);
    buildTopBar(scene, canvas, menu);
    buildMainPanel(scene, canvas, menu);
    buildCornerButtons(scene, canvas, menu);
}

}  // namespace scenes
