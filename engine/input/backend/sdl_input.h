// SDL2 device input to the engine's InputSystem: the mouse as touch 0, fingers as touches 1..99,
// keys by name ("Up", "W", "Space", "Escape", ...; spaces dropped), game controller buttons as
// keys "PadA", "PadB", "PadX", "PadY", "PadBack", "PadStart", "PadLeft", "PadRight", "PadUp",
// "PadDown", and tilt: the accelerometer in g where there is one, else the left stick or Q/E.
// Positions are window pixels (the same units as Screen::width/height).
#pragma once

union SDL_Event;

namespace engine {
class Engine;
}

namespace engine::sdlinput {

// Opens controllers and the accelerometer and loads assets/config/gamecontrollerdb.txt (SDL's
// controller mapping format) when present. Call once after SDL_Init, before the first event;
// handleEvent calls it itself if it has not run. Sets the accelerometer-as-joystick hint off,
// which only takes effect when it runs before SDL's joystick subsystem starts.
void init(engine::Engine& engine);
// Translates one SDL event into queued input events (applied at the next frame start).
void handleEvent(const SDL_Event& event, engine::Engine& engine);
// Once a frame after the events: reads the accelerometer when one is open.
void poll(engine::Engine& engine);
// An accelerometer reading from outside SDL (a web page's devicemotion): x along the screen in
// g, with gravity. From the first reading on it is the tilt, as an open SDL accelerometer is,
// and the stick and keys stop standing in for it.
void deviceTilt(engine::Engine& engine, float xG);

}  // namespace engine::sdlinput
