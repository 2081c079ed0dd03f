// The screens of a run's end, laid out in the 1280x720 reference space, and their wiring to
// velocitytest:
//   layer 1 "gameovercanvas"  the game-over screen: a dimmed backdrop and a centre panel (the two
//                             background entries), rows revealed one by one (score, distance,
//                             near misses, high speed, oncoming lane, money), the wager result
//                             (two car rows with their purses), under the rows the line that says
//                             which city a finish opened, and the buttons under the panel (main
//                             menu, four times the money, restart); a tap anywhere else skips the
//                             money's count-up ("sayimatla");
//   layer 2 "crashcanvas"     the crash overlay: a red tint and broken glass, under layer 1;
//   layer 3 "pausecanvas"     the pause menu: continue, restart, main menu;
//   "rewardedgui"             the continue offer: a video for 60 s more, or no thanks.
// Every text a player reads is localised (kit::localise) and fits its box in every language.
// Every button is named after the handler it calls. Rows, buttons and the offer start hidden
// and come in by their show states ("...duzu"): a slide from the left with a fade, 0.3 s.
// Entries of velocitytest::animasyonlar set here: 4 to 16 (0 to 3 are the HUD's).
#include <string>

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/run/velocitytest.h"
#include "platform/config/config.h"
#include "scenes/level_looks.h"
#include "scenes/level_scene.h"
#include "game/menu/menuodagi.h"
#include "scenes/screen_kit.h"

namespace scenes {
using namespace engine;

namespace {

using kit::kAccent, kit::kEdge, kit::kPanel, kit::kSecondary, kit::kWhite;
constexpr Color kDim = Color::fromBytes(8, 10, 18, 150);
constexpr Color kMoney = Color::fromBytes(255, 214, 64);
constexpr Color kGood = Color::fromBytes(92, 214, 120);
constexpr Color kBad = Color::fromBytes(240, 84, 84);
constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr float kSkipAlpha = 0.3f;  // the skip area's own alpha: still hit, below the keys' focus

// Sorting orders: the crash overlay under the game-over screen, the pause menu and the continue
// offer above everything of the run.
constexpr int kCrashOrder = 10, kGameOverOrder = 20, kPauseOrder = 30, kOfferOrder = 40;

// The game-over panel: rows of kRowHeight from kFirstRowY down, buttons under the panel. Panel and
// buttons fit between the top 60 units, where the advertising banner stands over the run, and the
// bottom edge, down to a canvas 640 units high (a 2400x1080 phone).
constexpr Vec2 kPanelSize{760, 440};
constexpr float kPanelY = 20;  // the panel's centre above the screen's
constexpr float kRowWidth = 680, kRowHeight = 48, kFirstRowY = 110;
constexpr float kNextCityY = -199;  // the finish's line, under the money row

GameObject& canvasLayer(Scene& scene, const char* name, int order, bool shown) {
    GameObject& obj = makeCanvas(scene, name, order);
    obj.setActive(shown);
    return obj;
}

// A UI element anchored at `anchor` of its parent, its centre `offset` from there.
GameObject& place(Scene& scene, const std::string& name, GameObject& parent, Vec2 offset, Vec2 size,
                  Vec2 anchor = kMiddle) {
    return kit::element(scene, name, parent, anchor, offset, size);
}

GameObject& fill(Scene&, const char* name, GameObject& parent, Color color) {
    GameObject& obj = makeStretchedElement(parent, name);
    auto& img = obj.addComponent<Image>();
    img.color = color;
    img.raycastTarget = true;  // nothing under a full-screen layer takes touches
    return obj;
}

Image& panelFace(GameObject& obj, Color color = kPanel, float radius = 16) {
    auto& img = obj.addComponent<Image>();
    img.shape = ImageShape::Rounded;
    img.color = color;
    img.cornerRadius = radius;
    img.raycastTarget = false;
    return img;
}

void iconOn(Scene& scene, GameObject& parent, const char* name, const char* icon, Color color, Vec2 offset,
            float size, Vec2 anchor = kMiddle) {
    auto& img = place(scene, name, parent, offset, {size, size}, anchor).addComponent<Image>();
    img.shape = ImageShape::Icon;
    img.icon = icon;
    img.color = color;
    img.iconColor = color;
    img.raycastTarget = false;
}

Text& label(Scene& scene, GameObject& parent, const std::string& name, const std::string& initial, Vec2 offset,
            Vec2 size, float fontSize, bool bold, TextAlign align, Color color = kWhite, Vec2 anchor = kMiddle) {
    return kit::label(place(scene, name, parent, offset, size, anchor), initial, fontSize, bold, color, align);
}

// A label showing the localised text of `key`.
Text& localLabel(Scene& scene, GameObject& parent, const std::string& name, const std::string& key, Vec2 offset,
                 Vec2 size, float fontSize, bool bold, TextAlign align, Color color = kWhite, Vec2 anchor = kMiddle) {
    return kit::localise(label(scene, parent, name, "", offset, size, fontSize, bold, align, color, anchor), key);
}

// A show state: slides in from `dx` to the element's place while fading up, and shows the
// element as it starts. Runs on unscaled time where the layer is seen at time scale 0.
Animator& showState(GameObject& obj, const std::string& state, Vec3 from, float duration = 0.3f,
                    bool unscaled = false) {
    auto& a = obj.addComponent<Animator>();
    AnimState s;
    s.duration = duration;
    Vec3 home = obj.transform().localPosition();
    s.positionFrom = home + from;
    s.positionTo = home;
    s.alphaFrom = 0;
    s.alphaTo = 1;
    s.ease = AnimState::Ease::OutCubic;
    s.unscaledTime = unscaled;
    s.activeAtEnd = true;
    a.states[state] = s;
    obj.getComponent<RectTransform>()->alpha = 0;
    obj.setActive(false);
    return a;
}

// A button named after its handler: a rounded face, an icon and the localised caption of `key`.
GameObject& button(Scene& scene, GameObject& parent, const char* handler, const char* icon, const std::string& key,
                   Vec2 offset, Vec2 size, Color face, Color ink) {
    GameObject& b = place(scene, handler, parent, offset, size);
    auto& img = b.addComponent<Image>();
    img.shape = ImageShape::Rounded;
    img.color = face;
    img.cornerRadius = 16;
    b.addComponent<Button>();
    const float iconSize = size.y * 0.46f;
    iconOn(scene, b, (std::string(handler) + "icon").c_str(), icon, ink, {24 + iconSize / 2, 0}, iconSize, {0, 0.5f});
    localLabel(scene, b, std::string(handler) + "yazi", key, {iconSize / 2 + 12, 0}, {size.x - iconSize - 60, size.y}, 24,
               true, TextAlign::MiddleCenter, ink);
    return b;
}

// One result row: a label on the left, a value in the middle and the money it earned on the
// right, each text named gameovertextsN where the run writes it.
GameObject& resultRow(Scene& scene, GameObject& panel, const char* name, int index, const char* captionKey,
                      int valueText, const char* unitKey, int moneyText) {
    GameObject& row = place(scene, name, panel, {0, kFirstRowY - kRowHeight * float(index)}, {kRowWidth, kRowHeight - 8});
    panelFace(row, Color::fromBytes(255, 255, 255, 14), 12);
    localLabel(scene, row, std::string(name) + "yazi", captionKey, {154, 0}, {260, 40}, 24, false, TextAlign::MiddleLeft,
               kSecondary, {0, 0.5f});
    if (valueText >= 0) {
        label(scene, row, "gameovertexts" + std::to_string(valueText), "", {40, 0}, {150, 40}, 28, true,
              TextAlign::MiddleRight);
        if (*unitKey)
            localLabel(scene, row, std::string(name) + "birim", unitKey, {158, 0}, {70, 30}, 18, false,
                       TextAlign::MiddleLeft, kSecondary);
    }
    if (moneyText >= 0) {
        iconOn(scene, row, (std::string(name) + "coin").c_str(), "coin", kMoney, {-150, 0}, 26, {1, 0.5f});
        label(scene, row, "gameovertexts" + std::to_string(moneyText), "", {-70, 0}, {120, 40}, 28, true,
              TextAlign::MiddleRight, kMoney, {1, 0.5f});
    }
    return row;
}

void resultRows(Scene& scene, GameObject& panel, std::vector<Animator*>& entries) {
    const Vec3 slide{-60, 0, 0};
    GameObject& score = resultRow(scene, panel, "gameoverscore", 0, "result_score", 8, "", -1);
    entries[4] = &showState(score, "gameoverscoreduzu", slide);
    entries[5] = &showState(resultRow(scene, panel, "gameoverdistance", 1, "result_distance", 0, "unit_km", 1),
                            "gameoverdistanceduzu", slide);
    entries[6] = &showState(resultRow(scene, panel, "gameovernearmiss", 2, "result_near_misses", 2, "", 3),
                            "gameovernearmissduzu", slide);
    entries[7] = &showState(resultRow(scene, panel, "gameoveroverspeed", 3, "result_high_speed", 4, "unit_sec", 5),
                            "gameoveroverspeedduzu", slide);
    GameObject& opposite = resultRow(scene, panel, "gameoveropposite", 4, "result_oncoming", -1, "", -1);
    iconOn(scene, opposite, "gameoveroppositestar", "star", kAccent, {-40, 0}, 30, {1, 0.5f});
    entries[8] = &showState(opposite, "gameoveroppositeduzu", slide);

    GameObject& money = place(scene, "gameovermoney", panel, {0, kFirstRowY - kRowHeight * 5 - 12}, {kRowWidth, 72});
    panelFace(money, Color::fromBytes(255, 214, 64, 28), 14);
    localLabel(scene, money, "gameovermoneyyazi", "result_money", {154, 0}, {260, 44}, 28, true, TextAlign::MiddleLeft,
               kMoney, {0, 0.5f});
    iconOn(scene, money, "gameovermoneycoin", "coin", kMoney, {-230, 0}, 40, {1, 0.5f});
    label(scene, money, "gameovertexts9", "0", {-110, 0}, {190, 56}, 40, true, TextAlign::MiddleRight, kMoney,
          {1, 0.5f});
    entries[11] = &showState(money, "gameovermoneyduzu", Vec3{0, -20, 0});

    // After a finish: which city is open now and where to choose it. The run writes the line
    // (with the city's number) and shows it when its count ends.
    GameObject& next = place(scene, "nexticon", panel, {0, kNextCityY}, {kRowWidth, 32});
    kit::label(next, "", 22, true, kGood, TextAlign::MiddleCenter);
    next.setActive(false);
}

// The wager result: the outcome over two car rows with their purses (the player's first).
void wagerRows(Scene& scene, GameObject& panel, std::vector<Animator*>& entries) {
    label(scene, panel, "gameovertexts10", "", {0, kFirstRowY - 90}, {kRowWidth, 56}, 36, true,
          TextAlign::MiddleCenter, kAccent);
    const struct { const char* name; const char* captionKey; const char* purse; Color car; } rows[2] = {
        {"multiplayerarac1", "wager_you", "multiaraba1text", kAccent},
        {"multiplayerarac2", "wager_rival", "multiaraba2text", kBad},
    };
    for (int i = 0; i < 2; ++i) {
        GameObject& row = place(scene, rows[i].name, panel, {0, kFirstRowY - 180 - 90 * float(i)}, {kRowWidth, 72});
        panelFace(row, Color::fromBytes(255, 255, 255, 14), 12);
        iconOn(scene, row, (std::string(rows[i].name) + "car").c_str(), "car", rows[i].car, {50, 0}, 48, {0, 0.5f});
        localLabel(scene, row, std::string(rows[i].name) + "yazi", rows[i].captionKey, {190, 0}, {180, 40}, 28, true,
                   TextAlign::MiddleLeft, kWhite, {0, 0.5f});
        // The car's time over the 5 km (the rival's, or that it left), between name and purse.
        label(scene, row, std::string(rows[i].name) + "sure", "", {365, 0}, {150, 40}, 26, false,
              TextAlign::MiddleCenter, kSecondary, {0, 0.5f});
        iconOn(scene, row, (std::string(rows[i].name) + "coin").c_str(), "coin", kMoney, {-220, 0}, 30, {1, 0.5f});
        label(scene, row, rows[i].purse, "", {-100, 0}, {170, 48}, 32, true, TextAlign::MiddleRight, kMoney, {1, 0.5f});
        entries[size_t(15 + i)] = &showState(row, "multiplayeraracduzu", Vec3{i == 0 ? -60.0f : 60.0f, 0, 0});
    }
}

void gameOverButtons(Scene& scene, GameObject& layer, std::vector<Animator*>& entries) {
    const float y = kPanelY - kPanelSize.y / 2 - 60;
    GameObject& menu = button(scene, layer, "mainmenu", "home", "btn_main_menu", {-370, y}, {300, 88}, kPanel, kWhite);
    entries[9] = &showState(menu, "gameovermainmenuduzu", Vec3{0, -30, 0});
    GameObject& restart = button(scene, layer, "restartbutton", "restart", "btn_restart", {370, y}, {300, 88}, kPanel, kWhite);
    entries[10] = &showState(restart, "gameoverrestartduzu", Vec3{0, -30, 0});
    // Four times the money: shown (not animated) by the run when a video is ready.
    GameObject& four = button(scene, layer, "ikikatkazan", "video", "btn_four_times", {0, y}, {380, 88}, kAccent,
                              Color::fromBytes(30, 22, 4));
    four.setActive(false);
}

void buildGameOverLayer(Scene& scene, std::vector<Animator*>& entries) {
    GameObject& layer = canvasLayer(scene, "gameovercanvas", kGameOverOrder, false);
    GameObject& dim = fill(scene, "gameoverbackground", layer, kDim);
    entries[12] = &showState(dim, "gameoverbackgroundduzu", Vec3{0, 0, 0}, 0.35f);
    // A tap anywhere but on a button skips the money's count-up to its end. It lies over the
    // backdrop and under the panel and buttons; see-through (and faint enough that the keys'
    // focus passes it by: the keys skip with the buttons they reach).
    GameObject& skip = makeStretchedElement(layer, "sayimatla");
    skip.addComponent<Image>().color = Color{0, 0, 0, 0};
    skip.addComponent<Button>();
    skip.getComponent<RectTransform>()->alpha = kSkipAlpha;
    GameObject& panel = place(scene, "gameoverpanel", layer, {0, kPanelY}, kPanelSize);
    panelFace(panel);
    GameObject& edge = place(scene, "gameoverpaneledge", panel, {0, kPanelSize.y / 2 - 70}, {kPanelSize.x - 48, 2});
    panelFace(edge, kEdge, 1);
    // The headline says how the run ended; the run writes it as the screen comes in.
    localLabel(scene, panel, "gameoverbaslik", "run_results", {0, kPanelSize.y / 2 - 38}, {kRowWidth, 48}, 36, true,
               TextAlign::MiddleCenter);
    entries[13] = &showState(panel, "gameoverbackgroundduzu", Vec3{0, 40, 0}, 0.35f);
    resultRows(scene, panel, entries);
    wagerRows(scene, panel, entries);
    gameOverButtons(scene, layer, entries);
}

void buildCrashLayer(Scene& scene, std::vector<Animator*>& entries) {
    GameObject& layer = canvasLayer(scene, "crashcanvas", kCrashOrder, false);
    fill(scene, "crashtint", layer, Color::fromBytes(120, 10, 10, 60)).getComponent<Image>()->raycastTarget = false;
    GameObject& glass = fill(scene, "kirikcam", layer, Color{1, 1, 1, 0.85f});
    auto* img = glass.getComponent<Image>();
    img->shape = ImageShape::Icon;
    img->icon = "crack";
    img->iconColor = Color{1, 1, 1, 0.85f};
    img->raycastTarget = false;
    auto& a = glass.addComponent<Animator>();
    AnimState s;
    s.duration = 0.25f;
    s.scaleFrom = Vec3{1.12f, 1.12f, 1};
    s.scaleTo = Vec3{1, 1, 1};
    s.alphaFrom = 0;
    s.alphaTo = 1;
    s.activeAtEnd = true;
    a.states["gameoverkirikcamduzu"] = s;
    glass.getComponent<RectTransform>()->alpha = 0;
    entries[14] = &a;
}

// A dimmed full-screen layer with a centre panel and its heading.
GameObject& modalPanel(Scene& scene, GameObject& layer, const char* name, Vec2 size, const char* headingKey) {
    fill(scene, (std::string(name) + "dim").c_str(), layer, kDim);
    GameObject& panel = place(scene, name, layer, {0, 0}, size);
    panelFace(panel);
    localLabel(scene, panel, std::string(name) + "baslik", headingKey, {0, size.y / 2 - 44}, {size.x - 48, 48}, 36, true,
               TextAlign::MiddleCenter);
    return panel;
}

void buildPauseLayer(Scene& scene) {
    GameObject& layer = canvasLayer(scene, "pausecanvas", kPauseOrder, false);
    GameObject& panel = modalPanel(scene, layer, "pausepanel", {520, 440}, "pause_title");
    button(scene, panel, "pausecontiune", "play", "btn_resume", {0, 70}, {400, 88}, kAccent, Color::fromBytes(30, 22, 4));
    button(scene, panel, "pauserestart", "restart", "btn_restart", {0, -36}, {400, 88}, Color::fromBytes(255, 255, 255, 24),
           kWhite);
    button(scene, panel, "pausemainmenu", "home", "btn_main_menu", {0, -142}, {400, 88}, Color::fromBytes(255, 255, 255, 24),
           kWhite);
    // The pause menu is seen at time scale 0: its entrance runs on unscaled time.
    showState(panel, "pauseduzu", Vec3{0, 30, 0}, 0.25f, true).defaultState = "pauseduzu";
    panel.setActive(true);
}

void buildContinueOffer(Scene& scene) {
    GameObject& layer = canvasLayer(scene, "rewardedgui", kOfferOrder, false);
    GameObject& panel = modalPanel(scene, layer, "rewardedpanel", {620, 400}, "offer_title");
    iconOn(scene, panel, "rewardedpanelicon", "video", kAccent, {-200, 50}, 72);
    localLabel(scene, panel, "rewardedpanelyazi", "offer_text", {50, 50}, {400, 80}, 24, false, TextAlign::MiddleLeft,
               kSecondary);
    // The offer's answer reads as what it does: drive on, with a minute more.
    button(scene, panel, "videoiconartionbutton", "video", "offer_continue", {0, -60}, {440, 88}, kAccent,
           Color::fromBytes(30, 22, 4));
    button(scene, panel, "nothanksbutton", "back", "btn_no_thanks", {0, -158}, {440, 72}, Color::fromBytes(255, 255, 255, 20),
           kSecondary);
}

// The rival has left: a mark over the rival's marker on the progress bar (hidden).
void buildRivalLeftSign(Scene& scene) {
    GameObject* rival = scene.findIncludingInactive("arabaimage2");
    if (!rival) return;
    GameObject& sign = place(scene, "multiplayercarpiui", *rival, {0, -26}, {120, 22});
    panelFace(sign, kBad, 11);
    localLabel(scene, sign, "multiplayercarpiuiyazi", "wager_rival_left", {0, 0}, {112, 20}, 18, true,
               TextAlign::MiddleCenter);
    sign.setActive(false);
}

template <class T>
T* named(Scene& scene, const std::string& name) {
    GameObject* obj = scene.findIncludingInactive(name);
    return obj ? obj->getComponent<T>() : nullptr;
}

void onClick(Scene& scene, const char* name, std::function<void()> fn) {
    if (auto* b = named<Button>(scene, name)) b->onClick.push_back(std::move(fn));
}

}  // namespace

void buildLevelRunEnd(Scene& scene, LevelRefs& refs) {
    std::vector<Animator*> entries(17, nullptr);
    buildCrashLayer(scene, entries);
    buildGameOverLayer(scene, entries);
    buildPauseLayer(scene);
    buildContinueOffer(scene);
    buildRivalLeftSign(scene);
    refs.runEndAnimators = entries;
    // Keys and a pad reach the buttons of these screens; while driving they drive.
    mainmenu::menuodagi& keys = kit::keyFocus(scene);
    keys.katmanlar = {scene.findIncludingInactive("pausecanvas"), scene.findIncludingInactive("rewardedgui"),
                      scene.findIncludingInactive("gameovercanvas")};
    keys.geriler = {{"pausecanvas", "pausecontiune"}};  // Escape pauses (its binding) and continues
}

void wireRunEnd(Scene& scene, const LevelRefs& refs, ::velocitytest& vt) {
    vt.canvaslar = {refs.hudCanvas, scene.findIncludingInactive("gameovercanvas"),
                    scene.findIncludingInactive("crashcanvas"), scene.findIncludingInactive("pausecanvas")};
    for (int i = 0; i < int(vt.gameovertexts.size()); ++i)
        vt.gameovertexts[size_t(i)] = named<Text>(scene, "gameovertexts" + std::to_string(i));
    vt.animasyonlar.resize(refs.runEndAnimators.size(), nullptr);
    for (size_t i = 4; i < refs.runEndAnimators.size(); ++i) vt.animasyonlar[i] = refs.runEndAnimators[i];
    vt.rewardedgui = scene.findIncludingInactive("rewardedgui");
    vt.ikikatbutton = scene.findIncludingInactive("ikikatkazan");
    vt.nexticon = scene.findIncludingInactive("nexticon");
    vt.gameoverbaslik = named<Text>(scene, "gameoverbaslik");
    vt.multiplayerarabaui = scene.findIncludingInactive("arabaimage2");
    vt.multiplayercarpiui = scene.findIncludingInactive("multiplayercarpiui");
    vt.multiaraba1text = named<Text>(scene, "multiaraba1text");
    vt.multiaraba2text = named<Text>(scene, "multiaraba2text");
    vt.multiaraba1sure = named<Text>(scene, "multiplayerarac1sure");
    vt.multiaraba2sure = named<Text>(scene, "multiplayerarac2sure");
    vt.multiaraba2ad = named<Text>(scene, "multiplayerarac2yazi");
    vt.karsiseritvarmi = levelLook(refs.buildIndex).karsiseritvarmi;
    vt.levelLookName = levelLook(refs.buildIndex).name;
    if (auto* d = scene.engine().findService<platform::DeploymentService>()) vt.topSpeedLeaderboard = d->deployment.leaderboardId;
    for (GameObject* cam : refs.cameras)
        if (cam && !cam->getComponent<CameraShake>()) cam->addComponent<CameraShake>();

    ::velocitytest* run = &vt;
    const std::pair<const char*, void (::velocitytest::*)()> handlers[] = {
        {"pausebutton", &::velocitytest::pausebutton},
        {"pausecontiune", &::velocitytest::pausecontiune},
        {"pausemainmenu", &::velocitytest::pausemainmenu},
        {"pauserestart", &::velocitytest::pauserestart},
        {"mainmenu", &::velocitytest::mainmenu},
        {"restartbutton", &::velocitytest::restartbutton},
        {"nothanksbutton", &::velocitytest::nothanksbutton},
        {"ikikatkazan", &::velocitytest::ikikatkazan},
        {"sayimatla", &::velocitytest::sayimatla},
        {"videoiconartionbutton", &::velocitytest::videoiconartionbutton},
        {"videoiconartion", &::velocitytest::videoiconartionbutton},  // the HUD's video icon
    };
    for (const auto& handler : handlers) {
        auto fn = handler.second;  // a plain copy: lambdas may not capture structured bindings in every compiler
        onClick(scene, handler.first, [run, fn] { (run->*fn)(); });
    }
}

}  // namespace scenes
