/*
 * Forwards touches on the button to velocitytest::solabas, with report setting pressing before the
 * call.
 */
#include "game/run/oyunsolui.h"

void oyunsolui::awake() { mainscript = surucu ? surucu->getComponent<velocitytest>() : nullptr; }

void oyunsolui::onPointerDown(const engine::PointerEvent&) { report(true); }

void oyunsolui::onPointerUp(const engine::PointerEvent&) { report(false); }

// Being disabled while held counts as a release.
void oyunsolui::onDisable() {
    if (pressing) report(false);
}

void oyunsolui::report(bool down) {
    pressing = down;
    if (mainscript) mainscript->solabas(down);
}

