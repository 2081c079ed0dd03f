// Scene 2, the menu: the controller and the garage components first (so every later part can
// hand them its objects), then the garage, the screens and the panels built elsewhere.
#include "scenes/menu_scene.h"

#include "engine/audio/audio.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui.h"
#include "game/menu/UIManagerMenu.h"
#include "game/garage/clicksolsag.h"
#include "game/garage/menuaracsesleri.h"
#include "game/garage/menucamerac.h"
#include "game/garage/menudatabase.h"
#include "scenes/level_tables.h"
#include "scenes/menu_ui_kit.h"
#include "scenes/menu_values.h"

namespace scenes {
using namespace engine;

namespace {
// Assembles the menu scene. buildMenuScene creates the controller with its components, then the
// sounds, the garage, the canvas and the panels, passing a MenuRefs from step to step so that
// later builders can reach what earlier ones made. The order matters: several builders dereference
// these pointers or look objects up by name while they run. MenuRefs lives only during the build,
// so anything that must last is stored in the components, chiefly UIManagerMenu.
AudioSource* soundObject(Scene& scene, GameObject& parent, const char* name, const char* clip, float volume) {
    GameObject& o = scene.create(name, &parent.transform());
    auto& s = o.addComponent<AudioSource>();
    s.clip = Resources::loadClip(clip);
    s.volume = volume;
    return &s;
}

void buildSounds(Scene& scene, UIManagerMenu& menu) {
    GameObject& root = scene.create("menusounds");
    menu.clicksound = soundObject(scene, root, "clicksound", "ui/click", 0.8f);
    menu.cashsound = soundObject(scene, root, "cashsound", "ui/cash", 0.9f);
    menu.errorsound = soundObject(scene, root, "errorsound", "ui/error", 0.8f);
    menu.casinosound = soundObject(scene, root, "casinosound", "ui/casino", 0.8f);
    menu.award1sound = soundObject(scene, root, "award1sound", "ui/award1", 0.9f);
    menu.award2sound = soundObject(scene, root, "award2sound", "ui/award2", 0.9f);

    // The menu keeps the music's object, unlike the effects above, where it keeps the AudioSource.
    // Looping and playOnAwake are set here, so no later call is needed to start it.
    GameObject& music = scene.create("musicobject", &root.transform());
    auto& m = music.addComponent<AudioSource>();
    m.clip = Resources::loadClip("music/menu");
    m.loop = true;
    m.volume = 0.55f;
    m.playOnAwake = true;
    menu.musicobject = &music;
}

void buildEngineSounds(Scene& scene, MenuRefs& refs) {
    GameObject& o = scene.create("menuaracsesleri");
    auto& src = o.addComponent<AudioSource>();
    src.loop = true;
    auto& fade = o.addComponent<Animator>();
    AnimState in, out;
    in.duration = 0.6f;   // the sound is faded by the component from the state's progress
    out.duration = 0.45f;
    fade.states["motorsesiduzu"] = in;
    fade.states["motorsesitersi"] = out;
    auto& sounds = o.addComponent<garage::menuaracsesleri>();
    for (int n = 1; n <= 18; ++n) sounds.motorsesleri[n - 1] = Resources::loadClip("aracmotorsesleri/motorseslerihazir" + std::to_string(n));
    sounds.motorsesianim = &fade;
    refs.engineSounds = &sounds;
}
// The panels other screens fill: the backdrop, the city map, settings, purchase panel and the
// rating prompt, named and placed, with their animator states.
void buildPendingPanels(Scene& scene, MenuRefs& refs) {
    using namespace menuui;
    GameObject& canvas = *refs.canvas;
    UIManagerMenu& menu = *refs.menu;
    GameObject& backdrop = element(scene, "haritaarkaplan", canvas, kCentre, {}, {4000, 4000});
    panelFace(backdrop, Color::fromBytes(8, 10, 18, 190), true).shape = ImageShape::Rect;
    backdrop.setActive(false);
    menu.haritaarkaplan = &backdrop;

    GameObject& map = element(scene, "scroolview", canvas, kCentre, {0, -20}, {1100, 480});
    menu.nextbutton2 = &slidePair(map, "scroolviewduzu", "scroolviewtersi", {0, -720});
    buildMenuCityMap(scene, refs, map);

    GameObject& settings = element(scene, "panel2setting", canvas, kCentre, {0, -20}, {900, 544});
    menu.panel2setting = &slidePair(settings, "panel2settingsduzu", "panel2settingstersi", {0, -720});
    buildMenuSettings(scene, refs, settings);

    buildMenuRewards(scene, refs, canvas);
    buildMenuLobby(scene, refs, canvas);
    buildMenuShare(scene, refs, canvas);

    // The shop covers whatever panel it opens over (the wager lobby's stakes, a garage panel):
    // its own dark screen takes every touch, and its face is opaque, so no title shows through.
    GameObject& purchase = element(scene, "inappobject", canvas, kCentre, {}, {4000, 4000});
    panelFace(purchase, Color::fromBytes(8, 10, 18, 150), true).shape = ImageShape::Rect;
    // 544 tall: the header, two rows of tiles and the video button under them, each 24 apart
    // and 24 in from the panel's edges, as the tiles keep between themselves.
    GameObject& face = element(scene, "inappface", purchase, kCentre, {}, {900, 544});
    panelFace(face, Color::fromBytes(20, 24, 38, 255));
    GameObject& video = element(scene, "inappvideobutton", face, kBottomCentre, {0, 24}, {340, 88}, {0.5f, 0});
    panelFace(video, kAccent, true);
    menu.inappvideobutton = &video.addComponent<Button>();
    button(scene, "inappcarpi", face, kTopRight, {-24 - 44, -24 - 44}, {88, 88}, "back", "",
           [&menu] { menu.inappcarpi(); });
    purchase.setActive(false);
    menu.inappobject = &purchase;
    buildMenuPurchasePanel(scene, refs, face);

    // The rate prompt is modal: a screen layer of its own over the menu (and its city map),
    // dark and taking every touch, with the prompt's panel in the middle.
    GameObject& rate = makeCanvas(scene, "ratepleaseobject", 1);
    Image& cover = rate.addComponent<Image>();
    cover.color = Color::fromBytes(8, 10, 18, 170);
    cover.shape = ImageShape::Rect;
    GameObject& ratePanel = element(scene, "ratepleasepanel", rate, kCentre, {}, {640, 300});
    panelFace(ratePanel, Color::fromBytes(20, 24, 38, 255));
    rate.setActive(false);
    menu.ratepleaseobject = &rate;
}
}  // namespace

void localiseCaption(UIManagerMenu& menu, GameObject& button, const std::string& key, int index) {
    // A button without a "_text" child, or whose child has no Text, is passed over silently, so a
    // wrong name shows up only as a caption that is never translated. For buybutton the child
    // sought is buybutton_text.
    if (Transform* caption = button.transform().find(button.name() + "_text"))
        if (auto* t = caption->gameObject().getComponent<Text>()) menu.localise(*t, key, index);
}

void buildMenuScene(Scene& scene) {
    MenuRefs refs;
    GameObject& controller = scene.create("UIManagerMenu");
    UIManagerMenu& menu = controller.addComponent<UIManagerMenu>();
    menu.arabafiyatlari.assign(menuvalues::kCarPrices.begin(), menuvalues::kCarPrices.end());
    menu.appIdentifier = menuvalues::kAppIdentifier;
    menu.appName = menuvalues::kAppName;
    menu.fallbackLevelSeconds = levelSeconds();
    menu.fallbackLevelKilometres = levelKilometres();
    refs.menu = &menu;
    refs.carousel = &controller.addComponent<garage::clicksolsag>();
    refs.stats = &controller.addComponent<garage::menudatabase>();
    buildSounds(scene, menu);
    buildEngineSounds(scene, refs);

    buildMenuGarage(scene, refs);

    refs.canvas = &makeCanvas(scene, "menucanvas");
    buildMenuScreens(scene, refs);
    buildMenuGaragePanel(scene, refs);
    buildMenuSubMenus(scene, refs);
    buildPendingPanels(scene, refs);
    buildMenuServices(scene, refs);
}

}  // namespace scenes
