/*
 * Numbers colours in order of first use and converts each number into texture coordinates for mesh
 * vertices.
 */
#include "assets/scenery/atlas.h"

#include <cmath>

namespace assets {
using namespace engine;

int PaletteAtlas::cellOf(Color c) {
    auto same = [](Color a, Color b) {
        return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
    };
    for (size_t k = 0; k < colours_.size(); ++k)
        if (same(colours_[k], c)) return static_cast<int>(k);
    // A full grid of 256 cells returns 255 for a new colour without storing it.
    if (colours_.size() >= static_cast<size_t>(kGrid * kGrid)) return kGrid * kGrid - 1;
    colours_.push_back(c);
    return static_cast<int>(colours_.size() - 1);
}

Vec2 PaletteAtlas::cellCentre(int cell) const {
    const float s = 1.0f / kGrid;
    return {(static_cast<float>(cell % kGrid) + 0.5f) * s, (static_cast<float>(cell / kGrid) + 0.5f) * s};
}

std::vector<Vec2> PaletteAtlas::uvsFor(const Mesh& m) {
    // Vertices beyond the colour list keep the white cell, so white takes a cell even if no vertex
    // uses it.
    std::vector<Vec2> out(m.positions.size(), cellCentre(cellOf(Color{1, 1, 1, 1})));
    for (size_t v = 0; v < m.colors.size() && v < out.size(); ++v) out[v] = cellCentre(cellOf(m.colors[v]));
    return out;
}

}  // namespace assets
