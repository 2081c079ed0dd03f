/*
 * Keeps three two-digit statistics per car inside one long digit string, shows them as bars and
 * sells the steps that raise them. At start-up the stored string is split into a block of six
 * digits per car, and degerdegistir picks the car that the display and the three buttons act on. A
 * purchase changes the long string first, cuts the car's block out of it again and stores the
 * string together with the upgrade level, so the copies agree.
 */
#include "game/garage/menudatabase.h"

#include <algorithm>

#include "engine/prefs/prefs.h"
#include "game/garage/garage_host.h"
#include "game/save/save_formats.h"
#include "game/save/save_keys.h"

namespace garage {
using namespace engine;
namespace keys = save::keys;

menudatabase* menudatabase::Instance = nullptr;
std::array<int, 18> menudatabase::sondegerler{};

namespace {
constexpr std::array<int, 18> kMaxima = {303030, 333333, 363336, 393636, 424242, 424845,
                                         454848, 455148, 485151, 515451, 515454, 546054,
                                         606060, 484848, 363636, 606060, 606060, 606060};
int clampIndex(int k) { return std::clamp(k, 0, save::kCarCount - 1); }
}  // namespace

void menudatabase::inspect(Inspector& in) const {
    std::string blocks;
    for (const std::string& b : kayitlidegerler) blocks += (blocks.empty() ? "" : " ") + b;
    in.field("kayitlidegerler", blocks);
    in.field("kayitlidegerlerlong", kayitlidegerlerlong);
    in.field("hangiaraba", hangiaraba);
    in.field("sondegerler", std::vector<int>(sondegerler.begin(), sondegerler.end()));
    std::vector<int> shown;
    for (int s = 0; s < 3; ++s) shown.push_back(value(hangiaraba, s));
    in.field("shown", shown);
}

void menudatabase::awake() { Instance = this; }

void menudatabase::start() {
    kayitlidegerlerlong = save::loadStatistics(Prefs::store());
    for (int k = 0; k < save::kCarCount; ++k) kayitlidegerler[k] = save::statisticsBlock(kayitlidegerlerlong, k);
    sondegerler = kMaxima;
    // The statistics of the car the carousel opens on (the selected car).
    degerdegistir(std::clamp(host() ? host()->garageSelectedCar() : 1, 1, save::kCarCount) - 1);
}

// Dividing by 10000, 100 or 1 and keeping the last two digits picks one pair: for 424845, handling
// is 4248 % 100 = 48. Both arguments are clamped, so an index out of range reads the nearest
// entry.
int menudatabase::maximum(int carIndex, int s) {
    const int m = kMaxima[clampIndex(carIndex)];
    static constexpr int kDiv[3] = {10000, 100, 1};
    return m / kDiv[std::clamp(s, 0, 2)] % 100;
}

int menudatabase::value(int carIndex, int s) const {
    const std::string& block = kayitlidegerler[clampIndex(carIndex)];
    // A block without its six digits counts as the lowest statistic instead of being read past its
    // end.
    if (block.size() < 6) return save::kStatMin;
    return (block[2 * s] - '0') * 10 + (block[2 * s + 1] - '0');
}

void menudatabase::degerdegistir(int kacinciaraba) {
    hangiaraba = clampIndex(kacinciaraba);
    for (int s = 0; s < 3; ++s) {
        const int v = value(hangiaraba, s), m = maximum(hangiaraba, s);
        if (fiyatlar[s]) fiyatlar[s]->text = std::to_string(stepPrice(v));
        setBar(s, m);
        setBar(3 + s, v);
        showUpgradable(s, v < m);
    }
}

void menudatabase::setBar(int panel, int v) {
    // The scale is the share of a full bar: a value of 27 gives 27 / 60 = 0.45.
    if (GameObject* p = panels[panel]) p->transform().setLocalScale({v / kFullBar, kBarHeight, 1});
}

// For statistic s, entries 2s and 6 + s show while a step can still be bought, and 2s + 1 takes
// their place at the maximum. For handling these are 2, 7 and 3.
void menudatabase::showUpgradable(int s, bool upgradable) {
    if (imageler[2 * s]) imageler[2 * s]->setActive(upgradable);
    if (imageler[6 + s]) imageler[6 + s]->setActive(upgradable);
    if (imageler[2 * s + 1]) imageler[2 * s + 1]->setActive(!upgradable);
}

void menudatabase::powerbutton() { buy(save::Power); }
void menudatabase::handlingbutton() { buy(save::Handling); }
void menudatabase::brakebutton() { buy(save::Brake); }

// Takes no money unless the shown car is owned, the balance covers the price and the value is
// below its maximum.
void menudatabase::buy(int s) {
    GarageHost* menu = host();
    if (!menu || !menu->garageOwnsCar(hangiaraba + 1)) return;  // upgrades are for the player's own cars
    const int v = value(hangiaraba, s), m = maximum(hangiaraba, s);
    const int price = stepPrice(v);
    if (menu->garageMoney() < price) {
        menu->garageRefuse();
        return;
    }
    if (v >= m) return;
    // The price, the upgrade level the run reads and the garage's statistics in one commit.
    Prefs::transaction([&] { payAndRaise(*menu, s, v, m, price); });
}

void menudatabase::payAndRaise(GarageHost& menu, int s, int v, int m, int price) {
    menu.garagePay(price);

    // A stored value off the steps of 3 (a save the game never writes) stops at the maximum.
    const int raised = std::min(v + 3, m);
    kayitlidegerlerlong = save::withStatisticValue(kayitlidegerlerlong, hangiaraba, s, raised);
    kayitlidegerler[hangiaraba] = save::statisticsBlock(kayitlidegerlerlong, hangiaraba);

    const std::string key = keys::kacincikademe(hangiaraba);
    // A car without stored levels starts from "000", so there is a string in which to replace one
    // level.
    if (!Prefs::hasKey(key)) Prefs::setString(key, "000");
    const std::string levels = save::upgradeWorkingString(Prefs::getString(key));
    // With a maximum of 42, the step from 24 costs 800 and gives 27, so the level is 6 - 15 / 3 =
    // 1. At 42 it is 6.
    Prefs::setString(key, save::withUpgradeLevel(levels, s, level(m, raised)));

    if (fiyatlar[s]) fiyatlar[s]->text = std::to_string(stepPrice(raised));
    Prefs::setString(keys::kayitlidegerler, kayitlidegerlerlong);
    // Reads the block rebuilt above, so the bars must be drawn after it is replaced.
    for (int k = 0; k < 3; ++k) setBar(3 + k, value(hangiaraba, k));
    if (raised == m) showUpgradable(s, false);
}

void menudatabase::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

menudatabase::~menudatabase() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace garage
