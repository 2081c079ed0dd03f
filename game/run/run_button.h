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
    void onPointerUp(const engine::PointerEvent&) override { report(false); }
    // A button hidden while held never sees its touch-up: hiding it releases it.
    void onDisable() override {
        if (pressing) report(false);
    }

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
