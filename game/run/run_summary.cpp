/*
 * Builds the end-of-run text from the scene's velocitytest, the engine clock and the saved money.
 * Without a velocitytest, summary returns a single line with the scene and time; otherwise it
 * joins the lines, taking the score and the ending from the helpers above it.
 */
#include "game/run/run_summary.h"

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

}  // namespace

std::string summary(Engine& engine) {
    Scene* scene = engine.scene();
    const double played = engine.time().time;
    velocitytest* vt = scene ? scene->findComponent<velocitytest>() : nullptr;
    if (!vt) {
        std::string name = scene ? engine.scenes().sceneName(scene->buildIndex()) : "none";
        return "scene " + name + ", " + format("%.1f s played\n", played);
    }
    // The object's own transform stands in when there is no rigid body reference.
    const float z = vt->rb ? vt->rb->position().z : vt->transform().position().z;
    std::string out;
    const int level = vt->playedLevel;
    // The parentheses keep the scene name in both cases; without them it would join only the empty
    // string.
    out += (level > 0 ? "level " + std::to_string(level) + ", " : std::string()) + "scene " +
           engine.scenes().sceneName(scene->buildIndex()) + ", car " + std::to_string(vt->kacinciaraba) + "\n";
    out += format("distance %.2f of %.0f km", z / 1000.0, vt->gidilecekmesafe) +
           format(" in %.1f s, %.1f s left on the clock\n", played, vt->kalanzaman);
    out += "score " + std::to_string(score(*vt, z)) + ", " + std::to_string(vt->toplamcombosayisi) +
           " near misses" + format(", %.0f km/h at the end\n", vt->speed);
    out += "money " + std::to_string(save::readInt(save::keys::money, 0)) + "\n";
    out += "end: " + howItEnded(*vt) + "\n";
    return out;
}

}  // namespace run
