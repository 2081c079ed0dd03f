// oyungazui: the gas button of the run. Reports touch-down and touch-up to the velocitytest of
// `surucu` (the player's car); `pressing` is set before the run controller is told.
#pragma once
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/run/velocitytest.h"

class oyungazui : public engine::Component, public engine::PointerHandler {
public:
    const char* typeName() const override { return "oyungazui"; }
    void inspect(engine::Inspector& in) const override { in.field("pressing", pressing); }
    // Looks up mainscript once, when the button object is created.
    void awake() override;
    void onPointerDown(const engine::PointerEvent&) override;
    void onPointerUp(const engine::PointerEvent&) override;
    // A button hidden while held never sees its touch-up: hiding it releases it.
    void onDisable() override;

    bool pressing = false;
    engine::GameObject* surucu = nullptr;
    velocitytest* mainscript = nullptr;

private:
    void report(bool down);
};

