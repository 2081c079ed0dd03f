// Text from outside printed on a terminal: every control byte escaped, other text as it is.
#include <gtest/gtest.h>

#include "engine/core/printable.h"

namespace {

TEST(Printable, EscapesEveryControlByteAndKeepsText) {
    struct Case { std::string in, out; } cases[] = {
        {"plain text, 1-2 %s", "plain text, 1-2 %s"},
        {"a\\b\tc\nd\re", "a\\\\b\\tc\\nd\\re"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"\x7f\x08", "\\x7F\\x08"},
        {"\xc2\x9b" "31m", "\\u009B31m"},                     // CSI as a C1 control in UTF-8
        {"\x9b" "31m \xff", "\\x9B31m \\xFF"},                // bytes that are not UTF-8
        {"\xc0\xaf \xed\xa0\x80", "\\xC0\\xAF \\xED\\xA0\\x80"},  // overlong, surrogate
        {"Çığ ünlü €5 \xf0\x9f\x9a\x97 \xc2\xa0", "Çığ ünlü €5 \xf0\x9f\x9a\x97 \xc2\xa0"},
        {"cut \xe2\x82", "cut \\xE2\\x82"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::printable(c.in), c.out) << c.out;
}

}  // namespace
