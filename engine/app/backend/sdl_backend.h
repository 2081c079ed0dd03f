// The windowed face of the game: an SDL2 window with an OpenGL ES 3.0 context (desktop GL 3.3
// core where ES is not offered), device input, the GL renderer and the audio device.
#pragma once
#include <memory>

#include "engine/app/app.h"

namespace engine {

// A backend that opens on WindowBackend::open. Window: Options width x height (default
// 1280x720), resizable, vsync; F11 or Alt+Enter toggles desktop fullscreen. Without a display
// a run with a frame or time limit falls back to SDL's offscreen driver (for screenshots on
// machines without X). Set SDL_VIDEODRIVER=offscreen to choose it outright, and NEARMISS_GL=es
// or NEARMISS_GL=desktop to allow only that kind of context. NEARMISS_RENDER_STATS=1 logs one
// line at close: frame draw times (render and swap) and draw-call and triangle counts.
std::unique_ptr<WindowBackend> createSdlBackend();

}  // namespace engine
