/*
 * Forwards to the localisation platform; switching the language does nothing when the engine, the
 * service or its localisation object is absent.
 */
#include "game/menu/menu_texts.h"

#include "engine/core/core.h"
#include "platform/localisation/localisation.h"

namespace mainmenu {

std::string text(const std::string& key) { return platform::localisedText(key); }

void switchLanguage(const std::string& code) {
    if (!engine::Engine::exists()) return;
    auto* s = engine::Engine::current().findService<platform::LocalisationService>();
    if (s && s->localisation) s->localisation->setLanguage(code);
}

}  // namespace mainmenu
