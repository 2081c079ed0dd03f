// The garage follow camera: keeps its camera behind a target at a set distance and height,
// turning smoothly towards the target's heading (or its direction of travel) and looking at a
// point above it. Turning the target on the spot swings the camera round it; moving it makes
// the camera trail it. Runs once a frame (lateUpdate, after whatever moved the target).
#pragma once
#include "engine/core/core.h"

namespace garage {

class menucamerac : public engine::Component {
public:
    const char* typeName() const override { return "menucamerac"; }
    void inspect(engine::Inspector& in) const override;
    void lateUpdate() override;

    engine::GameObject* target = nullptr;  // without it the camera stays where it is
    float distance = 10;          // horizontal distance behind the target, metres
    float height = 5;             // camera height above the target, metres
    float targetHeightRatio = 0.5f;  // looks at the target raised by height * this
    float heightDamping = 2;      // per second
    float rotationDamping = 3;    // per second
    bool followVelocity = true;   // follow the direction of travel rather than the heading
    float velocityDamping = 5;    // per second
    engine::Vec3 lastPos{};
    engine::Vec3 currentVelocity{};
    float wantedRotationAngle = 0;  // degrees about the vertical axis
    bool reset = true;

    // One frame of dt seconds (public for tests). A frame of no duration measures no travel.
    void follow(float dt);
};

}  // namespace garage
