// How large a one-line label may be drawn so it fits its box: an upper estimate of the width of
// a text in the UI font (DejaVu Sans Bold, per character class), so a longer translation shrinks
// instead of spilling out of its box or wrapping.
#pragma once
#include <string>

namespace garage {

// Estimated width of `text` at font size 1 (em units), never below the real bold width.
float textWidthEm(const std::string& text);
// The largest size up to `size` at which `text` fits `width` units on one line.
float fittingFontSize(const std::string& text, float width, float size);

}  // namespace garage
