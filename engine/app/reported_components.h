// The game's components of a scene, as the report and the debug overlay show them: engine
// components are plumbing and left out; each game class appears once, its first instance.
#pragma once
#include <functional>

#include "engine/core/core.h"

namespace engine {

void forEachReportedComponent(Scene& scene, const std::function<void(const Component&)>& visit);

}  // namespace engine
