// oyunkorna: the horn button of the run; tells velocitytest::arabakornaplay on touch-down and touch-up.
#pragma once
#include "game/run/run_button.h"

class oyunkorna : public RunButton {
public:
    const char* typeName() const override { return "oyunkorna"; }

protected:
    void tell(velocitytest& run, bool down) override { run.arabakornaplay(down); }
};
