// The garage carousel: one car model shown at a time, stepped by the two arrows, with the
// shown car's front wheels following the device's tilt.
//
// Hooks: start (the carousel opens on the selected car), lateUpdate (the front wheels, after all
// per-frame updates). Every change of the shown model empties `ontakimlar`, so the new model's
// wheels are found again on the next frame.
#pragma once
#include <array>
#include <vector>

#include "engine/core/core.h"

namespace garage {

class clicksolsag : public engine::Component {
public:
    static clicksolsag* Instance;  // set at creation, cleared when it goes away
    static int arabasayisi;        // cars on the carousel, the right arrow's bound

    const char* typeName() const override { return "clicksolsag"; }
    void inspect(engine::Inspector& in) const override;
    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;
    ~clicksolsag() override;

    void solClicked();  // left arrow: the previous car, none before car 1
    void sagClicked();  // right arrow: the next car, none after arabasayisi
    // Tells the menu controller and the statistics display which car is shown.
    void arabadegistir();
    // Shows the car of car index `araba` without telling the menu controller (the way back to
    // the car in use).
    void kullanilanaraciayarla(int araba);

    int suankiaraba = 1;  // car number shown
    std::array<engine::GameObject*, 18> arabalar{};  // the models, entry car number - 1
    std::vector<engine::GameObject*> ontakimlar;     // front wheels of the shown model
    float tmp_x = 0, tmp_y = 0, tmp_z = 0;           // a wheel's local angles, degrees

    static constexpr float kSteerDegreesPerG = 40;   // wheel angle per g of sideways tilt
    static constexpr float kSteerRate = 20;          // fraction per second towards it

private:
    void showOnly(int carNumber);
};

}  // namespace garage
