// Values of the menu's city map, settings, lucky wheel and wager lobby, set once here.
#pragma once
#include <array>

#include "game/menu/wheel_sectors.h"

namespace scenes::menuvalues {

// What each sector of the lucky wheel pays, entry sector - 1 (sector 13: the all-cars offer).
inline constexpr mainmenu::WheelPrizes kWheelPrizes = {{
    {35000, false}, {2000, false}, {3000, false}, {10000, false}, {5000, false}, {500, false},
    {20000, false}, {1000, false}, {50, false},   {300, false},   {20000, false}, {1000, false},
    {0, true},      {900, false},  {10, false},   {2500, false},
}};

// Stakes the lobby offers, in thousands of money.
inline constexpr std::array<int, 6> kStakes = {1, 2, 5, 10, 25, 50};

// The languages of the settings, in the order the arrows step through them: the localisation
// service's codes, and each flag as three bands (colours as 0xRRGGBB), across or down.
struct Flag {
    const char* code;
    std::array<unsigned, 3> bands;
    bool vertical;  // bands side by side (true) or stacked
};
inline constexpr std::array<Flag, 8> kLanguages = {{
    {"en", {0x012169, 0xC8102E, 0x012169}, false},  // a blue field with the red cross band
    {"tr", {0xE30A17, 0xE30A17, 0xE30A17}, false},  // red, with the white crescent drawn over it
    {"de", {0x000000, 0xDD0000, 0xFFCE00}, false},
    {"es", {0xAA151B, 0xF1BF00, 0xAA151B}, false},
    {"fr", {0x0055A4, 0xFFFFFF, 0xEF4135}, true},
    {"it", {0x009246, 0xFFFFFF, 0xCE2B37}, true},
    {"pt", {0x006600, 0xFF0000, 0xFF0000}, true},
    {"ru", {0xFFFFFF, 0x0039A6, 0xD52B1E}, false},
}};

}  // namespace scenes::menuvalues
