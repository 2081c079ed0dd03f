#include "game/services/services_setup.h"

namespace game {

void attachServices(engine::Engine&, const engine::Options&) {}

}  // namespace game
