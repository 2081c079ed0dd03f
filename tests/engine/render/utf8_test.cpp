// Text decoding for the glyph atlas: Turkish and other letters come through, broken bytes
// become one replacement character each and never run past the string.
#include <gtest/gtest.h>

#include "engine/render/backend/font_atlas.h"

using engine::gl::decodeUtf8;

TEST(Utf8Test, DecodesLettersAndReplacesBrokenBytes) {
    struct Case { const char* text; std::vector<uint32_t> want; };
    const Case cases[] = {
        {"Km/h 9", {'K', 'm', '/', 'h', ' ', '9'}},
        {"\xC4\x9F\xC4\xB1\xC5\x9F", {0x11F, 0x131, 0x15F}},  // ğ ı ş
        {"\xE2\x82\xAC", {0x20AC}},                           // euro sign
        {"\xF0\x9F\x98\x80", {0x1F600}},                      // four bytes
        {"\xC4", {0xFFFD}},                                   // cut short at the end
        {"a\xE2\x82", {'a', 0xFFFD, 0xFFFD}},
        {"\x9F" "b", {0xFFFD, 'b'}},                          // a stray continuation byte
        {"\xC4" "b", {0xFFFD, 'b'}},                          // a lead byte without its tail
        {"\xFF", {0xFFFD}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.want) << c.text;
}
