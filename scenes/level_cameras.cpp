// The four run cameras (kameralar 0..3) and the camera rig:
//   0 chase and 1 far chase ride the rig "kameratakip" (at the car, turned by dragging, with
//     kameratakipc on the rig itself so its pitch and roll stay its own); 0 is the "MainCamera"
//     that the car assembly moves for cars 14 and 15;
//   2 bumper, on the car's nose, seated just ahead of the mounted body by BodyCamera;
//   (0 and 1 shake a little with speed, kamerasarsinti)
//   3 roof, carried by the leaning body and seated over the back of the mounted body's roof
//     by BodyCamera (the roof and bonnet in view), with CarCamera smoothing it back to the
//     world axes.
#include "engine/render/render.h"
#include "game/camera/CarCamera.h"
#include "game/camera/BodyCamera.h"
#include "game/camera/kamerasarsinti.h"
#include "game/camera/kameratakipc.h"
#include "scenes/level_scene.h"

namespace scenes {
using namespace engine;

namespace {
struct CameraPlace {
    const char* name;
    Vec3 position;
    float pitch;  // degrees, down toward the road
    float fov;
};
constexpr CameraPlace kPlaces[4] = {
    {"kamera0", {0, 2.3f, -6.2f}, 10, 60},
    {"kamera1", {0, 3.6f, -10.5f}, 11, 58},
    {"kamera2", {0, 0.78f, 2.45f}, 2, 66},
    {"kamera3", {-0.36f, 1.12f, -0.15f}, 4, 68},
};

Transform& mountFor(GameObject& car, int index, Transform& rig) {
    if (index < 2) return rig;
    if (index == 3)
        if (Transform* body = car.transform().find("carbodyyekseni/carbodysagasola/carbodyonearkaya/govde")) return *body;
    return car.transform();
}
}  // namespace

void buildLevelCameras(Scene& scene, LevelRefs& refs) {
    GameObject* car = refs.playerCar;
    GameObject& rig = scene.create("kameratakip", car ? &car->transform() : nullptr);
    rig.addComponent<camera::kameratakipc>().kameratakip = &rig;
    for (int i = 0; i < 4; ++i) {
        const CameraPlace& p = kPlaces[i];
        Transform& parent = car ? mountFor(*car, i, rig.transform()) : rig.transform();
        GameObject& cam = scene.create(p.name, &parent);
        cam.transform().setLocalPosition(p.position);
        cam.transform().setLocalRotation(Quat::euler(p.pitch, 0, 0));
        auto& c = cam.addComponent<Camera>();
        c.fieldOfView = p.fov;
        c.nearClip = i >= 2 ? 0.1f : 0.3f;
        c.farClip = 600;
        if (i == 0) cam.setTag("MainCamera");
        if (i < 2) cam.addComponent<camera::kamerasarsinti>().surucu = car;  // the chase views shake with speed
        if (i == 2) cam.addComponent<camera::BodyCamera>(camera::BodyCamera::Seat::Nose);
        if (i == 3) {
            // Over the back of the roof, high enough that the roof and bonnet run out ahead in
            // the lower part of the picture: unlike the bumper view, the car is in sight.
            auto& seatOnRoof = cam.addComponent<camera::BodyCamera>(camera::BodyCamera::Seat::Roof);
            seatOnRoof.clearance = 0.6f;
            seatOnRoof.forward = -0.42f;
            cam.addComponent<camera::CarCamera>();
        }
        cam.setActive(i == 0);
        refs.cameras[static_cast<size_t>(i)] = &cam;
    }
}

}  // namespace scenes
