// The shape the run's six control buttons share: a UI element that reports touch-down and
// touch-up to the velocitytest of `surucu` (the player's car). `pressing` is set before the run
// controller is told; each button says what it tells in tell().
#pragma once
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/run/velocitytest.h"

class RunButton : public engine::Component, public engine::PointerHandler {
public:
    void inspect(engine::Inspector& in) const override { in.field("pressing", pressing); }
    // Looks up mainscript once, when the button object is created.
    void awake() override { mainscript = surucu ? surucu->getComponent<velocitytest>() : nullptr; }
    void onPointerDown(const engine::PointerEvent&) override { report(true); }
    // The UI delivers the touch-up to the element that took the touch-down even when it has been
    // hidden since (the HUD hides at a pause or game over), so a release comes only from the real
    // touch-up and hiding the HUD never changes the run's held flags or engine volume.
    void onPointerUp(const engine::PointerEvent&) override { report(false); }

    bool pressing = false;
    engine::GameObject* surucu = nullptr;
    velocitytest* mainscript = nullptr;

protected:
    virtual void tell(velocitytest& run, bool down) = 0;

private:
    void report(bool down) {
        pressing = down;
        if (mainscript) tell(*mainscript, down);
    }
};
