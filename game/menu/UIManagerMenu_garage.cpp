// The garage's car change, the purchase of a car, the grant of all cars and the colour flags of
// the selected car.
#include <algorithm>

#include "engine/prefs/prefs.h"
#include "game/menu/UIManagerMenu.h"
#include "game/menu/menu_texts.h"
#include "game/save/save_formats.h"
#include "game/save/save_keys.h"

using namespace engine;
namespace keys = save::keys;

namespace {
// The paint a newly owned car gets: white, a soft grey specular, reflection 0.7.
constexpr Color kResetSpec = Color::fromBytes(62, 62, 62, 128);
constexpr float kResetReflection = 0.7f;
// "Finish city 4 first": the line for a car that needs city `city` finished.
std::string finishCityFirst(int city) { return mainmenu::withNumber(mainmenu::text("finish_city_first"), std::to_string(city)); }
}  // namespace

void UIManagerMenu::arabadegistir(int sayi) {
    sayi = std::clamp(sayi, 1, kacarabavar);
    refreshVideoButton();
    clickcal();
    hangiaraba = sayi;

    if (sayi == 14 || sayi == 15) {
        play(menukameraanim, "menukameraanimationduzu");
        menukameraanimilkdefa = false;
    } else if (!menukameraanimilkdefa) {
        play(menukameraanim, "menukameraanimationtersi");
    }

    if (sayi == 1 && solbuton) solbuton->interactable = false;
    if (sayi == kacarabavar && sagbuton) sagbuton->interactable = false;
    if (sayi != 1 && sayi != kacarabavar) {
        if (solbuton) solbuton->interactable = true;
        if (sagbuton) sagbuton->interactable = true;
    }

    if (hangiarabalaracik[sayi - 1] != 0) {
        loadCarColours(sayi);
        showOwnedView(sayi);
    } else {
        showLockedView(sayi);
    }
    closeSubMenu();
}

void UIManagerMenu::loadCarColours(int carNumber) {
    const save::CarColours colours = save::loadCarColours(Prefs::store(), carNumber);
    aracrenkleristring = colours.working;
    for (int p = 0; p < 8; ++p) {
        aracrenkleriacikolanlar[p] = colours.flags[p];
        show(renkkilitleri[p], colours.flags[p] != 1);
    }
}

void UIManagerMenu::showOwnedView(int c) {
    if (boyabutton) boyabutton->interactable = c < 14;  // cars 14 to 18 cannot be painted
    show(kilitresmiobject, false);
    play(coloranim, "colorbuttonduzu");
    if (multiplayeroyunmu == 2) {
        play(nextanim, "nextbuttonduzu");
        play(sharebuttonanim, "sharebuttonduzu");
    }
}

void UIManagerMenu::showLockedView(int c) {
    show(kilitresmiobject, true);
    GameObject* shown = goldimagebuy;
    if (c == 14) {
        shown = videoimagebuy;
        if (videoimagetext) videoimagetext->text = std::to_string(kacvideoizlendi) + "/100";
    } else if (c == 18) {
        shown = sonarabawheelfortune;
        if (sonarabawheeltext) sonarabawheeltext->text = std::to_string(kacwheelfortune) + "/10";
    } else if (c == 2 && rewardedVideoReady() && videoreklambikere) {
        shown = arabaikivideobutton;
    } else {
        if (aracfiyatlaritext) aracfiyatlaritext->text = aracfiyatlari[c - 1];
        if (kilitgpssayi) kilitgpssayi->text = std::to_string(2 * c - 2);
    }
    for (GameObject* o : {videoimagebuy, sonarabawheelfortune, arabaikivideobutton, goldimagebuy}) show(o, o == shown);
    play(coloranim, "colorbuttontersi");
    play(nextanim, "nextbuttontersi");
    play(sharebuttonanim, "sharebuttontersi");
}

bool UIManagerMenu::canBuy(int c) const {
    if (c < 1 || c > kacarabavar || c > int(arabafiyatlari.size())) return false;
    return money >= arabafiyatlari[c - 1] && c != 14 && kacinciharitaacik - 1 >= 2 * c - 2;
}

void UIManagerMenu::buybutton() {
    const int c = hangiaraba;
    // An owned car is never charged again: a second tap before the view redraws, or a tap
    // after every car was granted, changes nothing.
    if (c >= 1 && c <= kacarabavar && hangiarabalaracik[c - 1] != 0) return;
    if (!canBuy(c)) {
        // Money is the only reason the shop can mend; the others are said instead of it.
        if (c == 14) refuse(mainmenu::text("watch_100_videos"));
        else if (c >= 1 && c <= kacarabavar && kacinciharitaacik - 1 < 2 * c - 2) refuse(finishCityFirst(2 * c - 2));
        else errorcal();
        return;
    }
    const int price = arabafiyatlari[c - 1];
    // The car and its price in one commit: a kill never leaves one without the other.
    Prefs::transaction([&] {
        grantSelectedCar();
        moneydatabaseeksilt(price);
    });
}

void UIManagerMenu::grantSelectedCar() {
    const int c = hangiaraba;
    if (c < 1 || c > kacarabavar) return;
    cashcal();
    hangiarabalaracik[c - 1] = 1;
    if (c <= 13) {
        if (MaterialPtr m = arabarenkmaterials[c - 1]) {
            m->setColor("_Color", Color{1, 1, 1, 1});
            m->setColor("_SpecColor", kResetSpec);
            m->setColor("_ReflectColor", Color{kResetReflection, kResetReflection, kResetReflection, 1});
        }
        reflectivecolor = {kResetReflection, kResetReflection, kResetReflection, 1};
        Prefs::setInt(keys::arabarengi, 1);
    }
    writeOwnedCars();
    show(kilitresmiobject, false);
    play(coloranim, "colorbuttonduzu");
    if (multiplayeroyunmu == 2) {
        play(nextanim, "nextbuttonduzu");
        play(sharebuttonanim, "sharebuttonduzu");
    }
    if (c <= 13) loadCarColours(c);
    if (boyabutton) boyabutton->interactable = c < 14;
}

void UIManagerMenu::butunarabalariac() {
    Prefs::setString(keys::hangiarabalaracik, std::string(save::kAllCarsOwned));
    hangiarabalaracik.assign(kacarabavar, 1);
    hangiarabalaracikstring = std::string(save::kAllCarsOwned);
}

void UIManagerMenu::garageOpenedOnFrontView() {
    if (menukameraanim) menukameraanim->play("menukameraanimationduzu");
    menukameraanimilkdefa = false;
}

void UIManagerMenu::garagePay(int price) {
    cashcal();
    moneydatabaseeksilt(price);
}
