// The menu's way to the localisation service: the text of a key in the current language, and
// switching the language by code.
#pragma once
#include <string>

namespace mainmenu {

std::string text(const std::string& key);
void switchLanguage(const std::string& code);

}  // namespace mainmenu
