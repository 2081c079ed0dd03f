// Fifty levels, tuned by measurement with the autopilot steering by the buttons (bench/balance,
// ten seeds a cell). The traffic, not the car, sets the pace: it never speeds up, so now and
// then all four lanes fill with slow cars, and the longer a level the likelier such a wall. So
// the distance grows slowly, 2 km at level 1 to 10 km at level 50 (a run pays one unit of money
// per 5 m), and the seconds a kilometre fall from 52.5 (level 1) through 40 (level 10), 28
// (level 20) and 25.6 (level 35) to 25 (level 50). Finished runs of ten: car 1 bare / car 1
// fully upgraded / car 8 bare / car 8 upgraded / car 18 bare / car 18 upgraded:
//   level 1: 2 km in 105 s: 9, 10, 10, 10, 9, 10 (car 1 bare with 50 s to spare, median);
//   level 20: 5 km in 140 s: 5, 6, 5, 8, 9, 10;
//   level 35: 8 km in 205 s: 1, 3, 3, 6, 7, 8;
//   level 50: 10 km in 250 s: 0, 2, 4, 5, 6, 8.
// Where two neighbouring levels share a distance, the later one gives no more time.
#include "scenes/level_tables.h"

namespace scenes {

const std::vector<int>& levelSeconds() {
    static const std::vector<int> seconds = {
        105, 100, 100,  95, 140, 135, 130, 130, 125, 120,
        155, 150, 145, 140, 135, 130, 160, 150, 145, 140,
        140, 140, 165, 165, 165, 160, 160, 160, 185, 185,
        185, 185, 180, 180, 205, 205, 205, 205, 205, 205,
        230, 230, 230, 225, 225, 225, 250, 250, 250, 250,
    };
    return seconds;
}

const std::vector<int>& levelKilometres() {
    static const std::vector<int> kilometres = {
         2,  2,  2,  2,  3,  3,  3,  3,  3,  3,
         4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
         5,  5,  6,  6,  6,  6,  6,  6,  7,  7,
         7,  7,  7,  7,  8,  8,  8,  8,  8,  8,
         9,  9,  9,  9,  9,  9, 10, 10, 10, 10,
    };
    return kilometres;
}

}  // namespace scenes
