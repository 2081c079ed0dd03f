/*
 * Walks a scene's objects in order and visits the first component of each type name, skipping
 * those whose mangled class name starts with the engine namespace.
 */
#include "engine/app/reported_components.h"

#include <cstring>
#include <set>
#include <string>
#include <typeinfo>

namespace engine {

namespace {
bool isEngineComponent(const Component& c) {
    const char* n = typeid(c).name();  // mangled: classes of namespace engine start so
    return std::strncmp(n, "N6engine", 8) == 0;
}
}  // namespace

void forEachReportedComponent(Scene& scene, const std::function<void(const Component&)>& visit) {
    std::set<std::string> seen;
    // insert().second is false for a repeated name.
    for (auto& o : scene.objects())
        for (auto& c : o->components())
            if (!isEngineComponent(*c) && seen.insert(c->typeName()).second) visit(*c);
}

}  // namespace engine
