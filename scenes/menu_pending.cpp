// Panels of the menu whose contents are built elsewhere: the city map, settings, the daily and
// gift rewards, the wager lobby, the purchase panel and sharing. Each builder gets its panel (or
// the canvas) and adds contents and bindings; until it is built it adds nothing. When one is
// built, delete its stub here and define it in the file of its concern.
#include "scenes/menu_scene.h"

namespace scenes {
using namespace engine;

void buildMenuPurchasePanel(Scene&, MenuRefs&, GameObject&) {}
void buildMenuShare(Scene&, MenuRefs&, GameObject&) {}

}  // namespace scenes
