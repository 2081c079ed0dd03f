// A level scene with the player's car and no traffic, plus helpers to place static boxes
// beside the road and to read the car's state.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics.h"
#include "game/run/velocitytest.h"
#include "support/scene_harness.h"

struct RunFixture {
    SceneHarness h;
    velocitytest* vt = nullptr;

    // Loads level scene 4 for a car; control 0 = buttons, 1 = tilt, -1 = no saved mode.
    // The traffic controller is switched off before it starts (its pool stays parked) unless
    // `traffic` is set. One frame runs, so awake and start are done.
    void start(int car = 1, const std::string& upgrades = "", int control = 0, bool traffic = false) {
        if (car > 0) h.prefs().setInt("kacinciaraba", car);
        if (!upgrades.empty()) h.prefs().setString("kacincikademe" + std::to_string(car - 1), upgrades);
        if (control >= 0) h.prefs().setInt("kontrolsensor", control);
        h.load(4);
        if (!traffic)
            if (engine::GameObject* t = h.scene().findIncludingInactive("trafikolusturma")) t->setActive(false);
        h.frame(1);
        vt = h.find<velocitytest>();
        ASSERT_NE(vt, nullptr);
    }
    // A static box collider, centre and size in world metres.
    engine::GameObject& box(const std::string& name, engine::Vec3 centre, engine::Vec3 size) {
        engine::GameObject& o = h.scene().create(name);
        o.transform().setPosition(centre);
        o.addComponent<engine::BoxCollider>().setSize(size);
        return o;
    }
    engine::Vec3 velocity() const { return vt->rb->velocity(); }
    void setVelocity(engine::Vec3 v) { vt->rb->setVelocity(v); }
    engine::GameObject* object(const std::string& name) { return h.object(name); }
};
