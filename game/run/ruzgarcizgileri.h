// ruzgarcizgileri: wind streaks at the screen's left and right edges that sell speed. Nearing the
// run's high-speed threshold T (four fifths of the car's nominal top speed) faint horizontal
// lines start to rush outward from the middle of the picture (from 0.8 T); above it they grow
// denser, longer and brighter, fully so at 1.3 T.
// A dozen flat UI quads: nothing the renderer budget notices.
#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

class velocitytest;

class ruzgarcizgileri : public engine::Component {
public:
    const char* typeName() const override { return "ruzgarcizgileri"; }
    void inspect(engine::Inspector& in) const override;
    void awake() override;
    void lateUpdate() override;

    engine::GameObject* surucu = nullptr;          // the player's car (scene editor)
    std::vector<engine::GameObject*> cizgiler;     // the streaks, half anchored left, half right
    velocitytest* mainscript = nullptr;            // looked up at awake
    float guc = 0;                                 // 0 up to kFrom T, 1 from kFullAt T
    float yol = 0;                                 // how far the streaks have rushed (units)

    static constexpr float kFrom = 0.8f, kFullAt = 1.3f;  // multiples of the threshold
    static constexpr float kMaxAlpha = 0.55f;
};
