/*
 * Forwards touches on the button to velocitytest::hizdugmesipress, with report setting pressing
 * before the call.
 */
#include "game/run/oyungazui.h"

void oyungazui::awake() { mainscript = surucu ? surucu->getComponent<velocitytest>() : nullptr; }

void oyungazui::onPointerDown(const engine::PointerEvent&) { report(true); }

void oyungazui::onPointerUp(const engine::PointerEvent&) { report(false); }

// Being disabled while held counts as a release.
void oyungazui::onDisable() {
    if (pressing) report(false);
}

void oyungazui::report(bool down) {
    pressing = down;
    if (mainscript) mainscript->hizdugmesipress(down);
}

