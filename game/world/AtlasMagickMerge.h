// Merges every mesh below its object into one mesh with one material and one collision mesh.
// Pieces are taken while the running vertex count before them is at most 63999; every later
// piece moves to an overflow object "AtlasMagickOverFill" (holder "PlaceHere"), which merges
// them in the following frame and may spill over again.
#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace world {

class AtlasMagickMerge : public engine::Component {
public:
    static constexpr int kVertexLimit = 63999;
    const char* typeName() const override { return "AtlasMagickMerge"; }
    void inspect(engine::Inspector& in) const override;
    // Runs the merge once when runInEditor is set, clearing it first.
    void update() override;
    // The merge. The merged mesh is in this object's own space, so the merge object may sit
    // anywhere (also under a moving road segment); i and count persist, so it merges once.
    void EditorCombined();

    engine::MaterialPtr mat;
    bool runInEditor = false;
    bool created = false;
    engine::GameObject* _overFill = nullptr;
    engine::GameObject* _temp = nullptr;
    std::vector<engine::MeshFilter*> meshFilters;  // unused
    int count = 0;
    int i = 0;

private:
    void makeOverflow();
    // The merged container goes at the frame's end; its pieces' meshes go as soon as they are
    // merged, so the collision tree built next can reuse their memory.
    void releaseContainedMeshes(const std::vector<engine::MeshFilter*>& pieces);
};

}  // namespace world
