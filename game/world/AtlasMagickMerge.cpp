/*
 * Bakes child meshes into one render and collision mesh when the run flag is raised, passing
 * pieces beyond the vertex budget down a chain of sibling objects. One merge collects pieces,
 * moves the surplus out, builds the combined mesh, drops the source meshes and then destroys the
 * first child, which is taken to hold the pieces. The surplus must leave before that destruction,
 * and the sibling is flagged last so that its own update does the next merge.
 */
#include "game/world/AtlasMagickMerge.h"

#include "engine/physics/physics.h"

namespace world {
using namespace engine;

void AtlasMagickMerge::inspect(Inspector& in) const {
    in.field("runInEditor", runInEditor);
    in.field("created", created);
    in.field("count", count);
    in.field("i", i);
}

void AtlasMagickMerge::update() {
    if (!runInEditor) return;
    runInEditor = false;
    EditorCombined();
}

void AtlasMagickMerge::makeOverflow() {
    Scene& s = scene();
    // A sibling with this object's pose, so the moved pieces keep their place if this object moves.
    _overFill = &s.create("AtlasMagickOverFill", transform().parent());
    _overFill->transform().setLocalPosition(transform().localPosition());
    _overFill->transform().setLocalRotation(transform().localRotation());
    _overFill->transform().setLocalScale(transform().localScale());
    _overFill->addComponent<AtlasMagickMerge>().mat = mat;
    _overFill->addComponent<MeshRenderer>();
    _overFill->addComponent<MeshCollider>();
    // This holder is the sibling's first child, the one the sibling's own merge will release and
    // destroy.
    _temp = &s.create("PlaceHere", &_overFill->transform());
    created = true;
}

// Walks up from each piece, so only those below the first child lose their mesh; pieces already
// moved to the overflow holder no longer have that ancestor and keep theirs.
void AtlasMagickMerge::releaseContainedMeshes(const std::vector<MeshFilter*>& pieces) {
    if (transform().childCount() == 0) return;
    const Transform* container = transform().child(0);
    for (MeshFilter* piece : pieces)
        for (const Transform* t = piece->transform().parent(); t; t = t->parent())
            if (t == container) {
                piece->sharedMesh.reset();
                break;
            }
}

void AtlasMagickMerge::EditorCombined() {
    std::vector<MeshFilter*> pieces = gameObject().getComponentsInChildren<MeshFilter>();
    struct Entry { MeshPtr mesh; Mat4 m; };
    std::vector<Entry> taken;
    // Cancels this object's pose: with no rotation or scale, a piece at world z = 210 under an
    // object at z = 200 is merged at z = 10.
    const Mat4 toLocal = transform().localToWorld().inverseAffine();
    for (; i < static_cast<int>(pieces.size()); ++i) {
        MeshFilter* piece = pieces[static_cast<size_t>(i)];
        // Tested before the piece is added, so the total may pass the limit once: at 63000 a
        // 5000-vertex piece is still taken, giving 68000, and the next piece opens the overflow.
        if (count > kVertexLimit && !_overFill) makeOverflow();
        if (created) {
            piece->transform().setParent(&_temp->transform(), true);
            continue;
        }
        if (!piece->sharedMesh) continue;
        taken.push_back({piece->sharedMesh, toLocal * piece->transform().localToWorld()});
        count += static_cast<int>(piece->sharedMesh->vertexCount());
    }
    auto* own = gameObject().getComponent<MeshFilter>();
    // Ran before: nothing new was taken, so the merged mesh stays as it is.
    if (own && taken.empty()) return;
    if (!own) own = &gameObject().addComponent<MeshFilter>();
    auto merged = std::make_shared<Mesh>();
    merged->name = gameObject().name() + " merged";
    size_t vertices = 0, indices = 0;
    for (const Entry& e : taken) {
        vertices += e.mesh->positions.size();
        indices += e.mesh->indices.size();
    }
    meshes::reserve(*merged, vertices, indices);  // the merged arrays are sized once
    for (const Entry& e : taken) meshes::append(*merged, *e.mesh, e.m);
    own->sharedMesh = merged;
    // These entries share ownership of the source meshes; if they stayed, the resets that follow
    // would free nothing.
    taken.clear();
    releaseContainedMeshes(pieces);

    auto* col = gameObject().getComponent<MeshCollider>();
    if (!col) col = &gameObject().addComponent<MeshCollider>();
    col->setMesh(nullptr);
    col->setMesh(merged);
    auto* r = gameObject().getComponent<MeshRenderer>();
    if (!r) r = &gameObject().addComponent<MeshRenderer>();
    r->setSharedMaterial(mat);

    // The container of the merged pieces goes now: hidden at once, freed at the end of the frame.
    if (transform().childCount() > 0) {
        GameObject& container = transform().child(0)->gameObject();
        container.setActive(false);
        scene().destroy(container);
    }
    if (_overFill)
        if (auto* next = _overFill->getComponent<AtlasMagickMerge>()) next->runInEditor = true;
}

}  // namespace world
