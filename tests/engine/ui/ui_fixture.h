// A real engine with one scene built by the test, headless 1/60 s frames, and helpers to build
// canvases, elements and buttons and to send touches in reference coordinates.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace uitest {

using namespace engine;

struct Counts {
    int down = 0, up = 0, click = 0;
};

class UiTest : public ::testing::Test {
protected:
    Engine eng;
    void TearDown() override { Screen::setSize(1280, 720); }

    Scene& build(std::function<void(Scene&)> fn) {
        eng.scenes().registerScene(0, "ui", std::move(fn));
        eng.scenes().loadScene(0);
        return *eng.scene();
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) eng.frame(1 / 60.0);
    }
    InputSystem& input() { return attachInput(eng); }
    UISystem& ui() { return uiSystem(*eng.scene()); }
    void touch(InputEvent::Type type, int id, Vec2 ref) {
        InputEvent e;
        e.type = type;
        e.id = id;
        e.position = ref;
        input().push(e);
    }
    void named(InputEvent::Type type, const std::string& name) {
        InputEvent e;
        e.type = type;
        e.name = name;
        input().push(e);
    }
    GameObject& obj(const std::string& name) { return *eng.scene()->findIncludingInactive(name); }
};

inline GameObject& canvas(Scene& s, const std::string& name, int order = 0) {
    GameObject& g = s.create(name);
    g.addComponent<Canvas>().sortingOrder = order;
    return g;
}

// An element anchored at `anchor` of its parent with its pivot at the same fraction.
inline GameObject& element(Scene& s, const std::string& name, GameObject& parent, Vec2 offset, Vec2 size,
                           Vec2 anchor = {0.5f, 0.5f}, bool image = true) {
    GameObject& g = s.create(name, &parent.transform());
    g.addComponent<RectTransform>().place(anchor, offset, size, anchor);
    if (image) g.addComponent<Image>();
    return g;
}

inline Button& button(Scene& s, const std::string& name, GameObject& parent, Vec2 offset, Vec2 size, Counts* c) {
    GameObject& g = element(s, name, parent, offset, size);
    Button& b = g.addComponent<Button>();
    if (c) {
        b.onDown.push_back([c] { c->down++; });
        b.onUp.push_back([c] { c->up++; });
        b.onClick.push_back([c] { c->click++; });
    }
    return b;
}

}  // namespace uitest
