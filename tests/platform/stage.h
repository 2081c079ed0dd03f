// A bare engine with one empty scene, input and the UI, for the platform sandboxes' tests: their
// deliveries run at frame starts and their windows are tapped by name like the game's buttons.
#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

struct Stage {
    engine::Engine engine;
    Stage() {
        engine::Screen::setSize(1280, 720);
        engine::attachInput(engine);
        engine.scenes().registerScene(0, "stage", [](engine::Scene& s) { s.system<engine::UISystem>(); });
        engine.scenes().loadScene(0);
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
    // A tap on the named element: down in the next frame, up and click in the one after, and a
    // third frame so what the click queued is delivered.
    void tap(const std::string& name) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::Tap;
        e.name = name;
        e.time = engine.time().unscaledTime;
        engine.service<engine::InputSystem>().push(e);
        frames(3);
    }
    bool shows(const std::string& name) const {
        engine::GameObject* o = engine.scene()->find(name);
        return o && o->activeInHierarchy();
    }
    // Every text under the named object, joined by newlines.
    std::string texts(const std::string& name) const {
        std::string out;
        if (engine::GameObject* o = engine.scene()->find(name))
            for (auto* t : o->getComponentsInChildren<engine::Text>()) out += t->text + "\n";
        return out;
    }
};
