/*
 * Recycles a fixed set of road segments: a repeating check compares the car's z with the end of
 * the next segment, moves that segment forward and advances the two counters that the following
 * check reads.
 */
#include "game/world/yololusturma.h"

namespace world {
using namespace engine;

void yololusturma::inspect(Inspector& in) const {
    in.field("kacinciyol", kacinciyol);
    in.field("yolkackere", yolkackere);
}

void yololusturma::start() {
    invokeRepeating("yolabak", &yololusturma::yolabak, 1.0f, 2.0f);
}

void yololusturma::yolabak() {
    if (!araba) return;
    const float z = araba->transform().position().z;
    const int n = kacinciyol;
    const int b = yolkackere;
    // With b = 0 and n = 1 the car must pass z = 236; the segment then goes to 4320.
    if (z <= static_cast<float>(b + kSegmentLength * n + kMargin)) return;
    // Its own place one cycle further on: b + 4320 + 216 (n - 1) = b + 216 n + 4104.
    if (GameObject* seg = yollar[n - 1])
        seg->transform().setPosition({kSegmentX, 0, static_cast<float>(b + kSegmentLength * n + 4104)});
    // The count advances even for an empty entry, so one gap cannot stall the road.
    if (++kacinciyol == kSegmentCount + 1) {
        kacinciyol = 1;
        yolkackere += kCycleLength;
    }
}

}  // namespace world
