// Fifty levels, tuned by measurement with the autopilot (bench/balance, ten seeds a cell). The
// traffic, not the car, sets the pace: it never speeds
// up, so now and then all four lanes fill with cars at 10 m/s that no driver gets through, and
// the longer a level the likelier such a wall. So the distance grows slowly, 2 km at level 1 to
// 10 km at level 50 (a run pays one unit of money per 5 m), and the average speed asked rises
// from 69 km/h to about 130 km/h. Finished runs of ten, autopilot, bare car / fully upgraded:
//   level 1: 2 km in 105 s (69 km/h): car 1 9/10 with 47 s to spare (median), every car 9-10/10;
//   level 20: 5 km in 155 s (116 km/h): car 1 4/10 and 5/10, car 8 7/10 and 9/10;
//   level 35: 8 km in 225 s (128 km/h): car 1 2/10, car 8 5/10, car 18 7/10 and 9/10;
//   level 50: 10 km in 280 s (129 km/h): car 1 1/10, car 8 3-4/10, car 18 6/10.
// Where two neighbouring levels share a distance, the later one gives no more time.
#include "scenes/level_tables.h"

namespace scenes {

const std::vector<int>& levelSeconds() {
    static const std::vector<int> seconds = {
        105, 100, 100,  95, 140, 135, 130, 130, 125, 120,
        155, 155, 150, 145, 140, 140, 170, 165, 160, 155,
        155, 155, 180, 180, 180, 180, 180, 175, 205, 205,
        200, 200, 200, 195, 225, 225, 225, 225, 225, 225,
        250, 250, 250, 250, 250, 250, 280, 280, 280, 280,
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
