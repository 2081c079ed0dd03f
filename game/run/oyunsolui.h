// oyunsolui: the steer-left button of the run; tells velocitytest::solabas on touch-down and touch-up.
#pragma once
#include "game/run/run_button.h"

class oyunsolui : public RunButton {
public:
    const char* typeName() const override { return "oyunsolui"; }

protected:
    void tell(velocitytest& run, bool down) override { run.solabas(down); }
};
