/*
 * Shows the run controller's nitro state on the fill image: awake finds the controller and keeps
 * the image's own colour, then lateUpdate derives fill, tint and alpha from both.
 */
#include "game/run/nosgostergesi.h"

#include <algorithm>

#include "game/run/velocitytest.h"

using namespace engine;

void nosgostergesi::inspect(Inspector& in) const {
    in.field("doluluk", doluluk);
    in.field("soluk", soluk);
    in.field("yaniyor", yaniyor);
}

void nosgostergesi::awake() {
    mainscript = surucu ? surucu->getComponent<velocitytest>() : nullptr;
    if (dolgu) restrengi_ = dolgu->color;
}

void nosgostergesi::lateUpdate() {
    if (!mainscript || !dolgu) return;
    doluluk = std::clamp(mainscript->nosmiktar / 100.0f, 0.0f, 1.0f);
    soluk = mainscript->hizdugmesi;
    yaniyor = mainscript->nitroPushing();
    dolgu->fillAmount = doluluk;
    Color c = yaniyor ? yanmarengi : restrengi_;
    // The alpha is replaced outright, so 0.35 or 1 applies whichever tint was picked.
    c.a = soluk ? kDimmedAlpha : 1.0f;
    dolgu->color = c;
}
