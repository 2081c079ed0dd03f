// The GL entry points of every backend file: libepoxy's loader on the desktop (OpenGL ES 3.0,
// or desktop GL 3.3 core), the OpenGL ES 3.0 headers on the web, where WebGL 2 is that API.
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// True when the current context is desktop GL rather than OpenGL ES (never on the web).
inline bool currentContextIsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

// Whether the renderer reads GL's error flag around frame frameNo. On the desktop that is a
// driver call, done every frame; in a browser every glGetError waits until the GPU process has
// drawn everything queued (a dropped frame), so the web build checks the first frame and then
// one in 3600 (about a minute): a faulty call still reaches the counters and the log.
inline bool errorsCheckedInFrame(long frameNo) {
#ifdef __EMSCRIPTEN__
    return frameNo % 3600 == 1;
#else
    (void)frameNo;
    return true;
#endif
}

}  // namespace engine::gl
