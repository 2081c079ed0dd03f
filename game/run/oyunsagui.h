// oyunsagui: the steer-right button of the run; tells velocitytest::sagabas on touch-down and touch-up.
#pragma once
#include "game/run/run_button.h"

class oyunsagui : public RunButton {
public:
    const char* typeName() const override { return "oyunsagui"; }

protected:
    void tell(velocitytest& run, bool down) override { run.sagabas(down); }
};
