// terminal_text.h: a report made safe to print on the instructor's terminal,
// where a name the program left could otherwise send control sequences.
#pragma once

#include <string>
#include <string_view>

// Line feeds, printable ASCII and UTF-8 characters as they are; the other
// control bytes (the C1 controls U+0080-U+009F too), DEL, the noncharacters
// U+FFFE and U+FFFF and bytes that are not valid UTF-8 as visible() shows
// them. Backslashes stay as they are, so a diff already made visible is left
// as it was.
std::string terminal_text(std::string_view text);

// One line: a name or a message from elsewhere (a student's directory, a
// case, a suite's file). The same, but a line feed or tab within it is
// escaped too, so it can neither start a line of its own nor move along
// one; a line feed that ends it stays.
std::string terminal_line(std::string_view text);
