// The menu's way to the localisation service: the text of a key in the current language, and
// switching the language by code.
#pragma once
#include <string>

namespace platform {
struct Rival;
}

namespace mainmenu {

std::string text(const std::string& key);
void switchLanguage(const std::string& code);
// The lobby's line on a rival: "Mira  ·  Car 7  ·  best 1:32.40" (the player's own race by the
// localised "ghost_own" in place of a name).
std::string rivalLine(const platform::Rival& rival);

// A localised text with its "{n}" replaced by n ("Finish city {n} first"); a text without the
// mark (a table that lost it) gets n after a space, so the number is never lost.
std::string withNumber(std::string text, const std::string& n);

}  // namespace mainmenu
