#include "game/run/run_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/prefs/prefs.h"
#include "game/run/velocitytest.h"
#include "game/save/save_keys.h"
#include "game/save/stored_values.h"

namespace run {
using namespace engine;

namespace {

// Takes patterns with one or two floating-point conversions; an unused b is ignored, and text
// beyond 127 characters is cut off.
std::string format(const char* pattern, double a, double b = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

// The order decides when several flags are set: a crash outranks the finish, and the finish
// outranks the clock.
std::string howItEnded(const velocitytest& vt) {
    if (vt.kazami) return "crashed";
    if (vt.finishmi) return "reached the finish";
    if (vt.surebittimi) return "ran out of time";
    return "still driving when the session stopped";
}

// The score as HUD text 2 shows it: combo points, a point per 10 m, 10 a second at high speed.
long score(const velocitytest& vt, float z) {
    // Each part is truncated before adding: z 129 and highspeedtotal 1.57 add 12 + 15 = 27, not
    // the 28 that truncating the sum would give.
    return long(vt.totalscore) + long(std::trunc(z / 10)) + long(std::trunc(vt.highspeedtotal * 10));
}

// The level as the player knows it: the city and its scenery ("city 1, countryside").
std::string level(const velocitytest& vt, const std::string& sceneName) {
    std::string where = vt.multiplayeroyunmu == 3 ? "wager race"
                        : vt.playedLevel > 0      ? "city " + std::to_string(vt.playedLevel)
                                                  : "no city";
    if (!vt.levelLookName.empty()) where += ", " + vt.levelLookName;
    return where + " (scene " + sceneName + ")";
}

// Which car, and why that one: a save with no car in it (a fresh headless save, say) drives the
// run's own default, while a player's first menu start saves car 1.
std::string car(const velocitytest& vt) {
    const std::string n = "car " + std::to_string(vt.kacinciaraba);
    if (vt.carFromSave) return n + ", the saved car";
    return n + ", the run's default: the save names no car (the menu saves car 1 when it first starts)";
}

// The balance, and whether this run's money is in it yet: it is paid at the run's end.
std::string money(const velocitytest& vt) {
    std::string out = "money " + std::to_string(save::readInt(save::keys::money, 0)) + " in the save";
    const std::string runs = std::to_string(static_cast<long long>(std::trunc(vt.totalmoney)));
    if (vt.runMoneyCredited) return out + ", this run's paid";
    if (vt.countUpFinished) return out + "; this run's " + runs + " is paid when its results are left";
    return out + "; a run's money is paid at its end, when the results count it up";
}

// A wager race: who the second car was, and, at the finish, how the race went.
std::string wager(const velocitytest& vt) {
    std::string who = "the standing second car";
    if (vt.rakip) {
        who = "rival " + (vt.rakip->name.empty() ? std::string("your own best run") : vt.rakip->name) + " (car " +
              std::to_string(vt.rakip->car) + ", " + platform::raceTimeText(vt.rakip->finishSeconds()) +
              (vt.rakipayrildi ? ", left the race" : "") + ")";
    }
    if (!vt.finishmi) return "wager race against " + who + "\n";
    return "wager race against " + who + ": " + (vt.multiplayerkimkazandi ? "won" : "lost") + " in " +
           platform::raceTimeText(vt.oyuncubitirmesuresi) + "\n";
}

}  // namespace

std::string summary(Engine& engine) {
    Scene* scene = engine.scene();
    const double played = engine.time().time;
    velocitytest* vt = scene ? scene->findComponent<velocitytest>() : nullptr;
    if (!vt) {
        std::string name = scene ? engine.scenes().sceneName(scene->buildIndex()) : "none";
        return "scene " + name + ", " + format("%.1f s played\n", played);
    }
    // Once the results show the distance, the run's distance is the one they count, not where
    // the car has rolled to since.
    const float z = vt->gameOverStarted && vt->revealedSteps > 1 ? vt->resultZ
                    : vt->rb            ? vt->rb->position().z
                                        : vt->transform().position().z;
    std::string out;
    out += level(*vt, engine.scenes().sceneName(scene->buildIndex())) + ", " + car(*vt) + "\n";
    out += format("distance %.2f of %.0f km", z / 1000.0, vt->gidilecekmesafe) +
           format(" in %.1f s, %.1f s left on the clock\n", played, std::max(vt->kalanzaman, 0.0f));
    out += "score " + std::to_string(score(*vt, z)) + ", " + std::to_string(vt->toplamcombosayisi) +
           " near misses" + format(", %.0f km/h at the end\n", vt->speed);
    if (vt->multiplayeroyunmu == 3) out += wager(*vt);
    out += money(*vt) + "\n";
    out += "end: " + howItEnded(*vt) + "\n";
    return out;
}

}  // namespace run
