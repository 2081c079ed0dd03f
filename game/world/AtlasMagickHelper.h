// Gives one scenery object its own copy of `origMesh` whose first texture-coordinate set points
// into a shared atlas, and the atlas material. origMesh itself is never changed; once the copy
// is made, the helper holds neither it nor `uvs`.
#pragma once
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace world {

class AtlasMagickHelper : public engine::Component {
public:
    const char* typeName() const override { return "AtlasMagickHelper"; }
    void inspect(engine::Inspector& in) const override;
    // Copies origMesh, swaps in `uvs`, names it "Clone: " + origMesh's name, gives it to the
    // object's MeshFilter and uvMaterial to its MeshRenderer; then marks it static if asked and
    // releases origMesh and uvs.
    void start() override;
    // A missing MeshFilter cannot be given the mesh back; with one present there is nothing to do.
    void lateUpdate() override {}

    engine::MaterialPtr uvMaterial;
    std::vector<engine::Vec2> uvs;              // one per vertex of origMesh
    std::vector<engine::GameObject*> objectName;  // unused at run time
    bool makestatic = false;
    bool complete = false;
    engine::MeshPtr origMesh;
    std::string meshLocation;                   // unused at run time
};

}  // namespace world
