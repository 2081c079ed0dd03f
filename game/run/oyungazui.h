// oyungazui: the gas button of the run; tells velocitytest::hizdugmesipress on touch-down and touch-up.
#pragma once
#include "game/run/run_button.h"

class oyungazui : public RunButton {
public:
    const char* typeName() const override { return "oyungazui"; }

protected:
    void tell(velocitytest& run, bool down) override { run.hizdugmesipress(down); }
};
