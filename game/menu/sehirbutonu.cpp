/*
 * Derives one of three states from the highest open city and repaints the button from it; goster
 * must be called again when that number changes, since nothing here polls it.
 */
#include "game/menu/sehirbutonu.h"

#include "game/menu/menu_texts.h"

namespace mainmenu {

using engine::Color;

namespace {
// The palette's roles: accent for the city on offer, good for done, the panel for locked.
constexpr Color kOnOffer = Color::fromBytes(251, 165, 0);
constexpr Color kDone = Color::fromBytes(46, 120, 72);
constexpr Color kLocked = Color::fromBytes(44, 48, 64);
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kSecondary = Color::fromBytes(185, 192, 210);
}  // namespace

// With acik 4, city 3 is Done, 4 is OnOffer and 5 is Locked.
sehirbutonu::Durum sehirbutonu::durumOf(int sehir, int acik) {
    if (sehir < acik) return Durum::Done;
    return sehir == acik ? Durum::OnOffer : Durum::Locked;
}

void sehirbutonu::goster(int acik, int km, int sure) {
    durum = durumOf(sehir, acik);
    if (yuz) yuz->color = durum == Durum::OnOffer ? kOnOffer : durum == Durum::Done ? kDone : kLocked;
    if (numara) {
        numara->text = std::to_string(sehir);
        numara->color = durum == Durum::Locked ? kSecondary : kWhite;
    }
    // Other states clear the text, so a city just finished doesn't keep its old distance and time.
    if (bilgi)
        bilgi->text = durum == Durum::OnOffer ? std::to_string(km) + " " + text("unit_km") + "  " + std::to_string(sure) +
                                                    " " + text("unit_sec")
                                              : "";
    // Switched off as well as on, so repeated calls leave no stale mark; the city on offer shows
    // neither.
    if (tik) tik->setActive(durum == Durum::Done);
    if (kilit) kilit->setActive(durum == Durum::Locked);
}

void sehirbutonu::inspect(engine::Inspector& in) const {
    in.field("sehir", sehir);
    in.field("durum", durum == Durum::Done ? "done" : durum == Durum::OnOffer ? "onoffer" : "locked");
}

}  // namespace mainmenu
