#include "game/world/bolumayarlama.h"

#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "game/save/save_keys.h"
#include "game/save/stored_values.h"

namespace world {
using namespace engine;

namespace {
const LevelLookValues kLooks[2] = {
    {3, "skybox4", {168 / 255.0f, 159 / 255.0f, 148 / 255.0f, 1}, Color::fromBytes(176, 154, 130), 75, 150},
    {4, "skybox5", {142 / 255.0f, 142 / 255.0f, 142 / 255.0f, 1}, Color::fromBytes(220, 204, 196), 75, 150},
};
}  // namespace

const LevelLookValues& lookValues(int look) { return look == 4 ? kLooks[1] : kLooks[0]; }

void bolumayarlama::inspect(Inspector& in) const { in.field("kacinciskybox", kacinciskybox); }

void bolumayarlama::awake() {
    const bool lastWas3 = save::readInt(save::keys::kacinciskybox, 0) == 3;
    kacinciskybox = lastWas3 ? 4 : 3;
    Prefs::setInt(save::keys::kacinciskybox, kacinciskybox);

    const LevelLookValues& look = lookValues(kacinciskybox);
    RenderSettings& rs = RenderSettings::of(scene());
    rs.skybox = Resources::loadMaterial(look.skyMaterial);  // null: no sky material
    rs.ambientLight = look.ambient;
    rs.fog = true;
    rs.fogColor = look.fog;
    rs.fogStart = look.fogStart;
    rs.fogEnd = look.fogEnd;
    applySavedQuality();
}

// The saved graphics choice draws the run (a level started straight away has no menu to apply
// it); without one the engine's current level stands.
void bolumayarlama::applySavedQuality() {
    if (!Prefs::hasKey(save::keys::goruntukalitesiiyimi)) return;
    QualitySettings::setLevel(Prefs::getInt(save::keys::goruntukalitesiiyimi) != 0 ? 1 : 0);
}

}  // namespace world
