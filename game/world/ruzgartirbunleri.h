// Wind-turbine rotors: after every frame's updates, turns each object of ruzgartirbun by 1.5 degrees about
// that object's own z axis. The step is per frame, so the speed follows the frame rate
// (90 degrees per second at 60 frames per second).
#pragma once
#include <vector>

#include "engine/core/core.h"

namespace world {

class ruzgartirbunleri : public engine::Component {
public:
    static constexpr float kStepDegrees = 1.5f;
    const char* typeName() const override { return "ruzgartirbunleri"; }
    void lateUpdate() override;

    std::vector<engine::GameObject*> ruzgartirbun;  // scene: the rotating parts, in order
};

}  // namespace world
