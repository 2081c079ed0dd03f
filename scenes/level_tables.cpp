// Fifty levels. The distance grows by about 0.6 km a level (2 km to 31 km) and the average speed
// a level asks for, distance / time, rises from about 70 km/h to 250 km/h:
//   level 1: 2 km in 105 s (69 km/h), easy in car 1, whose top speed is 200-240 km/h;
//   level 20: 13 km in 335 s (140 km/h);
//   level 35: 22 km in 405 s (196 km/h), the first city car 18 (34 completed) can drive;
//   level 50: 31 km in 445 s (251 km/h), tight even for the fastest car fully upgraded (its top
//   speed is about 300-390 km/h, and traffic and the start from rest cost a fair share of that).
// Where two neighbouring levels share a distance, the later one gives less time.
#include "scenes/level_tables.h"

namespace scenes {

const std::vector<int>& levelSeconds() {
    static const std::vector<int> seconds = {
        105, 100, 140, 135, 170, 205, 195, 225, 215, 245,
        270, 260, 285, 275, 295, 315, 310, 325, 315, 335,
        350, 345, 360, 350, 365, 380, 370, 385, 375, 385,
        400, 390, 405, 395, 405, 415, 410, 420, 410, 420,
        430, 425, 435, 425, 435, 445, 435, 445, 440, 445,
    };
    return seconds;
}

const std::vector<int>& levelKilometres() {
    static const std::vector<int> kilometres = {
         2,  2,  3,  3,  4,  5,  5,  6,  6,  7,
         8,  8,  9,  9, 10, 11, 11, 12, 12, 13,
        14, 14, 15, 15, 16, 17, 17, 18, 18, 19,
        20, 20, 21, 21, 22, 23, 23, 24, 24, 25,
        26, 26, 27, 27, 28, 29, 29, 30, 30, 31,
    };
    return kilometres;
}

}  // namespace scenes
