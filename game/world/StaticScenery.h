// Marks an object as static scenery: it never moves on its own, so it may be merged or batched.
#pragma once
#include "engine/core/core.h"

namespace world {

class StaticScenery : public engine::Component {
public:
    const char* typeName() const override { return "StaticScenery"; }
};

inline bool isStaticScenery(const engine::GameObject& o) { return o.getComponent<StaticScenery>() != nullptr; }

}  // namespace world
