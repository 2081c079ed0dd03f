// oyunfrenui: the brake button of the run; tells velocitytest::frendugmesipress on touch-down and touch-up.
#pragma once
#include "game/run/run_button.h"

class oyunfrenui : public RunButton {
public:
    const char* typeName() const override { return "oyunfrenui"; }

protected:
    void tell(velocitytest& run, bool down) override { run.frendugmesipress(down); }
};
