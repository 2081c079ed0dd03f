// Links through SDL's URL call: SDL hands the address to the desktop's handler itself.
#include <SDL.h>

#include "engine/core/core.h"
#include "platform/links/links.h"

namespace platform {

bool openUrlThroughSdl(const std::string& url) {
    if (!isHttpsLink(url)) return false;  // checked again at the last step before leaving the game
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::logLine(std::string("links: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace platform
