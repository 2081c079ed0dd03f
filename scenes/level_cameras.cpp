// Placeholder run cameras until the camera rig lands: four cameras carried by the car.
#include "engine/render/render.h"
#include "scenes/level_scene.h"

namespace scenes {
using namespace engine;

void buildLevelCameras(Scene& scene, LevelRefs& refs) {
    const Vec3 offsets[4] = {{0, 2.2f, -6}, {0, 3.5f, -10}, {0, 0.8f, 2.2f}, {-0.35f, 1.1f, 0.1f}};
    for (int i = 0; i < 4; ++i) {
        GameObject& cam = scene.create("kamera" + std::to_string(i), &refs.playerCar->transform());
        cam.transform().setLocalPosition(offsets[i]);
        cam.addComponent<Camera>();
        cam.setActive(i == 0);
        refs.cameras[i] = &cam;
    }
}

}  // namespace scenes
