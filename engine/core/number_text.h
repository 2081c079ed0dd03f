// Numbers as text, the same on every standard library the game builds with: the shortest decimal
// that reads back as the same value (what std::to_chars writes without a format), printf-style
// general form, and strict whole-string parsing (what std::from_chars accepts). The C library's
// "C" locale conversions do the work, so no floating-point <charconv> is needed.
#pragma once
#include <string>
#include <string_view>

namespace engine::numtext {

// The shortest text that reads back as exactly v: fixed or scientific, whichever is shorter
// (fixed on a tie), "-" for negatives, "inf", "-inf", "nan" for non-finite values.
std::string shortest(float v);
std::string shortest(double v);

// printf's %.{precision}g (std::chars_format::general with a precision).
std::string general(double v, int precision);

// Parses all of s as a decimal number: an optional "-", digits with an optional point and an
// optional exponent. No leading blanks, no "+", no hex, no "inf"/"nan", nothing after the number;
// a value out of the type's range fails. True when out was written.
bool parse(std::string_view s, float& out);
bool parse(std::string_view s, double& out);

}  // namespace engine::numtext
