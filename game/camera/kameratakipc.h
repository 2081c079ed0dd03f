// Swings the camera rig `kameratakip` about its vertical axis when a finger drags across the
// screen: a full screen width turns it 400 degrees. Touches that begin on an on-screen control
// block the drag (for every finger) until some touch ends.
#pragma once
#include "engine/core/core.h"

namespace camera {

class kameratakipc : public engine::Component {
public:
    static constexpr float kDegreesPerScreen = 400;
    const char* typeName() const override { return "kameratakipc"; }
    void inspect(engine::Inspector& in) const override;
    void update() override;

    engine::GameObject* kameratakip = nullptr;  // scene: the rig that is turned
    bool kamerailkdokunmami = false;  // a touch has begun at least once
    int kamerailkx = 0;               // rig's local yaw (degrees) when the latest touch began
    int kamerailkdokunmax = 0;        // screen x (pixels) where the latest touch began
    bool guiyebasildimi = false;      // a touch began over a control and none has ended since
};

}  // namespace camera
