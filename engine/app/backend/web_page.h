// The game inside a web page (the emscripten build only): frames from the browser's animation
// frames, and the calls the page's script makes into the running game. Every call is safe before
// a window has opened (it then does nothing or returns an empty answer).
//
// Calls the page makes (exported C functions, see web/page/nearmiss.js):
//   nm_report()            the same JSON as --report, of this moment ("" before the first frame)
//   nm_scene()             the active scene's index, -1 before the first scene
//   nm_frames()            frames drawn so far
//   nm_frame_split()       the last frames' split, as the F3 overlay shows it ("frame 16.7 ms:
//                          simulation 1.2, render submission 2.5, swap 11.8, other 1.2")
//   nm_page_visible(v)     0 when the page is hidden (visibilitychange, pagehide): the run
//                          pauses as on a lost window focus; 1 when it shows again
//   nm_device_tilt(x)      the device's acceleration along the screen's x axis in g, with
//                          gravity (a phone lying flat reads 0); the engine's tilt input
//   nm_store_problem(path) "" when the save at path opens, else the one line that says why not
#pragma once
#include <functional>

namespace engine {
class Engine;
}

namespace engine::webpage {

// The engine the page's calls reach, from the window's opening to its close (nullptr clears).
void attach(Engine* engine);
// Web build only. Runs frame() from the browser's animation frames until it returns false, then done(); returns
// at once. After each frame the page's script is told (Module.nmAfterFrame), so it can persist
// the save files a frame changed.
void runFrames(std::function<bool()> frame, std::function<void()> done);

}  // namespace engine::webpage
