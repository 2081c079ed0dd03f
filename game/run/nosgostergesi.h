// nosgostergesi: the nitro gauge beside the nitro button. After every frame its fill shows the
// run's nitro store (velocitytest::nosmiktar, 100 full, 0 empty), so the player sees it drain
// before the button goes. Gas overrides nitro (the gas force applies while both are held), so
// the gauge tells the three states apart: burning (nitro pushing: the fill glows in the boost
// colour and drains), waiting (gas held: dimmed, nothing burns) and idle.
#pragma once
#include "engine/core/core.h"
#include "engine/ui/ui.h"

class velocitytest;

class nosgostergesi : public engine::Component {
public:
    const char* typeName() const override { return "nosgostergesi"; }
    void inspect(engine::Inspector& in) const override;
    void awake() override;
    void lateUpdate() override;

    engine::GameObject* surucu = nullptr;  // the player's car (scene editor)
    engine::Image* dolgu = nullptr;        // the fill, scaled by fillAmount (scene editor)
    engine::Color yanmarengi{1, 0.96f, 0.78f, 1};  // the fill while nitro pushes (scene editor)
    velocitytest* mainscript = nullptr;    // looked up at awake
    float doluluk = 1;                     // fill shown, 0..1
    bool soluk = false;                    // dimmed: gas held, nitro would add nothing
    bool yaniyor = false;                  // nitro pushes and burns this frame

    static constexpr float kDimmedAlpha = 0.35f;

private:
    engine::Color restrengi_{};  // the fill's own colour, taken at awake
};
