// The plain-text screen: what the console writes when standard output is a
// pipe or a file, and how a key wait reads piped answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/console.h"
#include "console/system_calls.h"
#include "tests/support/output_capture.h"

namespace {

// The standard streams count as a pipe's and a file's, however the test is run.
const bool streams_are_plain = [] {
  // Set while the program's statics are initialised, so it is in place before a test body runs.
  system_calls.is_terminal = [](int) { return 0; };
  return true;
}();

// Each case starts on an empty screen, at the start of a line.
void empty_screen() {
  // The capture swallows whatever clearing writes here, so leftovers of an earlier case do not
  // reach the test's own output.
  OutputCapture capture;
  clrscr();
  // If clearing left the column elsewhere than 1, a line feed brings it back; the second clear
  // then starts from a line start.
  if (console_screen().column() != 1) write_text("\n");
  clrscr();
}

// "what" describes the case and also supplies the test's name, so two cases may not have the same
// letters and digits in it.
struct PlainCase {
  const char* what;
  std::function<void()> dialogue;
  const char* output;
};

class PlainText : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainText, WritesTheScreenAsLines) {
  ASSERT_TRUE(streams_are_plain);
  // Has to come before the capture below, or the line feed that ends an older line would count as
  // this case's output.
  empty_screen();
  OutputCapture capture;
  GetParam().dialogue();
  EXPECT_EQ(capture.output(), GetParam().output);
  EXPECT_EQ(capture.errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Screen, PlainText,
                         testing::Values(PlainCase{"clearing at the start of a line writes nothing",
                                                   [] { clrscr(); }, ""},
                                         PlainCase{"clearing after text ends its line",
                                                   [] {
                                                     print("abc");
                                                     clrscr();
                                                     // The first clear already moved to the start of a
                                                     // line, so this one adds nothing.
                                                     clrscr();
                                                   },
                                                   "abc\n"},
                                         PlainCase{
                                             "a move down is line feeds, then spaces to the column",
                                             [] {
                                               print("ab");
                                               // From row 1 to row 3 is two line feeds; from column
                                               // 1 to column 5 is four spaces.
                                               gotoxy(5, 3);
                                               print("x");
                                             },
                                             "ab\n\n    x"},
                                         PlainCase{"a move right on the row is spaces",
                                                   [] {
                                                     print("ab");
                                                     // The text ended at column 3, so three spaces lead
                                                     // to column 6.
                                                     gotoxy(6, 1);
                                                     print("x");
                                                   },
                                                   "ab   x"},
                                         PlainCase{"a move back stays where the text is",
                                                   [] {
                                                     print("abcd");
                                                     // Text already in a pipe cannot be taken back, so
                                                     // the position stays after "abcd" and the x lands in
                                                     // column 5.
                                                     gotoxy(2, 1);
                                                     print("x");
                                                     gotoxy(1, 1);
                                                     // Prints 6, the column after "abcdx": the screen's
                                                     // own record stays with the text too, and does not
                                                     // take on the column asked for.
                                                     print("%d", console_screen().column());
                                                   },
                                                   "abcdx6"},
                                         PlainCase{"a move off the screen is ignored",
                                                   [] {
                                                     print("a");
                                                     // Column 81, row 26 and column 0 each lie just
                                                     // outside a screen of 80 by 25.
                                                     gotoxy(81, 1);
                                                     gotoxy(1, 26);
                                                     gotoxy(0, 1);
                                                     print("b");
                                                   },
                                                   "ab"},
                                         PlainCase{"no sequence is ever written",
                                                   [] {
                                                     print("%5d|%3s|", 42, "ab");
                                                     // After the line feed come two spaces, which put the
                                                     // z in column 3.
                                                     gotoxy(3, 2);
                                                     print("%c", 'z');
                                                   },
                                                   "   42| ab|\n  z"}),
                         [](const testing::TestParamInfo<PlainCase>& test) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter's name, so spaces and commas are dropped.
                           std::string name;
                           for (const char* c = test.param.what; *c; c++)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// Runs before the key wait below has read anything: forked, the dialogue
// starts from the same empty input.
TEST(PlainAnswers, BadInputIsOneLineOnStandardErrorAndStatus1) {
  // The child puts the real write back so that the message reaches the standard error that
  // GoogleTest matches. The pattern is anchored at both ends, so a second line would fail the
  // test, and it begins with the program's name, so renaming the test program breaks it.
  EXPECT_EXIT(
      {
        OutputCapture capture("abc\n");
        system_calls.write = real_system_calls.write;
        read_number("the count");
      },
      testing::ExitedWithCode(1),
      "^text_screen_test: expected a number for the count, got \"abc\"\n$");
}

// A key wait passes over the blanks and the line feed that end an answer's
// line, then takes one byte.
TEST(PlainAnswers, AKeyWaitTakesTheByteAfterTheAnswersLineEnd) {
  empty_screen();
  // After the 7, the first key wait skips space, tab, carriage return and line feed and takes x; y
  // follows with nothing to skip. After the 3 it skips one space and takes z.
  OutputCapture capture("7 \t\r\nxy3 zw");
  EXPECT_EQ(read_number("the count"), 7);
  EXPECT_EQ(getch(), 'x');
  EXPECT_EQ(getch(), 'y');
  EXPECT_EQ(read_number("the count"), 3);
  EXPECT_EQ(getch(), 'z');
  EXPECT_EQ(getch(), 'w');
  EXPECT_EQ(capture.output(), "");  // piped answers are never echoed
}

}  // namespace
