#include "game/garage/text_fit.h"

#include <algorithm>
#include <cstdint>

namespace garage {

namespace {
// Advance of one code point in em, at or above the bold face's: narrow punctuation, digits,
// lower and upper case with their widest letters, accented Latin and Cyrillic, and everything
// else as a wide capital.
bool wideCyrillic(uint32_t capital) {
    switch (capital) {
        case 0x416: case 0x41C: case 0x424: case 0x428: case 0x429: case 0x42B: case 0x42E: return true;  // Ж М Ф Ш Щ Ы Ю
        default: return false;
    }
}

float advanceEm(uint32_t c) {
    if (c == ' ') return 0.36f;
    if (c == '.' || c == ',' || c == ':' || c == ';' || c == '\'' || c == '!' || c == 'i' || c == 'l' || c == 'j' ||
        c == 'I' || c == '|')
        return 0.40f;
    if (c == 'm' || c == 'w') return 1.0f;
    if (c == 'M' || c == 'W') return 1.06f;
    if (c >= '0' && c <= '9') return 0.72f;
    if (c >= 'a' && c <= 'z') return 0.72f;
    if (c >= 'A' && c <= 'Z') return 0.86f;
    if (c < 0x80) return 0.72f;
    if (c >= 0xE0 && c <= 0xFF) return 0.72f;     // accented lower case
    if (c >= 0xC0 && c <= 0xDE) return 0.86f;     // accented capitals
    if (c >= 0x430 && c <= 0x45F) return wideCyrillic(c - 0x20) ? 1.06f : 0.78f;  // lower case
    if (c >= 0x410 && c <= 0x42F) return wideCyrillic(c) ? 1.2f : 0.9f;           // capitals
    return 0.92f;
}

// Next code point of UTF-8 text at i (advances i); a malformed byte counts as one character.
uint32_t next(const std::string& s, size_t& i) {
    const unsigned char b = static_cast<unsigned char>(s[i++]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    uint32_t c = extra ? b & (0x3F >> extra) : b;
    while (extra-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return c;
}
}  // namespace

float textWidthEm(const std::string& text) {
    float w = 0;
    for (size_t i = 0; i < text.size();) w += advanceEm(next(text, i));
    return w;
}

float fittingFontSize(const std::string& text, float width, float size) {
    const float em = textWidthEm(text);
    if (em <= 0 || width <= 0) return size;
    return std::min(size, width / em);
}

}  // namespace garage
