// Triangle order for back-face culling: a mesh's triangles are wound to agree with their
// normals, and those of closed parts (every edge shared by exactly two triangles that run it in
// opposite directions, normals pointing out) come first. Only those can have their back faces
// culled without a hole showing: an open sheet, a part with inward normals or a surface seen
// from behind is drawn from both sides, as before.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine::gl {

struct CullOrder {
    std::vector<uint32_t> indices;  // the mesh's valid triangles, closed parts' first
    size_t closedIndices = 0;       // how many of `indices` belong to closed parts
};

// Positions and normals are per vertex (normals.size() == positions.size()); triangles with an
// index out of range are dropped. A triangle whose winding disagrees with the sum of its
// vertices' normals is turned round. Vertices at the same place (to a quarter millimetre)
// count as one, since flat-shaded meshes give every face its own copies.
CullOrder cullOrder(const std::vector<Vec3>& positions, const std::vector<Vec3>& normals,
                    const std::vector<uint32_t>& indices);

}  // namespace engine::gl
