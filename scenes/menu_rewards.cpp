// The reward corner: the daily button on the main panel (the small wheel turning, the countdown
// under it), the daily panel with the prizes and the spin button, the wheel shown while a spin
// runs, and the gift panel with its video and social buttons.
#include "game/menu/UIManagerMenu.h"
#include "game/menu/carkgostergesi.h"
#include "scenes/menu_panel_values.h"
#include "scenes/menu_scene.h"
#include "scenes/menu_ui_kit.h"

namespace scenes {
using namespace engine;
using namespace menuui;

namespace {
// Sector faces alternate two warm colours; the all-cars sector stands out in the accent.
Color sectorColour(int sector, bool offer) {
    // Tested before the parity: sector 13 is odd and would otherwise come out red like its
    // neighbours two steps away.
    if (offer) return kAccent;
    // Odd sectors are red and even ones blue. With sixteen sectors the pattern also closes round
    // the disc, where blue 16 meets red 1. In the daily panel's rows of four, the same rule gives
    // columns of one colour.
    return sector % 2 ? Color::fromBytes(196, 52, 64) : Color::fromBytes(38, 72, 148);
}

// A prize label: the money, or a car for the all-cars offer (the same in every language).
void prizeLabel(Scene& scene, GameObject& obj, const mainmenu::WheelPrize& p, float size) {
    // Money is written as plain digits, so 35000 shows as "35000". The size argument matters in
    // this branch alone.
    if (!p.allCarsOffer) {
        label(obj, std::to_string(p.money), size, true);
        return;
    }
    // The car icon is scaled from the object's own height, so the object needs its RectTransform
    // and size before this call. A 54-high cell gives an icon of about 69 by 43, and a 32-high
    // wheel plate one of about 41 by 26.
    const float h = obj.getComponent<RectTransform>()->sizeDelta.y * 0.8f;
    icon(element(scene, obj.name() + "icon", obj, kCentre, {}, {h * 1.6f, h}), "car", kWhite);
}

void buildDailyButton(Scene& scene, UIManagerMenu& menu) {
    // Looked up by name, inactive objects included, since the main panel may be hidden while the
    // scene is built. If it is missing, the corner button is left out and its menu fields are not
    // set here.
    GameObject* panel = scene.findIncludingInactive("girispanel");
    if (!panel) return;
    // Under the main panel, sliding with it.
    GameObject& group = element(scene, "gunlukgirisobject", *panel, kBottomLeft, {44, -24 - 44}, {88, 88});
    Button& b = button(scene, "gunlukgiris", group, kCentre, {}, {88, 88}, "", "", [&menu] { menu.gunlukgiris(); },
                       kAccent);
    // A separate object under the button, so it can turn without carrying the countdown text round
    // with it.
    GameObject& wheel = element(scene, "kucukwheelfortune", b.gameObject(), kCentre, {0, 10}, {52, 52});
    icon(wheel, "wheel", kWhite);
    menu.kucukwheelfortune = &wheel;
    menu.moregametext = &labelAt(scene, "moregametext", b.gameObject(), kBottomCentre, {0, 4}, {86, 22}, "", 14, true);
    // The fade is on the group, so the button, its small wheel and the countdown text go together.
    menu.gunlukgirisanim = &fadePair(group, "gunlukgirisduzu", "gunlukgiristersi", true);
}

void buildDailyPanel(Scene& scene, GameObject& canvas, UIManagerMenu& menu) {
    GameObject& panel = element(scene, "gunlukpanel", canvas, kCentre, {0, -20}, {900, 520});
    panelFace(panel);
    menu.localise(labelAt(scene, "gunlukbaslik", panel, kTopLeft, {28, -22}, {600, 48}, "LUCKY WHEEL", kHeading, true,
                  TextAlign::MiddleLeft), "lucky_wheel");
    button(scene, "gunlukgiristersi", panel, kTopRight, {-24 - 36, -18 - 36}, {72, 72}, "back", "",
           [&menu] { menu.gunlukgiristersi(); });
    // The prizes, as the wheel carries them: four rows of four, sector 1 first.
    for (int k = 1; k <= mainmenu::kWheelSectorCount; ++k) {
        const mainmenu::WheelPrize& p = menu.wheelprizes[size_t(k - 1)];
        const int row = (k - 1) / 4, col = (k - 1) % 4;
        GameObject& cell = element(scene, "odul" + std::to_string(k), panel, kTopLeft,
                                   {28 + 60 + col * 128.0f, -100 - row * 62.0f}, {120, 54});
        panelFace(cell, sectorColour(k, p.allCarsOffer));
        prizeLabel(scene, cell, p, kSmall);
    }
    GameObject& spin = element(scene, "zarbuttonobject", panel, kMidRight, {-28 - 170, 40}, {340, 120});
    menu.gerisayimbutton = &button(scene, "zarbutton", spin, kCentre, {}, {340, 120}, "", "", [&menu] { menu.zarbutton(); },
                                   kAccent);
    menu.gerisayimtextcanvas = &labelAt(scene, "gerisayimtextcanvas", menu.gerisayimbutton->gameObject(), kCentre, {},
                                        {320, 80}, "", 44, true);
    // Always pressable: an early press gets the "not yet" cue. The face shows due or waiting;
    // it starts waiting until the first tick decides.
    menu.zarbuttonface = menu.gerisayimbutton->gameObject().getComponent<Image>();
    menu.zarhazirrenk = kAccent;
    menu.zarbeklerenk = Color::fromBytes(74, 80, 100);
    menu.showSpinDue(false);
    GameObject& cue = element(scene, "zartext", panel, kMidRight, {-28 - 170, -60}, {340, 50});
    menu.localise(label(cue, "NOT YET", kButtonText, true, TextAlign::MiddleCenter, kBad), "not_yet");
    menu.zartextanim = &fadingCue(cue, "zartextduzu", 1.6f);
    menu.localise(labelAt(scene, "gunlukipucu", panel, kBottomRight, {-28, 30}, {840, 40}, "wheel_hint", kSmall, false,
                          TextAlign::MiddleRight, kSecondary),
                  "wheel_hint");
    menu.gunlukpanelanim = &slidePair(panel, "gunlukpanelduzu", "gunlukpaneltersi", {0, -720});
}

// The wheel over everything while it spins: a dark backdrop, the disc with its sixteen plates
// and rim lights, and the pointer at the top.
void buildWheel(Scene& scene, GameObject& canvas, UIManagerMenu& menu) {
    GameObject& overlay = element(scene, "wheelfortune", canvas, kCentre, {}, {4000, 4000});
    panelFace(overlay, Color::fromBytes(8, 10, 18, 200), true).shape = ImageShape::Rect;
    GameObject& rim = element(scene, "wheelrim", overlay, kCentre, {0, -20}, {470, 470});
    panelFace(rim, Color::fromBytes(255, 214, 64)).shape = ImageShape::Circle;
    GameObject& disc = element(scene, "wheelfortuneici", overlay, kCentre, {0, -20}, {440, 440});
    panelFace(disc, Color::fromBytes(28, 32, 50)).shape = ImageShape::Circle;
    menu.wheelfortuneici = &disc;
    auto& drawer = disc.addComponent<mainmenu::carkgostergesi>();
    drawer.disk = &disc.transform();
    for (int k = 1; k <= mainmenu::kWheelSectorCount; ++k) {
        const mainmenu::WheelPrize& p = menu.wheelprizes[size_t(k - 1)];
        GameObject& plate = element(scene, "carkodul" + std::to_string(k), disc, kCentre, {}, {62, 32});
        panelFace(plate, sectorColour(k, p.allCarsOffer)).cornerRadius = 10;
        prizeLabel(scene, plate, p, 14);
        drawer.plates[size_t(k - 1)] = &plate.transform();
        GameObject& light = element(scene, "carkisik" + std::to_string(k), disc, kCentre, {}, {16, 16});
        panelFace(light, kWhite).shape = ImageShape::Circle;
        drawer.lights[size_t(k - 1)] = &light.transform();
    }
    GameObject& hub = element(scene, "wheelhub", disc, kCentre, {}, {110, 110});
    panelFace(hub, kAccent).shape = ImageShape::Circle;
    icon(element(scene, "wheelhubicon", hub, kCentre, {}, {70, 70}), "star", kWhite);
    GameObject& pointer = element(scene, "wheelpointer", overlay, kCentre, {0, 225}, {36, 64});
    panelFace(pointer, kWhite).cornerRadius = 10;
    // Beside the disc once it stops: what it paid, and the count to car 18.
    // Clear of the disc (radius 235) and inside a 5:3 phone's 1200 units of width.
    GameObject& result = element(scene, "wheelsonucpanel", overlay, kCentre, {415, 0}, {330, 200});
    panelFace(result, Color::fromBytes(20, 24, 38, 255));
    GameObject& prize = element(scene, "wheelsonuc", result, kTopCentre, {0, -20}, {300, 100}, {0.5f, 1});
    menu.wheelsonuctext = &label(prize, "", 64, true, TextAlign::MiddleCenter, kMoney);
    result.setActive(false);
    menu.wheelsonucpanel = &result;
    GameObject& progress = element(scene, "wheelilerleme", result, kBottomCentre, {0, 24}, {300, 50}, {0.5f, 0});
    menu.wheelilerleme = &label(progress, "", kButtonText, true);
    progress.setActive(false);
    overlay.setActive(false);
    menu.wheelfortune = &overlay;
    // The money stays in view where the top bar shows it, over the wheel's dark screen.
    GameObject& cash = element(scene, "wheelmoneybox", canvas, kTopRight, {-24, -24}, {300, 72}, {1, 1});
    panelFace(cash);
    icon(element(scene, "wheelmoneyicon", cash, kMidLeft, {40, 0}, {44, 44}), "coin", kMoney);
    menu.wheelmoneytext = &labelAt(scene, "wheelmoneytext", cash, kMidRight, {-20, 0}, {210, 60}, "0", kNumber, true,
                                   TextAlign::MiddleRight, kMoney);
    cash.setActive(false);
    menu.wheelmoneybox = &cash;
}

void buildGiftPanel(Scene& scene, GameObject& canvas, UIManagerMenu& menu) {
    // The gift button already exists by now. The handler is appended, so callbacks already on it
    // keep working, but running this builder twice would make one press call hediyebutton twice.
    if (GameObject* gift = scene.findIncludingInactive("hediyebutton"))
        if (auto* b = gift->getComponent<Button>()) b->onClick.push_back([&menu] { menu.hediyebutton(); });
    GameObject& panel = element(scene, "hediyepaneli", canvas, kCentre, {0, -20}, {760, 420});
    panelFace(panel);
    menu.localise(labelAt(scene, "hediyebaslik", panel, kTopLeft, {28, -22}, {500, 48}, "GIFTS", kHeading, true,
                  TextAlign::MiddleLeft), "gifts");
    button(scene, "hediyebuttontersi", panel, kTopRight, {-24 - 36, -18 - 36}, {72, 72}, "back", "",
           [&menu] { menu.hediyebuttontersi(); });
    // The rewards behind these three belong to the services: each button is named after the
    // handler that pays it.
    auto row = [&](const char* handler, const char* iconName, const char* key, float y) {
        // The handler argument serves as the object's name; no callback is attached. Code that
        // binds the reward can find the button by that name or through the menu's pointer.
        Button& b = button(scene, handler, panel, kTopCentre, {0, y}, {560, 88}, iconName, key, nullptr);
        if (Transform* t = b.gameObject().transform().find(std::string(handler) + "_text"))
            if (auto* text = t->gameObject().getComponent<Text>()) menu.localise(*text, key);
        // Stays disabled until other code enables it, so a press does nothing while no reward is
        // bound.
        b.interactable = false;
        return &b;
    };
    menu.hediyevideobutton = row("videoizle3000", "video", "gift_video", -120);
    menu.facebookbutton = row("facebooklike", "share", "gift_like", -220);
    menu.youtubebutton = row("youtobebutton", "video", "gift_channel", -320);
    menu.hediyepanelianim = &slidePair(panel, "hediyepaneliduzu", "hediyepanelitersi", {0, -720});
}
}  // namespace

void buildMenuRewards(Scene& scene, MenuRefs& refs, GameObject& canvas) {
    UIManagerMenu& menu = *refs.menu;
    // Must come before the builders below: the daily panel and the wheel both read
    // menu.wheelprizes as they create their labels and colours.
    menu.wheelprizes = menuvalues::kWheelPrizes;
    buildDailyButton(scene, menu);
    buildDailyPanel(scene, canvas, menu);
    buildGiftPanel(scene, canvas, menu);
    buildWheel(scene, canvas, menu);
}

}  // namespace scenes
