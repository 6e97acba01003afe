// terminal_text.h: a report made safe to print on the instructor's terminal,
// where a name the program left could otherwise send control sequences.
#pragma once

#include <string>
#include <string_view>

// Line feeds, printable ASCII and UTF-8 characters as they are; the other
// control bytes (the C1 controls U+0080-U+009F too), DEL and bytes that are
// not valid UTF-8 as visible() shows them. Backslashes stay as they are, so
// a diff already made visible is left as it was.
std::string terminal_text(std::string_view text);
