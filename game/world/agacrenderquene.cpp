#include "game/world/agacrenderquene.h"

namespace world {

void agacrenderquene::start() {
    // Entry 0 on the first pass, entry 1 on every later one.
    for (size_t i = 1; i <= agacmaterials.size(); ++i)
        if (auto& m = agacmaterials[i == 1 ? 0 : 1]) m->renderQueue = kShaderQueue;
}

}  // namespace world
