// Parametric low-poly car body: a lofted lower body with wheel arches, a cabin with glass,
// bumpers, lights, an optional spoiler and a shadow blob. All values in the car's frame.
#pragma once
#include "engine/render/render.h"

namespace assets {

struct CarStyle {
    const char* kind;
    engine::Color paint;   // the model's own colour (kept by cars that are never repainted)
    float sill;            // underside of the body (m)
    float belt;            // top of the doors; the cabin sits on it
    float hoodNose, hoodBase;   // hood height at the nose and at the windscreen base
    float deckTail, deckBase;   // boot height at the tail and at the rear window base
    float windscreen;      // windscreen base, metres behind the nose
    float roofFront;       // roof front edge, metres behind the nose
    float roofRear;        // roof rear edge, metres ahead of the tail
    float rearWindow;      // rear window base, metres ahead of the tail
    float roofY;           // roof height
    float roofInset;       // roof half-width = half-width - roofInset
    int spoiler;           // 0 none, 1 boot lip, 2 wing on struts, 3 roof spoiler
    bool offroad;          // roof rails, light bar, chunky bumpers
    // The rear, so cars tell apart from behind: tail lights 0 corner blocks, 1 a light bar
    // across the tail, 2 twin lamps a side, 3 tall lamps up the corners; a diffuser (dark
    // valance with fins) under the bumper moves the number plate up. The tail pipes are the
    // level car's own accessories, placed per car.
    int tailLights = 0;
    bool diffuser = false;
};

struct CarFrame {
    float tail, nose;            // z of the rear and front ends
    float halfWidth;
    float frontAxle, rearAxle;   // z
    float frontArch, rearArch;   // half-length of the arch openings
    float trackHalf;             // smallest wheel |x|
};

struct CarMeshes {
    engine::MeshPtr paint, glass, trim, headlights, taillights, shadow;
};

CarMeshes buildCarMeshes(const CarStyle& s, const CarFrame& f, engine::Vec3 shift);

}  // namespace assets
