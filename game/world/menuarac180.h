// Moves its object to the world origin once at start-up, leaving its orientation unchanged.
#pragma once
#include "engine/core/core.h"

namespace world {

class menuarac180 : public engine::Component {
public:
    const char* typeName() const override { return "menuarac180"; }
    void start() override;
};

}  // namespace world
