// The level's sky, ambient light and fog, chosen when the level is built: the look alternates
// between 3 and 4 from one level load to the next through the saved key "kacinciskybox".
#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/core/math.h"

namespace world {

struct LevelLookValues {
    int number;               // 3 or 4
    const char* skyMaterial;  // resource name
    engine::Color ambient;
    engine::Color fog;
    float fogStart, fogEnd;   // metres
};
// Look 3 or 4 (any other number gives look 3).
const LevelLookValues& lookValues(int look);

class bolumayarlama : public engine::Component {
public:
    const char* typeName() const override { return "bolumayarlama"; }
    void inspect(engine::Inspector& in) const override;
    // Picks the look, stores it at once, and sets the scene's sky, ambient colour and fog; then
    // selects the engine's quality level from the saved "goruntukalitesiiyimi" when there is one.
    void awake() override;

    int kacinciskybox = 3;  // the look applied by this load: 3 or 4

private:
    void applySavedQuality();
};

}  // namespace world
