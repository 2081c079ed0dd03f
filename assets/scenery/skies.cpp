// The two sky looks: a warm dusk ("skybox4") and a pale hazy midday ("skybox5"). Their horizons
// sit close to the fog colours of the matching looks so the far road melts into the sky.
#include "assets/scenery/scenery.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"

namespace assets {
using namespace engine;

namespace {
MaterialPtr sky(const char* name, Color top, Color horizon, Color bottom, Color sun) {
    auto m = std::make_shared<Material>(name, Shader::Sky, horizon);
    m->setColor("_SkyTop", top);
    m->setColor("_SkyHorizon", horizon);
    m->setColor("_SkyBottom", bottom);
    m->setColor("_SunColor", sun);
    return m;
}
}  // namespace

void registerScenery() {
    Resources::registerMaterial("skybox4", [] {
        return sky("skybox4", Color::fromBytes(86, 112, 160), Color::fromBytes(196, 164, 132),
                   Color::fromBytes(176, 154, 130), Color::fromBytes(255, 206, 150));
    });
    Resources::registerMaterial("skybox5", [] {
        return sky("skybox5", Color::fromBytes(120, 164, 214), Color::fromBytes(226, 214, 206),
                   Color::fromBytes(220, 204, 196), Color::fromBytes(255, 248, 232));
    });
}

}  // namespace assets
