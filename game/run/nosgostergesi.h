// nosgostergesi: the nitro gauge beside the nitro button. After every frame its fill shows the
// run's nitro store (velocitytest::nosmiktar, 100 full, 0 empty), so the player sees it drain
// before the button goes. While gas is held nitro adds no force (the gas force applies), so the
// gauge dims then: it burns only with the gas released.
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
    velocitytest* mainscript = nullptr;    // looked up at awake
    float doluluk = 1;                     // fill shown, 0..1
    bool soluk = false;                    // dimmed: gas held, nitro would add nothing

    static constexpr float kDimmedAlpha = 0.35f;
};
