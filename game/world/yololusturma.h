// Endless road: every 2 s, moves the road segment the car has left behind to the far end of the
// road, one segment per call. Segment j of cycle c stands at (200, 0, 4320 c + 216 j).
#pragma once
#include <array>

#include "engine/core/core.h"

namespace world {

class yololusturma : public engine::Component {
public:
    static constexpr int kSegmentCount = 20;
    static constexpr int kSegmentLength = 216;                            // metres along z
    static constexpr int kCycleLength = kSegmentCount * kSegmentLength;   // 4320
    static constexpr float kSegmentX = 200;
    static constexpr int kMargin = 20;  // metres the car must be past a segment's end

    const char* typeName() const override { return "yololusturma"; }
    void inspect(engine::Inspector& in) const override;
    // Registers yolabak: first call after 1 s, then every 2 s (scaled time).
    void start() override;
    // Moves at most one segment: the next one, once the car is beyond its end plus the margin.
    void yolabak();

    std::array<engine::GameObject*, kSegmentCount> yollar{};  // scene: segment j at entry j
    engine::GameObject* araba = nullptr;                       // scene: the player's car
    int kacinciyol = 1;   // 1-based number of the next segment to move
    int yolkackere = 0;   // z offset of the current cycle (multiples of 4320)
};

}  // namespace world
