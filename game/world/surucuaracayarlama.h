// Turns the level's generic player car into the car chosen in the garage, once, when its object
// is created (awake), so the drive model, controls and cameras find a finished car at start-up:
// wheels, body model, collision box, accessories, engine sound, paint, and for cars 14 and 15 the
// main camera's place.
#pragma once
#include <array>
#include <optional>

#include "engine/core/core.h"

namespace world {

// One car's fixed geometry, in the car's frame (+z forward, +x right, y up, ground at y = 0).
struct CarRow {
    float wheels[4][2];   // (x, z) of front right, rear right, rear left, front left
    engine::Vec3 boxCenter, boxSize, bodyOffset;
    engine::Vec3 lowPair, highPair;  // accessories 0/2 and 4 as given; 1/3 and 5 mirrored in x
};
inline constexpr float kWheelY = 0.351f;
inline constexpr int kCarCount = 18;
// The row of car number 1..18, or nullptr outside that range.
const CarRow* carRow(int carNumber);
// The level's paint for colour number 1..9 (none for any other number).
std::optional<engine::Color> paintColour(int arabarengi);

class surucuaracayarlama : public engine::Component {
public:
    const char* typeName() const override { return "surucuaracayarlama"; }
    void inspect(engine::Inspector& in) const override;
    void awake() override;

    // Scene references.
    std::array<engine::GameObject*, 4> lastikler{};   // 0 FR, 1 RR, 2 RL, 3 FL
    engine::GameObject* arabatemelobject = nullptr;  // carries the BoxCollider sized here
    engine::GameObject* parentobject = nullptr;      // the body model is mounted under it
    std::array<engine::GameObject*, 6> digerobjeler{};
    engine::GameObject* enginesoundobject = nullptr; // carries the engine AudioSource

    // Own state.
    engine::GameObject* kamera1 = nullptr;
    int kacinciaraba = 1;
    int arabarengi = 1;
    engine::GameObject* koyulanaraba = nullptr;
    // Rebuilt at every set-up from the car's row; all 0 for a number without a row.
    static std::array<float, 21> arababilgileri;  // wheels 0-11, box centre 12-14, size 15-17, offset 18-20
    static std::array<float, 6> digerbilgiler;    // low pair 0-2, high pair 3-5

    static constexpr engine::Vec3 kSpecialCameraPos{0, 4.14f, -5.96f};
    static constexpr float kSpecialCameraPitch = 19.76f;  // degrees about x, tilted down

private:
    void fillTables();
    void placeWheels();
    void mountBody();
    void sizeCollider();
    void placeAccessories();
    void startEngineSound();
    void paint();
};

}  // namespace world
