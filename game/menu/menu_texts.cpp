/*
 * Looks menu strings up by key through the platform's localisation and builds longer lines around
 * them, adding numbers and separators here.
 */
#include "game/menu/menu_texts.h"

#include "engine/core/core.h"
#include "platform/localisation/localisation.h"
#include "platform/matchmaking/rival.h"

namespace mainmenu {

std::string text(const std::string& key) { return platform::localisedText(key); }

std::string withNumber(std::string text, const std::string& n) {
    const size_t at = text.find("{n}");
    // The 3 is the length of "{n}"; only the first mark is replaced, so a second would stay
    // visible.
    return at == std::string::npos ? text + " " + n : text.replace(at, 3, n);
}

std::string rivalLine(const platform::Rival& r) {
    const std::string dot = "  \u00b7  ";
    return (r.name.empty() ? text("ghost_own") : r.name) + dot + text("ghost_car") + " " + std::to_string(r.car) + dot +
           text("ghost_best") + " " + platform::raceTimeText(r.finishSeconds());
}

void switchLanguage(const std::string& code) {
    // Without an engine, service or localisation object the call does nothing.
    if (!engine::Engine::exists()) return;
    auto* s = engine::Engine::current().findService<platform::LocalisationService>();
    if (s && s->localisation) s->localisation->setLanguage(code);
}

}  // namespace mainmenu
