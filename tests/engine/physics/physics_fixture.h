// A bare engine with one empty scene, and helpers to put boxes and bodies in it.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace physics_test {

using namespace engine;

// Records every contact its object hears; an optional action runs inside the callback.
struct ContactProbe : Component {
    std::vector<Collision> hits;
    std::function<void(ContactProbe&, const Collision&)> action;
    void onCollisionEnter(const Collision& c) override {
        hits.push_back(c);
        if (action) action(*this, c);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().registerScene(0, "t", [](Scene&) {});
        engine.scenes().loadScene(0);
    }
    Scene& scene() { return *engine.scene(); }

    GameObject& staticBox(const char* name, Vec3 pos, Vec3 size) {
        GameObject& o = scene().create(name);
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    // A 1 m cube body of `mass` kg; gravity off unless asked.
    Rigidbody& body(const char* name, Vec3 pos, float mass = 1, bool gravity = false) {
        GameObject& o = scene().create(name);
        o.transform().setPosition(pos);
        auto& rb = o.addComponent<Rigidbody>();
        rb.mass = mass;
        rb.useGravity = gravity;
        rb.angularDrag = 0;
        o.addComponent<BoxCollider>();
        return rb;
    }
    void steps(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(0.02);
    }

    Engine engine;
};

}  // namespace physics_test
