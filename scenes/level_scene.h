// The five level scenes (build indices 3 to 7): one builder with per-level values.
// Each part of a level is built by its own function, each in its own file, in this order:
//   buildLevelWorld      road segments, side walls, ground, sky and fog, scenery  (level_world.cpp)
//   buildPlayerCar       the generic player car with velocitytest               (level_player.cpp)
//   assemblePlayerCar    car assembly components on the player car              (level_world.cpp)
//   buildLevelCameras    the four run cameras and the camera rig                (level_cameras.cpp)
//   buildLevelTraffic    the traffic controller and its pool of eighteen cars   (level_traffic.cpp)
//   buildLevelHud        the HUD canvas, control buttons, texts and banners     (level_hud.cpp)
//   buildLevelRunEnd     game over, crash overlay, pause menu, continue offer   (level_run_end.cpp)
//   wireLevel            scene references between the parts                     (level_scene.cpp)
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace engine {
class Animator;
}
class velocitytest;

namespace scenes {

// Lane centres (x) of the four lanes; the player starts in lanes[kPlayerStartLane] at z = 0.
// Only the leftmost lies at or below x = 294 and only the rightmost at or above 300.
inline constexpr std::array<float, 4> kLaneX = {293.0f, 296.25f, 299.5f, 302.75f};
inline constexpr int kPlayerStartLane = 2;
inline constexpr float kRoadY = 0.0f;  // top surface of the road

// What the parts hand each other while a level is built.
struct LevelRefs {
    int buildIndex = 3;
    engine::GameObject* playerCar = nullptr;
    std::array<engine::GameObject*, 4> cameras{};  // kameralar 0..3
    engine::GameObject* traffic = nullptr;         // the object named "trafikolusturma"
    engine::GameObject* hudCanvas = nullptr;
    std::vector<engine::Animator*> runEndAnimators;  // velocitytest's animator entries 4..16
};

void buildLevelScene(engine::Scene& scene, int buildIndex);

void buildLevelWorld(engine::Scene& scene, LevelRefs& refs);
void buildPlayerCar(engine::Scene& scene, LevelRefs& refs);
void assemblePlayerCar(engine::Scene& scene, LevelRefs& refs);
void buildLevelCameras(engine::Scene& scene, LevelRefs& refs);
void buildLevelTraffic(engine::Scene& scene, LevelRefs& refs);
void buildLevelHud(engine::Scene& scene, LevelRefs& refs);
void buildLevelRunEnd(engine::Scene& scene, LevelRefs& refs);
void wireLevel(engine::Scene& scene, LevelRefs& refs);
// The run-end screens' references and buttons on the run controller (part of wireLevel).
void wireRunEnd(engine::Scene& scene, const LevelRefs& refs, ::velocitytest& vt);

}  // namespace scenes
