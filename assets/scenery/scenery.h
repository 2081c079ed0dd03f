// Scenery content registered by name: the two sky materials "skybox4" and "skybox5", and the
// level scenery builders (trees, buildings, windmills, turbines, cacti, pines, hills).
#pragma once

namespace assets {

// Registers the sky materials with engine::Resources.
void registerScenery();

}  // namespace assets
