// Low-poly scenery props, authored at their own origin on the ground (y = 0), in the colours
// given. Rotating parts (windmill sails, turbine rotors) are separate meshes with their hub at
// the origin so a rotor component can turn them about their own axis.
#pragma once
#include "engine/render/render.h"

namespace assets {

engine::MeshPtr deciduousTree(engine::Color leaf, engine::Color trunk, float height);
engine::MeshPtr pineTree(engine::Color leaf, engine::Color trunk, float height, bool snow);
engine::MeshPtr palmTree(engine::Color leaf, engine::Color trunk, float height);
engine::MeshPtr cactus(engine::Color body, float height);
engine::MeshPtr hill(engine::Color col, float radius, float height, bool snowCap);
engine::MeshPtr mesa(engine::Color col, float radius, float height);
engine::MeshPtr rock(engine::Color col, float size);
engine::MeshPtr farmhouse(engine::Color wall, engine::Color roof);
engine::MeshPtr barn(engine::Color wall, engine::Color roof);
engine::MeshPtr tower(engine::Color wall, engine::Color windows, float width, float depth, float height);
engine::MeshPtr streetLamp(engine::Color pole, engine::Color light);
engine::MeshPtr cabin(engine::Color wall, engine::Color roof);
engine::MeshPtr sea(engine::Color water, float width, float length);
// Windmill: body (tower and cap, hub at height 9.5 facing -x) and sails (in the y-z plane).
constexpr float kWindmillHubHeight = 9.5f;
engine::MeshPtr windmillBody(engine::Color wall, engine::Color roof);
engine::MeshPtr windmillSails(engine::Color frame, engine::Color cloth);
// Wind turbine: tower with nacelle (hub at 38 m facing -z) and a three-bladed rotor in x-y.
constexpr float kTurbineHubHeight = 38.0f;
engine::MeshPtr turbineTower(engine::Color col);
engine::MeshPtr turbineRotor(engine::Color col);
// A scenery car or lorry, along +z, for the cars that drive on their own.
engine::MeshPtr sceneryCar(engine::Color paint);
// A lorry modelled along +x (turned onto the road by teslagameplayrotate).
engine::MeshPtr sceneryLorryAlongX(engine::Color cab, engine::Color box);

}  // namespace assets
