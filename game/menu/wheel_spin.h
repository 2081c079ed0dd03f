// The lucky wheel's spin: how far the disc has turned after a time spun, and where it rests.
// The wheel slows evenly from 3 degrees a 1/60 s frame to rest in 15 s, the turn it makes frame
// for frame at 60 frames a second. The turn follows the time spun, not the count of frames, so
// where the disc will rest, and so the prize, is known when the spin starts.
#pragma once

namespace mainmenu {

inline constexpr double kSpinSeconds = 15;

// Degrees turned after `seconds` of spin: 0 at the start, spinTurn(kSpinSeconds) (1348.5) at
// rest and for ever after.
double spinTurn(double seconds);

// The speed after `seconds` of spin in degrees per 1/60 s frame: 3 at the start, 0 at rest.
float spinSpeed(double seconds);

// The disc's angle at rest, brought into 0..360, for a spin that starts at `startAngle` degrees.
float spinRestAngle(float startAngle);

}  // namespace mainmenu
