/*
 * Walks the text once from left to right, copying plain characters and replacing others with
 * escapes; bytes from 0x80 up go through utf8Length, whose result decides how far the walk
 * advances.
 */
#include "engine/core/printable.h"

#include <cstdio>

namespace engine {

namespace {

std::string hexEscape(const char* form, unsigned value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, form, value);
    return buf;
}

// Length of the valid UTF-8 sequence starting at s[i] (2 to 4), or 0.
size_t utf8Length(std::string_view s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    // Must come before the reads below: a sequence cut off by the end of the text gives 0 here.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    const unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F))
        return 0;  // overlong, a surrogate, or past U+10FFFF
    return n;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            // Doubled so that a backslash followed by n in the input stays distinct from an
            // escaped newline.
            if (c == '\\') out += "\\\\";
            else if (c == '\t') out += "\\t";
            else if (c == '\n') out += "\\n";
            else if (c == '\r') out += "\\r";
            else if (c < 0x20 || c == 0x7F) out += hexEscape("\\x%02X", c);
            else out += char(c);
            ++i;
            continue;
        }
        const size_t n = utf8Length(text, i);
        if (n == 0) {
            // Only one byte is consumed, so the walk resumes at the very next one: E2 41 gives
            // \xE2 and then A.
            out += hexEscape("\\x%02X", c);
            ++i;
        } else if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            out += hexEscape("\\u%04X", static_cast<unsigned char>(text[i + 1]));  // a C1 control
            i += 2;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace engine
