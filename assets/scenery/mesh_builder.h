// Low-poly geometry builder for procedural content (cars, road, scenery). Every face gets its own
// vertices and one flat normal, so colours stay crisp per face. Points pass through `xf`, the
// builder's current placement, so a part can be written in its own frame.
#pragma once
#include <vector>

#include "engine/render/render.h"

namespace assets {

// One cross-section of a loft, across x at a given z: a bottom edge of half-width `wb` at `yb`,
// a widest belt line of half-width `wm` at `ym` and a top edge of half-width `wt` at `yt`.
struct Station {
    float z, yb, wb, ym, wm, yt, wt;
};

class MeshBuilder {
public:
    explicit MeshBuilder(const char* name = "mesh");
    engine::MeshPtr mesh;
    engine::Mat4 xf;  // applied to every point given

    // Quad a-b-c-d, counter-clockwise when seen from the side it faces.
    void quad(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, engine::Color col);
    void tri(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Color col);
    // Axis-aligned box (in the builder's frame), all six faces. A closed shape like this one has
    // its faces turned away from the eye skipped by the renderer, so solid scenery is a box even
    // where it sits on something: the hidden bottom costs two triangles, the culled back half
    // of the box saves its pixels.
    void box(engine::Vec3 center, engine::Vec3 size, engine::Color col);
    // Box without its bottom face: open, so drawn from both sides (a shape it is part of can
    // be seen from below or inside).
    void block(engine::Vec3 center, engine::Vec3 size, engine::Color col);
    // Upright prism/cylinder with `seg` sides from base centre, radius r, height h; capped on
    // top, and below too with `bottom` (closed: see box).
    void prism(engine::Vec3 base, float r, float h, int seg, engine::Color col, bool bottom = false);
    // Upright cone/pyramid: `seg` sides, base radius r, apex h above base; `bottom` closes it.
    void cone(engine::Vec3 base, float r, float h, int seg, engine::Color col, bool bottom = false);
    // Frustum between two radii; capped on top when `top` and r1 > 0, below when `bottom`. A
    // frustum stacked on another at the same ring leaves out the cap between them, so the two
    // make one closed shape.
    void frustum(engine::Vec3 base, float r0, float r1, float h, int seg, engine::Color col, bool bottom = false,
                 bool top = true);
    // Gable-roofed house: walls `size` (y = wall height), ridge along x, roof rise `rise`.
    void house(engine::Vec3 base, engine::Vec3 size, float rise, engine::Color wall, engine::Color roof);
    // Flat face facing +y or any way: a horizontal rectangle at height y.
    void flat(float x0, float x1, float z0, float z1, float y, engine::Color col);
    // Loft through stations ordered by increasing z, with both ends capped. Faces of strip k
    // (0 lower side, 1 upper side, 2 top) take colours[k].
    void loft(const std::vector<Station>& s, const engine::Color colours[3], bool capRear = true,
              bool capFront = true);

    // Placement helpers: xf = xf * trs.
    void push(engine::Vec3 t, float yawDeg = 0, engine::Vec3 s = {1, 1, 1});
    void pop();

private:
    std::vector<engine::Mat4> stack_;
};

}  // namespace assets
