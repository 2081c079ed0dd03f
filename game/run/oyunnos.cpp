/*
 * Forwards touches on the button to velocitytest::nosdugmesipress, with report setting pressing
 * before the call.
 */
#include "game/run/oyunnos.h"

void oyunnos::awake() { mainscript = surucu ? surucu->getComponent<velocitytest>() : nullptr; }

void oyunnos::onPointerDown(const engine::PointerEvent&) { report(true); }

void oyunnos::onPointerUp(const engine::PointerEvent&) { report(false); }

// Being disabled while held counts as a release.
void oyunnos::onDisable() {
    if (pressing) report(false);
}

void oyunnos::report(bool down) {
    pressing = down;
    if (mainscript) mainscript->nosdugmesipress(down);
}

