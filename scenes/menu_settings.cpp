// The settings panel: music and sound (switch and volume each), graphics fast or good, the
// language with its flag and arrows, touch or tilt steering, the tilt's strength and centre, and
// the hand the run's buttons are laid out for.
#include "game/menu/UIManagerMenu.h"
#include "scenes/menu_panel_values.h"
#include "scenes/menu_scene.h"
#include "scenes/menu_ui_kit.h"

namespace scenes {
using namespace engine;
using namespace menuui;

namespace {
constexpr Color kDark = Color::fromBytes(20, 24, 38);
// Row n has its centre at kRowTop - kRowStep * n, so row 0 stands at -100 and the last, row 6, at
// -460. The labels end at 268 (28 + 240), just short of kControlsX; a wider label would run under
// the controls.
constexpr float kRowTop = -100, kRowStep = 60, kControlsX = 272;
constexpr float kVolumeWidth = 278;  // the volume sliders end short of the back button

// Splits 0xRRGGBB into its three bytes: 0xC8102E gives 200, 16, 46. The top part is not masked, so
// rgb must stay within 24 bits.
Color fromHex(unsigned rgb) { return Color::fromBytes(int(rgb >> 16), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)); }

// A plain coloured rectangle filling the fractions (x0, y0)-(x1, y1) of its parent.
Image& band(Scene& scene, GameObject& parent, const std::string& name, Vec2 from, Vec2 to, Color c) {
    GameObject& o = scene.create(name, &parent.transform());
    o.layer = 5;
    auto& r = o.addComponent<RectTransform>();
    // The anchors alone give the size: with sizeDelta at zero the edges lie on the given fractions
    // and follow the parent when it is resized.
    r.anchorMin = from;
    r.anchorMax = to;
    r.sizeDelta = {0, 0};
    auto& img = o.addComponent<Image>();
    img.color = c;
    // The pieces lie on top of the language button, so they stay out of the pointer's way and
    // leave the press to it.
    img.raycastTarget = false;
    return img;
}

// Builds one flag inside the button, leaving a tenth of its width at each side and 0.14 of its
// height above and below. The three equal bands come first and form the field; what is added later
// lies over them.
GameObject& flag(Scene& scene, GameObject& button, const menuvalues::Flag& f) {
    GameObject& o = scene.create(std::string("dilflag_") + f.code, &button.transform());
    o.layer = 5;
    auto& r = o.addComponent<RectTransform>();
    r.anchorMin = {0.1f, 0.14f};
    r.anchorMax = {0.9f, 0.86f};
    r.sizeDelta = {0, 0};
    for (int i = 0; i < 3; ++i) {
        const float a = i / 3.0f, b = (i + 1) / 3.0f;
        // Fractions count from the bottom left, so horizontal bands are turned over to put the
        // first on top: band 0 fills y from 2/3 to 1, band 2 from 0 to 1/3. Vertical bands simply
        // run left to right.
        band(scene, o, "band", f.vertical ? Vec2{a, 0} : Vec2{0, 1 - b}, f.vertical ? Vec2{b, 1} : Vec2{1, 1 - a},
             fromHex(f.bands[size_t(i)]));
    }
    // Just two codes get more than bands; for others the flag is finished after the loop.
    const std::string code = f.code;
    if (code == "en") {  // white-edged red cross over the blue field
        // Both white bars come before both red ones, or the second white bar would cut through the
        // first red one. The lying bar keeps a white edge of 0.06 (0.36 to 0.42), the upright one
        // of 0.04.
        band(scene, o, "cross", {0, 0.36f}, {1, 0.64f}, kWhite);
        band(scene, o, "cross", {0.42f, 0}, {0.58f, 1}, kWhite);
        band(scene, o, "cross", {0, 0.42f}, {1, 0.58f}, fromHex(0xC8102E));
        band(scene, o, "cross", {0.46f, 0}, {0.54f, 1}, fromHex(0xC8102E));
    } else if (code == "tr") {  // crescent: a white disc with a red one over it
        band(scene, o, "crescent", {0.22f, 0.22f}, {0.52f, 0.78f}, kWhite).shape = ImageShape::Circle;
        // The upper disc is shifted right: it leaves white showing from 0.22 to 0.3 on the left
        // and reaches past the white disc's right edge (0.56 against 0.52), so the crescent opens
        // that way.
        band(scene, o, "crescent", {0.3f, 0.28f}, {0.56f, 0.72f}, fromHex(0xE30A17)).shape = ImageShape::Circle;
        band(scene, o, "star", {0.6f, 0.42f}, {0.7f, 0.58f}, kWhite).shape = ImageShape::Circle;
    }
    return o;
}

// Finds the text by its name, the button's own name plus "_text". Gives null when there is no such
// child, so callers must test the result.
Text* caption(Button& b) {
    Transform* t = b.gameObject().transform().find(b.gameObject().name() + "_text");
    return t ? t->gameObject().getComponent<Text>() : nullptr;
}

// An option button drawn white or orange (the chosen one), its caption dark on both.
Image& option(Scene& scene, GameObject& panel, const std::string& handler, const std::string& text, float x, float y,
              float w, std::function<void()> onClick, UIManagerMenu& menu, const std::string& key) {
    // x is the left edge, but the button is placed by its centre, hence x + w / 2: "Off" with x
    // 382 and w 100 is centred at 432 and ends at 482.
    Button& b = button(scene, handler, panel, kTopLeft, {x + w / 2, y}, {w, 50}, "", text, std::move(onClick), kWhite);
    if (Text* t = caption(b)) {
        t->color = kDark;
        t->outline = false;
        t->fontSize = kSmall;
        if (!key.empty()) menu.localise(*t, key);
    }
    // The face is handed back so that its colour can mark the choice.
    return *b.gameObject().getComponent<Image>();
}

Slider& volume(Scene& scene, GameObject& panel, const std::string& name, float x, float y, float w, float initial,
               float lo, float hi) {
    GameObject& track = element(scene, name, panel, kTopLeft, {x + w / 2, y}, {w, 44});
    panelFace(track, Color::fromBytes(255, 255, 255, 40), true).cornerRadius = 22;
    auto& s = track.addComponent<Slider>();
    // The limits go in before the value, so it is set against the range the slider will have.
    s.minValue = lo;
    s.maxValue = hi;
    s.setValue(initial);  // before any handler is bound: the scene's value writes nothing
    return s;
}

Text& rowLabel(Scene& scene, GameObject& panel, const std::string& name, const std::string& text, int row) {
    // The label hangs from its top edge, so half its height of 44 is added to bring its middle
    // onto the row's centre line.
    return labelAt(scene, name, panel, kTopLeft, {28, kRowTop - kRowStep * row + 22}, {240, 44}, text, kButtonText, true,
                   TextAlign::MiddleLeft, kSecondary);
}
}  // namespace

void buildMenuSettings(Scene& scene, MenuRefs& refs, GameObject& panel) {
    UIManagerMenu& m = *refs.menu;
    panelFace(panel);
    m.localise(labelAt(scene, "settingsbaslik", panel, kTopLeft, {28, -22}, {600, 48}, "Settings", kHeading, true,
                       TextAlign::MiddleLeft),
               "settings", 1);
    button(scene, "settingbutontersi", panel, kTopRight, {-24 - 36, -18 - 36}, {72, 72}, "back", "",
           [&m] { m.settingbutontersi(); });

    const float x = kControlsX;
    // The row's centre line, by the same sum as in rowLabel, so that controls and label stay
    // level.
    auto y = [](int row) { return kRowTop - kRowStep * row; };

    m.localise(rowLabel(scene, panel, "musiclabel", "Music", 0), "music", 8);
    m.musicopenimage = &option(scene, panel, "musicopen", "On", x, y(0), 100, [&m] { m.musicopen(); }, m, "on");
    m.musicloseimage = &option(scene, panel, "musicclose", "Off", x + 110, y(0), 100, [&m] { m.musicclose(); }, m, "off");
    // Starts at the music source's own volume, or at full when musicobject is not set by now. The
    // row runs On 272 to 372, Off 382 to 482, slider 512 to 790.
    m.mSlider = &volume(scene, panel, "mSlider", x + 240, y(0), kVolumeWidth, m.musicobject ? m.musicobject->getComponent<AudioSource>()->volume : 1, 0, 1);
    // The new value is not passed on, as musicslider() takes no argument.
    m.mSlider->onValueChanged.push_back([&m](float) { m.musicslider(); });

    m.localise(rowLabel(scene, panel, "soundlabel", "Sound", 1), "sound", 28);
    m.soundopenimage = &option(scene, panel, "soundopen", "On", x, y(1), 100, [&m] { m.soundopen(); }, m, "on");
    m.soundcloseimage = &option(scene, panel, "soundclose", "Off", x + 110, y(1), 100, [&m] { m.soundclose(); }, m, "off");
    m.sSlider = &volume(scene, panel, "sSlider", x + 240, y(1), kVolumeWidth, m.clicksound ? m.clicksound->volume : 1, 0, 1);
    m.sSlider->onValueChanged.push_back([&m](float) { m.soundslider(); });

    m.localise(rowLabel(scene, panel, "graphiclabel", "Graphics", 2), "graphics");
    m.graphicfastimage = &option(scene, panel, "graphicfast", "FAST", x, y(2), 150, [&m] { m.graphicfast(); }, m, "fast");
    m.graphicgoodimage = &option(scene, panel, "graphicgood", "GOOD", x + 160, y(2), 150, [&m] { m.graphicgood(); }, m, "good");

    m.localise(rowLabel(scene, panel, "languagelabel", "LANGUAGE", 3), "language");
    // Arrow, flag and arrow stand with gaps of 10: 272 to 328, 338 to 448, 458 to 514. The
    // language's name starts 20 further on.
    button(scene, "dilsola", panel, kTopLeft, {x + 28, y(3)}, {56, 50}, "left", "", [&m] { m.dilsola(); });
    Button& flagButton = button(scene, "dilorta", panel, kTopLeft, {x + 66 + 55, y(3)}, {110, 62}, "", "",
                                [&m] { m.dilorta(); }, kWhite);
    m.dilbutton = &flagButton.gameObject();
    for (const menuvalues::Flag& f : menuvalues::kLanguages) {
        // Code and flag are added together, so one index serves both lists, in the order of
        // kLanguages. The flags are stacked on the one button and none is hidden here. The lists
        // are only added to, so a second run would double them.
        m.dilcodes.push_back(f.code);
        m.dilflags.push_back(&flag(scene, flagButton.gameObject(), f));
    }
    button(scene, "dilsaga", panel, kTopLeft, {x + 186 + 28, y(3)}, {56, 50}, "right", "", [&m] { m.dilsaga(); });
    m.dilismi = &labelAt(scene, "dilismi", panel, kTopLeft, {x + 262, y(3) + 22}, {340, 44}, "English", kButtonText, true,
                         TextAlign::MiddleLeft);

    m.localise(rowLabel(scene, panel, "controlslabel", "Controls", 4), "controls", 29);
    m.touchimage = &option(scene, panel, "touchbutton", "TOUCH", x, y(4), 150, [&m] { m.touchbutton(); }, m, "touch");
    m.accimage = &option(scene, panel, "acclerationbutton", "TILT", x + 160, y(4), 150, [&m] { m.acclerationbutton(); }, m, "tilt");
    m.touchimage->color = Color::fromBytes(251, 165, 0);  // touch is the mode of a new installation

    m.localise(rowLabel(scene, panel, "egimlabel", "TILT STRENGTH", 5), "tilt_strength");
    // Starts at 1 in a range of 0.5 to 2, which puts the knob a third of the way along, not in the
    // middle.
    m.egimsliderobject = &volume(scene, panel, "egimslider", x, y(5), 310, 1, 0.5f, 2);
    m.egimsliderobject->onValueChanged.push_back([&m](float) { m.egimslider(); });
    // An action and not a choice, so its image is not kept for colouring.
    option(scene, panel, "egimmerkezle", "CENTRE HERE", x + 330, y(5), 280, [&m] { m.egimmerkezle(); }, m, "centre_here");

    m.localise(rowLabel(scene, panel, "layoutlabel", "BUTTONS", 6), "buttons_layout");
    m.saglakimage = &option(scene, panel, "saglakbutton", "RIGHT HAND", x, y(6), 220, [&m] { m.saglakbutton(); }, m, "right_handed");
    m.solakimage = &option(scene, panel, "solakbutton", "LEFT HAND", x + 230, y(6), 220, [&m] { m.solakbutton(); }, m, "left_handed");
    // Quit, at the end of the last row, apart from the choices; the controller shows it only on
    // a device that may close the game itself.
    Button& quit = button(scene, "quitbutton", panel, kTopLeft, {x + 470 + 70, y(6)}, {140, 50}, "", "Quit",
                          [&m] { m.quitbutton(); }, Color::fromBytes(150, 46, 46));
    localiseCaption(m, quit.gameObject(), "quit");
    // Hidden once it is complete, caption included, so that showing it takes no more than making
    // it active.
    quit.gameObject().setActive(false);
    m.quitbuttonobject = &quit.gameObject();
}

}  // namespace scenes
