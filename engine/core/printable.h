// Text from outside (input files, a hand-edited save, option values) made safe to print on a
// terminal.
#pragma once
#include <string>
#include <string_view>

namespace engine {

// `text` with every control byte escaped, so nothing the program prints can move the cursor,
// recolour or clear the terminal, or split a line: backslash, tab, newline and carriage return
// as \\ \t \n \r, the other C0 bytes and DEL as \xHH, the C1 controls (U+0080..U+009F) as
// \u00HH, and bytes that are not UTF-8 as \xHH. Other UTF-8 text passes unchanged.
std::string printable(std::string_view text);

}  // namespace engine
