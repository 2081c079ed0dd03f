// The fields of the settings, the daily wheel and the wager lobby, by their own names, for the
// report and the debug overlay.
#include "game/menu/UIManagerMenu.h"

void UIManagerMenu::inspectPanels(engine::Inspector& in) const {
    in.field("digersesler", digersesler);
    in.field("kacincidil", kacincidil);
    in.field("egimhassasiyeti", egimhassasiyeti);
    in.field("gerisayim", gerisayim);
    in.field("gerisayimsaniye", gerisayimsaniye);
    in.field("saat", saat);
    in.field("dakika", dakika);
    in.field("saniye", saniye);
    in.field("gerisayimtext", gerisayimtext);
    in.field("sistemsaati", sistemsaati);
    in.field("sistemtarihi", sistemtarihi);
    in.field("eskisistemsaati", eskisistemsaati);
    in.field("eskisistemtarihi", eskisistemtarihi);
    in.field("wheelfortunehazirmi", wheelfortunehazirmi);
    in.field("kacinciwheelfortune", kacinciwheelfortune);
    in.field("spinSeconds", spinSeconds);
    in.field("spinStartAngle", spinStartAngle);
    in.field("spinSector", spinSector);
    in.field("reminderstring1", reminderstring1);
    in.field("digeroyuncugeldimi", digeroyuncugeldimi);
    in.field("multiplayerprogressbikere", multiplayerprogressbikere);
    in.field("kabuledilenstake", kabuledilenstake);
}
