/*
 * Forwards touches on the button to velocitytest::frendugmesipress, with report setting pressing
 * before the call.
 */
#include "game/run/oyunfrenui.h"

void oyunfrenui::awake() { mainscript = surucu ? surucu->getComponent<velocitytest>() : nullptr; }

void oyunfrenui::onPointerDown(const engine::PointerEvent&) { report(true); }

void oyunfrenui::onPointerUp(const engine::PointerEvent&) { report(false); }

// Being disabled while held counts as a release.
void oyunfrenui::onDisable() {
    if (pressing) report(false);
}

void oyunfrenui::report(bool down) {
    pressing = down;
    if (mainscript) mainscript->frendugmesipress(down);
}

