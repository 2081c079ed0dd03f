// Turns its object once, when it is created, by -90 degrees about its own y axis, on top of the
// orientation the scene gave it.
#pragma once
#include "engine/core/core.h"

namespace world {

class teslagameplayrotate : public engine::Component {
public:
    const char* typeName() const override { return "teslagameplayrotate"; }
    void awake() override;
};

}  // namespace world
