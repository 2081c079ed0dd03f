// The level scenes' builder: the parts in their order, then the references between them.
#include <string>

#include "engine/ui/ui.h"
#include "game/run/nosgostergesi.h"
#include "game/run/ruzgarcizgileri.h"
#include "game/run/run_button.h"
#include "game/run/velocitytest.h"
#include "scenes/level_scene.h"
#include "scenes/level_tables.h"

namespace scenes {
using namespace engine;

// Builds one level scene by running the part builders in sequence, then joining their objects.
// LevelRefs carries the shared pointers: the traffic builder takes the player car from it, so the
// car has to exist first. Wiring comes last because it looks objects up by name and walks the
// whole scene, so a part built later would stay unconnected.
void buildLevelScene(Scene& scene, int buildIndex) {
    LevelRefs refs;
    refs.buildIndex = buildIndex;
    buildLevelWorld(scene, refs);
    buildPlayerCar(scene, refs);
    assemblePlayerCar(scene, refs);
    buildLevelCameras(scene, refs);
    buildLevelTraffic(scene, refs);
    buildLevelHud(scene, refs);
    buildLevelRunEnd(scene, refs);
    wireLevel(scene, refs);
}

namespace {

// Gives null when either the object or the component is missing, so callers must allow for an
// empty slot.
template <class T>
T* componentOn(Scene& scene, const char* name) {
    GameObject* obj = scene.findIncludingInactive(name);
    return obj ? obj->getComponent<T>() : nullptr;
}

// Every control button drives the player's car; the nitro gauge reads it.
void driveBy(Scene& scene, GameObject* car) {
    for (auto& obj : scene.objects()) {
        if (auto* b = obj->getComponent<RunButton>()) b->surucu = car;
        if (auto* g = obj->getComponent<nosgostergesi>()) g->surucu = car;
        if (auto* w = obj->getComponent<ruzgarcizgileri>()) w->surucu = car;
    }
}

void wireHud(Scene& scene, ::velocitytest& vt) {
    // Slot and name share the number: i = 3 puts the Text of "gameplaycanvastext3" into slot 3.
    for (int i = 0; i < 6; ++i)
        vt.gameplaycanvastext[size_t(i)] = componentOn<Text>(scene, ("gameplaycanvastext" + std::to_string(i)).c_str());
    // This overwrites the whole list with entries 0 to 3; the run-end animators belong at 4 to 16,
    // so they can only be added afterwards.
    vt.animasyonlar = {componentOn<Animator>(scene, "highspeedbanner"), componentOn<Animator>(scene, "combobanner"),
                       componentOn<Animator>(scene, "nearmisssol"), componentOn<Animator>(scene, "nearmisssag")};
    vt.animasyonlaracikmi.assign(1, false);
    vt.arabaimage = scene.findIncludingInactive("arabaimage");
    vt.videoiconartion = scene.findIncludingInactive("videoiconartion");
    vt.nosbutton = scene.findIncludingInactive("nosbutton");
    vt.solbuton = scene.findIncludingInactive("solbuton");
    vt.sagbuton = scene.findIncludingInactive("sagbuton");
    vt.frenbuton = scene.findIncludingInactive("frenbuton");
    vt.frenbutongizli = scene.findIncludingInactive("frenbutongizli");
    // The handler keeps a reference to vt, which must outlive the button's clicks. Wiring twice
    // would add a second handler and switch the camera twice per click.
    if (auto* cam = componentOn<Button>(scene, "kameradegistir"))
        cam->onClick.push_back([&vt] { vt.kameradegistir(); });
}

}  // namespace

void wireLevel(Scene& scene, LevelRefs& refs) {
    // Without a player car or its velocitytest the level stays entirely unwired, with no error
    // raised.
    if (!refs.playerCar) return;
    auto* vt = refs.playerCar->getComponent<::velocitytest>();
    if (!vt) return;
    for (size_t i = 0; i < 4; ++i) vt->kameralar[i] = refs.cameras[i];
    vt->hangikamera = 0;
    // The lowest active camera wins: with 1 and 3 active the index becomes 1. With none active it
    // stays 0.
    for (int i = 0; i < 4; ++i)
        if (refs.cameras[size_t(i)] && refs.cameras[size_t(i)]->activeSelf()) {
            vt->hangikamera = i;
            break;
        }
    // The same tables the services object carries, for a run started straight into a level.
    vt->fallbackLevelSeconds = levelSeconds();
    vt->fallbackLevelKilometres = levelKilometres();
    wireHud(scene, *vt);
    wireRunEnd(scene, refs, *vt);
    driveBy(scene, refs.playerCar);
}

}  // namespace scenes
