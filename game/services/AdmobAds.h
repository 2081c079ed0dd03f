// The one object of the game that lives for the whole process: it survives every scene change
// and carries the per-level time and distance tables (and, later, the advertising state).
// Reached through AdmobAds::Instance or the object tagged "admobads".
#pragma once
#include <vector>

#include "engine/core/core.h"

class AdmobAds : public engine::Component {
public:
    // The live instance, or null before the splash scene's object wakes (and after it is freed).
    static AdmobAds* Instance;

    // Set by the scene before awake, then never changed. Entry level - 1.
    std::vector<int> bolumsure;   // time limit of each level, seconds
    std::vector<int> bolumkackm;  // distance of each level, kilometres

    // Time limit in seconds of a level (city number from 1). A level past the table reads the
    // last entry and one below 1 the first, so a city the table lacks (the one after the last,
    // which the garage opens when the last is finished) is never read out of range; an empty
    // table reads 0.
    int bolumsureal(int kacincilevel) const;
    // Distance in kilometres of a level, with the same rule.
    int bolumkmal(int kacincilevel) const;

    // The first instance becomes Instance and survives scene loads; any later instance has its
    // object destroyed at once, leaving the first and its tables in place.
    void awake() override;
    void onDestroy() override;
    ~AdmobAds() override;

    const char* typeName() const override { return "AdmobAds"; }
    void inspect(engine::Inspector& in) const override;
};
