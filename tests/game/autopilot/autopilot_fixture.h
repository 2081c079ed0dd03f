// A level run driven by the autopilot, with a count of its contacts with traffic.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/autopilot_setup.h"
#include "game/run/velocitytest.h"
#include "game/traffic/trafikolusturma.h"
#include "scenes/level_tables.h"
#include "support/scene_harness.h"

namespace autopilot_test {

// Counts the player car's contacts with traffic cars, light ones included.
struct ContactLog : engine::Component {
    const char* typeName() const override { return "ContactLog"; }
    int contacts = 0;
    void onCollisionEnter(const engine::Collision& c) override {
        if (c.other && c.other->tag() == "trafikarabalar") ++contacts;
    }
};

struct PilotedRun {
    explicit PilotedRun(uint64_t seed = 1) : h(seed) {}

    // Level `level` with car `car` and its upgrade string; control 0 buttons, 1 tilt.
    void start(int level, int car, const std::string& upgrades = "000", int control = 0,
               autopilot::Settings settings = {}) {
        h.prefs().setInt("kacinciaraba", car);
        h.prefs().setString("kacincikademe" + std::to_string(car - 1), upgrades);
        h.prefs().setInt("kacinciharitaoynanan", level);
        h.prefs().setInt("kacinciharitaacik", level);
        h.prefs().setInt("kontrolsensor", control);
        autopilot::attach(h.engine(), settings);
        h.load(level % 5 + 3);
        h.frame();
        vt = h.find<velocitytest>();
        pilot = h.find<Autopilot>();
        traffic = h.find<trafikolusturma>();
        ASSERT_NE(vt, nullptr);
        ASSERT_NE(pilot, nullptr);
        log = &vt->gameObject().addComponent<ContactLog>();
        metres = float(scenes::levelKilometres()[size_t(level - 1)]) * 1000;
        limit = float(scenes::levelSeconds()[size_t(level - 1)]);
    }
    float z() const { return vt->rb->position().z; }
    // Frames until the run ends; returns the seconds left on the clock at the finish, or -1
    // after a crash or a time-out.
    float driveToTheFinish() {
        for (int f = 0; f < int(limit * 60) + 120; ++f) {
            h.frame();
            if (vt->finishmi) return vt->kalanzaman;
            if (vt->kazami || vt->surebittimi) return -1;
        }
        return -1;
    }

    SceneHarness h;
    velocitytest* vt = nullptr;
    Autopilot* pilot = nullptr;
    trafikolusturma* traffic = nullptr;
    ContactLog* log = nullptr;
    float metres = 0, limit = 0;
};

}  // namespace autopilot_test
