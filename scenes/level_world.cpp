// Placeholder world of a level until the road and scenery land: one flat static road slab
// along +z and the side walls, enough to drive on.
#include "engine/physics/physics.h"
#include "scenes/level_scene.h"

namespace scenes {
using namespace engine;

void buildLevelWorld(Scene& scene, LevelRefs&) {
    GameObject& road = scene.create("yol");
    road.transform().setLocalPosition({297.875f, kRoadY - 0.5f, 5000});
    road.addComponent<BoxCollider>().setSize({14, 1, 10400});
    for (float x : {290.5f, 305.25f}) {
        GameObject& wall = scene.create("yanduvar");
        wall.transform().setLocalPosition({x, kRoadY + 0.5f, 5000});
        wall.addComponent<BoxCollider>().setSize({0.5f, 1, 10400});
    }
}

void assemblePlayerCar(Scene&, LevelRefs&) {}

}  // namespace scenes
