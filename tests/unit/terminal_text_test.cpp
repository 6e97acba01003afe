// A report on the instructor's terminal: characters as they are, what a
// terminal would act on escaped.
#include "grading/grade/terminal_text.h"

#include <gtest/gtest.h>

namespace {

struct Shown {
  const char* text;
  const char* shown;
};

const Shown cases[] = {
    {"unexpected file caf\xC3\xA9 \xF0\x9F\x98\x80\n",
     "unexpected file caf\xC3\xA9 \xF0\x9F\x98\x80\n"},
    {"a\\x01 \\\\ ", "a\\x01 \\\\ "},                      // backslashes and spaces stay
    {"\x1B[31mred\r\t\x7F", "\\x1B[31mred\\r\\t\\x7F"},    // C0 controls and DEL
    {"\xC2\x9B[31m \xC2\xA0", "\\xC2\\x9B[31m \xC2\xA0"},  // a C1 control; no-break space stays
    {"\xE0\x80\x9B", "\\xE0\\x80\\x9B"},                   // an overlong ESC
    {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                   // a surrogate
    {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},          // above U+10FFFF
    {"bad\xFF \xE2\x82", "bad\\xFF \\xE2\\x82"},           // not a lead byte; a character cut short
};

TEST(TerminalText, EscapesWhatATerminalWouldActOn) {
  for (const auto& each : cases) EXPECT_EQ(terminal_text(each.text), each.shown) << each.text;
}

}  // namespace
