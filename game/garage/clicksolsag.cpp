/*
 * Steps through the car models one at a time and turns the shown car's front wheels with the
 * device's tilt. Both arrows go through showOnly, which switches the models and empties the wheel
 * list, and then arabadegistir, which passes the new car to the menu host and the statistics
 * display. Cars are numbered from 1 here while menudatabase takes an index from 0, hence the minus
 * one in those calls.
 */
#include "game/garage/clicksolsag.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "game/garage/angles.h"
#include "game/garage/garage_host.h"
#include "game/garage/menudatabase.h"

namespace garage {
using namespace engine;

clicksolsag* clicksolsag::Instance = nullptr;
int clicksolsag::arabasayisi = 18;

void clicksolsag::inspect(Inspector& in) const {
    in.field("suankiaraba", suankiaraba);
    in.field("ontakimlar", static_cast<int>(ontakimlar.size()));
    in.field("tmp_x", tmp_x);
    in.field("tmp_y", tmp_y);
    in.field("tmp_z", tmp_z);
    in.field("arabasayisi", arabasayisi);
}

void clicksolsag::awake() { Instance = this; }

void clicksolsag::start() {
    // The carousel opens on the selected car (after a run, the car that was driven), so what is
    // shown is what paint, upgrades and the next run act on.
    GarageHost* menu = host();
    // With no host the fallback is car 1. The clamp matters because showOnly hides every model
    // when the number matches none.
    const int selected = std::clamp(menu ? menu->garageSelectedCar() : 1, 1, arabasayisi);
    showOnly(selected);
    if (menudatabase::Instance) menudatabase::Instance->degerdegistir(selected - 1);
    if (menu && (selected == 14 || selected == 15)) menu->garageOpenedOnFrontView();
}

void clicksolsag::showOnly(int carNumber) {
    for (int n = 1; n <= int(arabalar.size()); ++n)
        if (arabalar[n - 1]) arabalar[n - 1]->setActive(n == carNumber);
    suankiaraba = carNumber;
    ontakimlar.clear();
}

void clicksolsag::solClicked() {
    if (suankiaraba == 1) return;
    showOnly(suankiaraba - 1);
    arabadegistir();
}

void clicksolsag::sagClicked() {
    if (suankiaraba == arabasayisi) return;
    showOnly(suankiaraba + 1);
    arabadegistir();
}

void clicksolsag::arabadegistir() {
    if (GarageHost* menu = host()) menu->garageCarShown(suankiaraba);
    if (menudatabase::Instance) menudatabase::Instance->degerdegistir(suankiaraba - 1);
}

void clicksolsag::kullanilanaraciayarla(int araba) {
    showOnly(std::clamp(araba + 1, 1, arabasayisi));
    if (menudatabase::Instance) menudatabase::Instance->degerdegistir(suankiaraba - 1);
}

void clicksolsag::lateUpdate() {
    // The frame that looks up the wheels does not turn them; steering starts on a later frame.
    if (ontakimlar.empty()) {
        ontakimlar = scene().findAllWithTag("ontakimlar");
        return;
    }
    const float target = Input::acceleration().x * kSteerDegreesPerG;
    // At 60 frames a second t is about 0.33, a third of the remaining angle per frame. From 0.05 s
    // upwards lerpAngle clamps t to 1 and the wheel reaches its target at once.
    const float t = Time::deltaTime() * kSteerRate;
    for (GameObject* wheel : ontakimlar) {
        const Vec3 e = wheel->transform().localEulerAngles();
        tmp_x = e.x;
        tmp_z = e.z;
        tmp_y = lerpAngle(e.y, target, t);
        wheel->transform().setLocalEulerAngles({tmp_x, tmp_y, tmp_z});
    }
}

void clicksolsag::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

clicksolsag::~clicksolsag() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace garage
