// Into and out of the garage, and its three sub-menus (colours, performance, horn and lights).
#include "engine/prefs/prefs.h"
#include "game/menu/UIManagerMenu.h"
#include "game/menu/menu_texts.h"
#include "game/garage/clicksolsag.h"
#include "game/save/save_keys.h"

using namespace engine;
namespace keys = save::keys;

void UIManagerMenu::garagebutton() {
    if (hangiileri) {
        showInterstitial();
        bannerkapat();
        show(menuvideobutton, false);
        show(menuvideobuttongercek, false);
        bolumegirisdeneme();
        if ((menukacincigiris == 1 || menukacincigiris == 3 || menukacincigiris == 5) &&
            !Prefs::hasKey(keys::rateyapildimi))
            show(ratepleaseobject, true);
        return;
    }
    if (!butunarabalaracikmi) show(menuvideobutton, true);
    // The arrows of the car on show: the carousel opens on the selected car, not always car 1.
    const int shown = garage::clicksolsag::Instance ? garage::clicksolsag::Instance->suankiaraba : 1;
    if (solbuton) solbuton->interactable = shown != 1;
    if (sagbuton) sagbuton->interactable = shown != kacarabavar;
    hanginext = false;
    hangimenu = 0;
    clickcal();
    for (auto [a, s] : {std::pair{solbutonsaga, "solbutonsagaduzu"}, {sagbutonsola, "sagbutonsoladuzu"},
                        {coloranim, "colorbuttonduzu"}, {anim, "girispaneltersi"}, {hediyeanim, "hediyebuttontersi"},
                        {backbutonanim, "backbuttonduzu"}, {sharebuttonanim, "sharebuttonduzu"}})
        play(a, s);
    hangiileri = true;
    showNextCaption();
    show(iconplaygamesobject, false);
    // The menu may open on a locked car (the shop's grant reloads it on the car being looked
    // at): the garage shows that car's locked view, without paint, tune, lights or next.
    if (!owns(shown)) showLockedView(shown);
}

void UIManagerMenu::backbutton() {
    // During the wager countdown back aborts it, so no race starts behind the player's back.
    if (digeroyuncugeldimi) {
        multiplayerbitir();
        return;
    }
    Prefs::setInt(keys::multiplayeroyunmu, 2);
    multiplayeroyunmu = 2;
    if (hangimenu == 2) {
        show(supercarlogo, false);
        show(haritaarkaplan, false);
        refreshVideoButton();
        if (shareiconacikmi) {
            play(sharebutton2anim, "sharebutton2tersi");
            shareiconacikmi = false;
        } else if (boyabutton) {
            boyabutton->interactable = hangiaraba < 14;
        }
        hangimenu = 0;
        for (auto [a, s] : {std::pair{solbutonsaga, "solbutonsagaduzu"}, {sagbutonsola, "sagbutonsoladuzu"},
                            {coloranim, "colorbuttonduzu"}, {sharebuttonanim, "sharebuttonduzu"},
                            {nextanim, "nextbuttonduzu"}, {anim2, "ustimageduzu"}})
            play(a, s);
    } else if (hangimenu == 1) {
        clickcal();
        show(haritaarkaplan, false);
        play(nextbutton2, "scroolviewtersi");
        hangimenu = 0;
        if (hanginext) {
            for (auto [a, s] : {std::pair{backbutonanim, "backbuttontersi"}, {nextanim, "nextbuttonduzu"},
                                {anim2, "ustimageduzu"}, {anim, "girispanelduzu"}, {hediyeanim, "hediyebuttonduzu"}})
                play(a, s);
        } else {
            refreshVideoButton();
            for (auto [a, s] : {std::pair{solbutonsaga, "solbutonsagaduzu"}, {sagbutonsola, "sagbutonsoladuzu"},
                                {coloranim, "colorbuttonduzu"}, {sharebuttonanim, "sharebuttonduzu"},
                                {nextanim, "nextbuttonduzu"}, {anim2, "ustimageduzu"}})
                play(a, s);
        }
        if (boyabutton && hangiaraba < 14) boyabutton->interactable = true;
    } else if (hangimenu == 0) {
        show(haritaarkaplan, false);
        show(menuvideobutton, false);
        show(menuvideobuttongercek, false);
        bannerkapat();
        play(menukameraanim, "menukameraanimationtersi");
        hanginext = true;
        clickcal();
        for (auto [a, s] : {std::pair{solbutonsaga, "solbutonsagatersi"}, {sagbutonsola, "sagbutonsolatersi"},
                            {coloranim, "colorbuttontersi"}, {nextanim, "nextbuttonduzu"}, {anim, "girispanelduzu"},
                            {backbutonanim, "backbuttontersi"}, {hediyeanim, "hediyebuttonduzu"}})
            play(a, s);
        hangiileri = false;
        showNextCaption();
        play(sharebuttonanim, "sharebuttontersi");
        if (garage::clicksolsag::Instance) garage::clicksolsag::Instance->kullanilanaraciayarla(kullanilanaraba);
        hangiaraba = kullanilanaraba + 1;
        loadCarColours(hangiaraba);
        show(kilitresmiobject, false);
        closeSubMenu();
        if (boyabutton && hangiaraba < 14) boyabutton->interactable = true;
        if (googleplaybaglimi()) show(iconplaygamesobject, true);
    }
}

void UIManagerMenu::showNextCaption() {
    writeLine(nextbuttontext, mainmenu::text(hangiileri ? "city_map" : "to_garage"));
}

void UIManagerMenu::hideSubMenu(int which) {
    if (which == 3) play(kornaanim, "kornatersi");
    if (which == 2) play(manevraanim, "manevratersi");
    if (which == 1) {
        play(renkanim, "renklertersi");
        play(reflectiveanim, "reflectivetersi");
    }
}

void UIManagerMenu::closeSubMenu() {
    if (sonmenu < 1 || sonmenu > 3) return;
    hideSubMenu(sonmenu);
    sonmenu = 0;
    play(kamerakaydir, "kamerakaydirtersi");
}

// Opens sub-menu `which` (1 colours, 2 performance, 3 horn and lights) of the owned car on show
// after hiding the other one open; the one already open plays its show state again.
void UIManagerMenu::openSubMenu(int which) {
    // A locked car has none: its row slides away as it comes on show, and a tap in that moment
    // still reaches the row.
    if (!owns(hangiaraba)) return;
    clickcal();
    if (sonmenu != which) hideSubMenu(sonmenu);
    sonmenu = which;
    if (which == 1) {
        play(renkanim, "renklerduzu");
        play(reflectiveanim, "reflectiveduzu");
    }
    if (which == 2) play(manevraanim, "manevraduzu");
    if (which == 3) play(kornaanim, "kornaduzu");
    play(kamerakaydir, "kamerakaydirduzu");
}

void UIManagerMenu::renkbutton() { openSubMenu(1); }
void UIManagerMenu::motorbutton() { openSubMenu(2); }
void UIManagerMenu::farbutton() { openSubMenu(3); }

void UIManagerMenu::refreshVideoButton() {
    if (!butunarabalaracikmi) {
        if (!hangivideobuttonacildi)
            show(menuvideobutton, true);
        else if (videoreklambikere)
            show(menuvideobuttongercek, true);
    } else if (rewardedVideoReady() && videoreklambikere) {
        show(menuvideobuttongercek, true);
    }
}
