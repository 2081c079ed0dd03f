// Seats a car-carried camera for the body the car assembly mounted: the roof camera just above
// the front of the roof looking over the bonnet, the nose camera just ahead of the front bumper.
// The eighteen bodies differ in height and length, so one fixed seat would put the view inside
// some bodies and away from others.
#pragma once
#include "engine/core/core.h"

namespace camera {

class BodyCamera : public engine::Component {
public:
    enum class Seat { Roof, Nose };
    BodyCamera() = default;
    explicit BodyCamera(Seat s) : seat(s) {}
    const char* typeName() const override { return "BodyCamera"; }
    void inspect(engine::Inspector& in) const override;
    // Runs when the camera is first switched to, after every awake of the level, so the body is
    // mounted by then.
    void start() override;

    Seat seat = Seat::Roof;
    float clearance = 0.22f;  // metres above the roof (Roof) or ahead of the bumper (Nose)
    float forward = 0.15f;    // Roof: fraction of the body's length ahead of its middle
    bool seated = false;      // a body was found and the camera moved onto it
};

}  // namespace camera
