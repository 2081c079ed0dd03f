// A scenery car that drives on its own: every frame it moves along its own forward (z) axis at
// 30 units per second, scaled by the frame time.
#pragma once
#include "engine/core/core.h"

namespace world {

class arachareket : public engine::Component {
public:
    static constexpr float kSpeed = 30;  // units per second
    const char* typeName() const override { return "arachareket"; }
    void update() override;
};

}  // namespace world
