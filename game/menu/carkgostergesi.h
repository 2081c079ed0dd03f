// carkgostergesi: draws the lucky wheel's disc. The disc's own rotation about z (set by the spin)
// is the wheel's state; the UI draws no rotated images, so every frame this places the sixteen
// prize plates and the rim lights between them on their circle, turned with the disc. Plate k
// sits where the sector table puts sector k: under the pointer at the top when the disc's angle
// lies in that sector's range.
#pragma once
#include <array>

#include "engine/core/core.h"
#include "game/menu/wheel_sectors.h"

namespace mainmenu {

class carkgostergesi : public engine::Component {
public:
    const char* typeName() const override { return "carkgostergesi"; }
    void inspect(engine::Inspector& in) const override;
    void lateUpdate() override;
    void start() override { lateUpdate(); }

    // Screen angle (degrees, counter-clockwise from the right, y up) of a point the disc carries
    // at `discAngle` when the disc is turned by `rotation`; the pointer stands at 90.
    static double screenAngle(double discAngle, double rotation) { return discAngle + rotation; }
    // Disc angle of sector k's centre: it comes under the pointer at the sector's own angle.
    static double plateDiscAngle(int sector) { return 90.0 - wheelSectorCentre(sector); }

    engine::Transform* disk = nullptr;  // wheelfortuneici
    float plateRadius = 168;            // canvas units from the centre to a plate's centre
    float lightRadius = 202;            // to a rim light
    std::array<engine::Transform*, kWheelSectorCount> plates{};  // entry sector - 1
    std::array<engine::Transform*, kWheelSectorCount> lights{};  // light k between sectors k and k+1
};

}  // namespace mainmenu
