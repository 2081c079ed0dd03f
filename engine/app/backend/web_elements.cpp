// The page's way to find the game's on-screen elements (the web build only; empty on the
// desktop): a browser test touches a button where the game's own layout puts it, exactly as an
// input file's `tap NAME` does, instead of at hard-coded screen pixels.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"

extern "C" {

// "X Y": the centre of the named element in screen units (the canvas's CSS pixels, origin top
// left; the canvas holds devicePixelRatio times as many device pixels) while it is active
// under a canvas, else "". Called only while the game runs (window.nearmiss.ready); the text
// lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* nm_element_center(const char* name) {
    static std::string text;
    text.clear();
    if (!name) return text.c_str();
    const engine::InputSystem& input = engine::Input::system();
    std::optional<engine::Vec2> centre = input.elementCenter ? input.elementCenter(name) : std::nullopt;
    if (centre) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f %.2f", double(centre->x), double(centre->y));
        text = buf;
    }
    return text.c_str();
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
