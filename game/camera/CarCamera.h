// Sits on a camera the car carries: after every frame it blends the camera's world rotation back
// toward the world axes (factor 2 x frame time, clamped to 0..1), so the camera does not keep the
// car's roll, pitch and yaw. Its position is left to its parent.
#pragma once
#include "engine/core/core.h"
#include "engine/render/render.h"

namespace camera {

// Normalised linear blend of unit quaternions along the shorter way; t clamped to 0..1.
engine::Quat nlerp(const engine::Quat& a, const engine::Quat& b, float t);

class CarCamera : public engine::Component {
public:
    const char* typeName() const override { return "CarCamera"; }
    void inspect(engine::Inspector& in) const override;
    void start() override;
    void lateUpdate() override;
    // After a crash the camera glides on along world z by the distance it last moved per frame.
    void OnPlayerCrashed();

    engine::Camera* cam = nullptr;  // this object's camera, looked up at start-up
    bool gameover = false;

private:
    float lastZ_ = 0;
    float lastStep_ = 0;
    bool hasLast_ = false;
};

}  // namespace camera
