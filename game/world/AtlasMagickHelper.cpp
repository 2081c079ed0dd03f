#include "game/world/AtlasMagickHelper.h"

#include "game/world/StaticScenery.h"

namespace world {
using namespace engine;

void AtlasMagickHelper::inspect(Inspector& in) const {
    in.field("makestatic", makestatic);
    in.field("complete", complete);
    in.field("meshLocation", meshLocation);
}

void AtlasMagickHelper::start() {
    auto* filter = gameObject().getComponent<MeshFilter>();
    if (!filter || !origMesh) return;  // nothing to give the copy to: set-up does not complete
    auto copy = std::make_shared<Mesh>();
    copy->positions = origMesh->positions;
    copy->normals = origMesh->normals;
    copy->colors = origMesh->colors;
    copy->indices = origMesh->indices;
    // A coordinate set of the wrong length would leave vertices without coordinates (or read
    // past the end): keep the model's own set in that case.
    if (uvs.size() == copy->positions.size()) copy->uvs = std::move(uvs);
    else {
        copy->uvs = origMesh->uvs;
        logLine("AtlasMagickHelper: " + gameObject().name() + ": atlas coordinates do not match the mesh");
    }
    copy->name = "Clone: " + origMesh->name;
    copy->version = origMesh->version + 1;
    filter->sharedMesh = copy;
    // The copy holds all it needs: letting go of the model and the coordinates here frees a
    // model only this object used before the scenery merge builds its big arrays.
    uvs = {};
    origMesh.reset();
    if (auto* r = gameObject().getComponent<MeshRenderer>()) r->setSharedMaterial(uvMaterial);
    if (makestatic && !isStaticScenery(gameObject())) gameObject().addComponent<StaticScenery>();
    complete = true;
}

}  // namespace world
