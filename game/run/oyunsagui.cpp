/*
 * Forwards touches on the button to velocitytest::sagabas, with report setting pressing before the
 * call.
 */
#include "game/run/oyunsagui.h"

void oyunsagui::awake() { mainscript = surucu ? surucu->getComponent<velocitytest>() : nullptr; }

void oyunsagui::onPointerDown(const engine::PointerEvent&) { report(true); }

void oyunsagui::onPointerUp(const engine::PointerEvent&) { report(false); }

// Being disabled while held counts as a release.
void oyunsagui::onDisable() {
    if (pressing) report(false);
}

void oyunsagui::report(bool down) {
    pressing = down;
    if (mainscript) mainscript->sagabas(down);
}

