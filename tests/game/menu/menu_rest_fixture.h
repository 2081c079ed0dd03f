// Helpers of the tests of the city map, settings, wheel and lobby, on the garage tests' own.
#pragma once
#include "game/garage/menu_fixture.h"

namespace menutest {
using namespace garagetest;

inline uint64_t plays(SceneHarness& h, const std::string& source) {
    engine::GameObject* o = h.object(source);
    auto* s = o ? o->getComponent<engine::AudioSource>() : nullptr;
    return s ? s->playCount() : 0;
}

// The scene a pending load has brought in after a few frames.
inline int sceneAfterLoad(SceneHarness& h) {
    h.seconds(0.3);
    return h.scene().buildIndex();
}

// The city map, reached from the main panel through the garage.
inline void openCityMap(SceneHarness& h) {
    enterGarage(h);
    tapAndSettle(h, "garagebutton");
}

}  // namespace menutest
