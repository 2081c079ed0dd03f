// The garage's performance upgrades: power, handling and brake of every car, shown as bars
// against the car's maximum with the price of the next step, bought in six steps of 3 each.
// The statistics are the garage's display values, saved whole under "kayitlidegerler"; the run
// receives only the upgrade levels ("kacincikademe" + car index).
//
// Hooks: awake (Instance), start (load the statistics, show the selected car's).
#pragma once
#include <array>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/garage/garage_host.h"

namespace garage {

class menudatabase : public engine::Component {
public:
    static menudatabase* Instance;  // set at creation, cleared when it goes away
    // Maximum statistics per car index: power, handling, brake as two-digit numbers.
    static std::array<int, 18> sondegerler;

    const char* typeName() const override { return "menudatabase"; }
    void inspect(engine::Inspector& in) const override;
    void awake() override;
    void start() override;
    void onDestroy() override;
    ~menudatabase() override;

    void degerdegistir(int kacinciaraba);  // shows the statistics of car index kacinciaraba
    void powerbutton();
    void handlingbutton();
    void brakebutton();

    // Price of the next step from value v: v * 100 / 3 (v is a multiple of 3).
    static int stepPrice(int v) { return v * 100 / 3; }
    // Maximum of statistic s (0 power, 1 handling, 2 brake) of a car index.
    static int maximum(int carIndex, int s);
    // Upgrade level of a value: steps bought, 6 - (maximum - value) / 3.
    static int level(int maximum, int value) { return 6 - (maximum - value) / 3; }
    int value(int carIndex, int s) const;  // current statistic of the car

    std::array<std::string, 18> kayitlidegerler;  // six digits per car index
    std::string kayitlidegerlerlong;              // the 108 digits as saved
    int hangiaraba = 0;                           // car index shown
    std::array<engine::GameObject*, 6> panels{};  // panel1..6: bars, maxima 1-3, current 4-6
    std::array<engine::GameObject*, 9> imageler{};
    std::array<engine::Text*, 3> fiyatlar{};

    static constexpr float kFullBar = 60;   // a statistic of 60 fills a bar
    static constexpr float kBarHeight = 0.85f;

private:
    void buy(int s);
    void payAndRaise(GarageHost& menu, int s, int v, int m, int price);  // buy's writes
    void setBar(int panel, int value);
    void showUpgradable(int s, bool upgradable);
};

}  // namespace garage
