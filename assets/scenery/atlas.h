// A palette atlas: scenery colours laid out as cells of a 16 x 16 grid. A mesh's atlas
// coordinates put every vertex at the centre of the cell holding its vertex colour, so one atlas
// material serves all static scenery of a level (the colour itself rides on the vertex).
#pragma once
#include <vector>

#include "engine/render/render.h"

namespace assets {

class PaletteAtlas {
public:
    static constexpr int kGrid = 16;
    // Cell of a colour, added on first use; colours past the grid share the last cell.
    int cellOf(engine::Color c);
    engine::Vec2 cellCentre(int cell) const;
    std::vector<engine::Vec2> uvsFor(const engine::Mesh& m);
    size_t size() const { return colours_.size(); }

private:
    std::vector<engine::Color> colours_;
};

}  // namespace assets
