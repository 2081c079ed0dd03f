// oyunnos: the nitro button of the run; tells velocitytest::nosdugmesipress on touch-down and touch-up.
#pragma once
#include "game/run/run_button.h"

class oyunnos : public RunButton {
public:
    const char* typeName() const override { return "oyunnos"; }

protected:
    void tell(velocitytest& run, bool down) override { run.nosdugmesipress(down); }
};
