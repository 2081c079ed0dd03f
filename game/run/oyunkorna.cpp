/*
 * Forwards touches on the button to velocitytest::arabakornaplay, with report setting pressing
 * before the call.
 */
#include "game/run/oyunkorna.h"

void oyunkorna::awake() { mainscript = surucu ? surucu->getComponent<velocitytest>() : nullptr; }

void oyunkorna::onPointerDown(const engine::PointerEvent&) { report(true); }

void oyunkorna::onPointerUp(const engine::PointerEvent&) { report(false); }

// Being disabled while held counts as a release.
void oyunkorna::onDisable() {
    if (pressing) report(false);
}

void oyunkorna::report(bool down) {
    pressing = down;
    if (mainscript) mainscript->arabakornaplay(down);
}

