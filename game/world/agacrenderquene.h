// Puts the level's tree materials back to their shaders' own drawing order at start-up.
// Only the first two entries of the list are ever reset; later ones keep their queue.
#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace world {

class agacrenderquene : public engine::Component {
public:
    static constexpr int kShaderQueue = -1;  // render queue value meaning "the shader's own"
    const char* typeName() const override { return "agacrenderquene"; }
    void start() override;

    std::vector<engine::MaterialPtr> agacmaterials;  // scene: the tree materials
};

}  // namespace world
