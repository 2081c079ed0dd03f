// Seats the car-carried camera for the body the car assembly mounted: just above the front of
// the roof, looking ahead over the bonnet. The eighteen bodies differ in height and length, so
// one fixed seat would put the view inside some bodies and above others.
#pragma once
#include "engine/core/core.h"

namespace camera {

class CockpitCamera : public engine::Component {
public:
    const char* typeName() const override { return "CockpitCamera"; }
    void inspect(engine::Inspector& in) const override;
    // Runs after every awake of the level, so the body is mounted by then.
    void start() override;

    float clearance = 0.22f;     // metres above the highest point of the body
    float forward = 0.15f;       // fraction of the body's length ahead of its middle
    bool seated = false;         // a body was found and the camera moved onto it
};

}  // namespace camera
