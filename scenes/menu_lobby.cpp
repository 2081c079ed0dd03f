// The wager lobby: its button on the main panel (the steering wheel turning), the panel with the
// stakes, the waiting picture while the opponent is looked for, and the countdown shown over the
// garage once the opponent has come.
#include "game/menu/UIManagerMenu.h"
#include "scenes/menu_panel_values.h"
#include "scenes/menu_scene.h"
#include "scenes/menu_ui_kit.h"

namespace scenes {
using namespace engine;
using namespace menuui;

namespace {
// Takes whole thousands and appends the grouped zeros: 25 gives "25.000". This holds for 1 to 999;
// 1000 would read "1000.000".
std::string stakeText(int thousands) { return std::to_string(thousands) + ".000"; }

// The button is placed by its centre: 104 + 130 puts its left edge at 104, 16 past the daily
// button's end at 88, and -24 - 44 puts its top 24 under the panel.
void buildLobbyButton(Scene& scene, UIManagerMenu& menu) {
    GameObject* panel = scene.findIncludingInactive("girispanel");
    // girispanel must be built before this. Without it only this button is left out; the lobby
    // panel and the countdown are still made.
    if (!panel) return;
    // Under the main panel beside the daily button, sliding with the panel.
    Button& b = button(scene, "multiplayerpaneliac", *panel, kBottomLeft, {104 + 130, -24 - 44}, {260, 88}, "", "",
                       [&menu] { menu.multiplayerpaneliac(); }, Color::fromBytes(46, 150, 80));
    // The wheel is an object of its own, so it can turn without turning the label.
    GameObject& wheel = element(scene, "multiplayerdireksiyon", b.gameObject(), kMidLeft, {40, 0}, {52, 52});
    icon(wheel, "steering", kWhite);
    menu.multiplayerdireksiyon = &wheel;
    menu.localise(labelAt(scene, "multiplayerpaneliacyazi", b.gameObject(), kMidLeft, {72, 0}, {180, 60}, "WAGER RACE", kButtonText, true,
                  TextAlign::MiddleLeft), "wager");
}

void buildWaiting(Scene& scene, GameObject& panel, UIManagerMenu& menu) {
    GameObject& wait = element(scene, "waitingimage", panel, kCentre, {}, {620, 300});
    panelFace(wait, Color::fromBytes(12, 14, 24, 248), true);
    icon(element(scene, "waitingicon", wait, kTopCentre, {0, -70}, {80, 80}), "steering", kAccent);
    menu.waitingtext = &labelAt(scene, "waitingtext", wait, kCentre, {0, -20}, {580, 60}, "", kHeading, true);
    pulse(menu.waitingtext->gameObject(), 1.2f, 0.4f);
    // menu_keys.cpp pairs this button's name with waitingimage, ahead of the lobby's own pair, so
    // Escape during the wait comes here first. Renaming either object breaks that.
    button(scene, "multiplayercarpi", wait, kTopRight, {-16 - 32, -16 - 32}, {64, 64}, "back", "",
           [&menu] { menu.multiplayercarpi(); });
    wait.setActive(false);
    menu.waitingimage = &wait;
}

void buildLobbyPanel(Scene& scene, GameObject& canvas, UIManagerMenu& menu) {
    GameObject& panel = element(scene, "multiplayerpanel", canvas, kCentre, {0, -20}, {900, 520});
    panelFace(panel);
    menu.localise(labelAt(scene, "multiplayerbaslik", panel, kTopLeft, {28, -22}, {600, 48}, "WAGER RACE", kHeading, true,
                  TextAlign::MiddleLeft), "wager_race");
    menu.localise(labelAt(scene, "multiplayeraciklama", panel, kTopLeft, {28, -74}, {760, 40},
                  "STAKE YOUR MONEY, BEAT THE OTHER CAR TO THE FINISH", kSmall, false, TextAlign::MiddleLeft, kSecondary), "wager_hint");
    menu.backbuttonmultiplayer = &button(scene, "multiplayerpanelitersi", panel, kTopRight, {-24 - 36, -18 - 36},
                                         {72, 72}, "back", "", [&menu] {
                                             // Closing the lobby takes both calls, in this order.
                                             // Another way out of the panel should go through this
                                             // button, as Escape does by its name.
                                             menu.multiplayerkontrol();
                                             menu.multiplayerpanelitersi();
                                         });
    for (size_t i = 0; i < menuvalues::kStakes.size(); ++i) {
        const int stake = menuvalues::kStakes[i];
        // i / 3 is a whole-number division that gives the row. Stake 25 (i = 4) is column 1, row
        // 1: x = 163 + 286 = 449, y = -176 - 130 = -306. The steps leave gaps of 16 across and 20
        // down.
        const float x = 28 + 135 + float(i % 3) * 286, y = -176 - float(i / 3) * 130;
        // stake is captured by value because the loop's variable is gone by the time of a click.
        // The handler gets thousands: 25, not 25000.
        Button& b = button(scene, "multiplayerbutton/" + std::to_string(stake), panel, kTopLeft, {x, y}, {270, 110},
                           "coin", stakeText(stake), [&menu, stake] { menu.multiplayerbutton(stake); });
        b.gameObject().getComponent<Image>()->color = Color::fromBytes(38, 44, 66, 255);
    }
    menu.inappbuttonmultiplayer = &button(scene, "inappbutton", panel, kBottomRight, {-28 - 150, 24 + 40}, {300, 80},
                                          "cart", "more_money", [&menu] { menu.inappbutton(); });
    // The button was made with the key as its caption, so if this lookup by name misses, the raw
    // "more_money" stays on its face.
    if (Transform* t = menu.inappbuttonmultiplayer->gameObject().transform().find("inappbutton_text"))
        menu.localise(*t->gameObject().getComponent<Text>(), "more_money");
    buildWaiting(scene, panel, menu);
    menu.multiplayeranim = &slidePair(panel, "multiplayeranimationduzu", "multiplayeranimationtersi", {0, -720});
}

// A child of the canvas, not of the lobby panel, so it stays in place when the panel slides away.
void buildCountdown(Scene& scene, GameObject& canvas, UIManagerMenu& menu) {
    // Beside the back button, clear of the money bar and the garage buttons.
    GameObject& box = element(scene, "countdownmultiplayer", canvas, kTopLeft, {144, -24}, {440, 200}, {0, 1});
    panelFace(box);
    label(box, "20", 80, true, TextAlign::MiddleCenter, kAccent);  // the display's own text: the seconds left
    menu.localise(labelAt(scene, "countdowncaption", box, kTopCentre, {0, -8}, {400, 30}, "OPPONENT FOUND  -  PICK YOUR CAR",
                  kSmall, true, TextAlign::MiddleCenter, kSecondary), "opponent_found");
    // Who the opponent is: the rival's name, car and best time (empty for the standing car).
    menu.rakipbilgitext = &labelAt(scene, "rakipbilgi", box, kBottomCentre, {0, 22}, {420, 30}, "", kSmall, true,
                                   TextAlign::MiddleCenter, kAccent);
    box.setActive(false);
    menu.countdownmultiplayer = &box;
}
}  // namespace

void buildMenuLobby(Scene& scene, MenuRefs& refs, GameObject& canvas) {
    UIManagerMenu& menu = *refs.menu;
    // The menu's list and the stake buttons both come from kStakes, so a stake changed there
    // changes in both.
    menu.multiplayerstakes.assign(menuvalues::kStakes.begin(), menuvalues::kStakes.end());
    buildLobbyButton(scene, menu);
    buildLobbyPanel(scene, canvas, menu);
    buildCountdown(scene, canvas, menu);
    // Only touchtostart is looked up at once. The Escape pairs are given as names, so they can
    // list inappobject and ratepleaseobject, which buildPendingPanels creates after this call.
    buildMenuKeys(scene, refs);
}

}  // namespace scenes
