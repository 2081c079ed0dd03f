// kamerasarsinti: a subtle shake of a chase camera that grows with speed, as the road's seams
// pass under a fast car. After every frame it sets the camera's local position to its place at
// start-up plus a small smooth wobble (no random draw), at most kAmplitude metres at full speed.
#pragma once
#include "engine/core/core.h"

class velocitytest;

namespace camera {

class kamerasarsinti : public engine::Component {
public:
    const char* typeName() const override { return "kamerasarsinti"; }
    void inspect(engine::Inspector& in) const override;
    void start() override;
    void lateUpdate() override;

    engine::GameObject* surucu = nullptr;  // the player's car (scene editor)
    velocitytest* mainscript = nullptr;    // looked up at start-up
    engine::Vec3 yer;                      // local position at start-up
    float siddet = 0;                      // 0 below kFromKmh, 1 from kFullKmh

    static constexpr float kFromKmh = 120, kFullKmh = 320;
    static constexpr float kAmplitude = 0.035f;
};

}  // namespace camera
