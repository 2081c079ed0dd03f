// Selects the engine's graphics quality level 1 ("good") when its scene starts, whatever the
// saved setting; the level stays until something selects another.
#pragma once
#include "engine/core/core.h"

namespace world {

class qualitytestdeneme : public engine::Component {
public:
    const char* typeName() const override { return "qualitytestdeneme"; }
    void start() override;
};

}  // namespace world
