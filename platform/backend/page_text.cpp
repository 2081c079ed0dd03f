// The game's texts for the page around it (the web build only): a line the page shows itself
// (the portrait notice) reads the locale tables in the game's current language.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "platform/localisation/localisation.h"

extern "C" {

// The text of `key` in the game's language, or the key itself when no table has it. Called only
// while the game runs; the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* nm_text(const char* key) {
    static std::string text;
    text = key ? platform::localisedText(key) : std::string();
    return text.c_str();
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
