/*
 * Checks the printf-like formatter for widths, number ranges, real numbers and mismatched
 * arguments, and then the quoting of user answers, which cuts long ones and escapes unprintable
 * bytes. Formatting goes through one helper that packs typed values into the argument array
 * format_text takes.
 */
#include "console/format.h"

#include <gtest/gtest.h>

#include <stdexcept>

template <typename... Values>
std::string fmt(const char* format, const Values&... values) {
  // The extra last element keeps the array from having size zero when no values are given. The
  // count passed on leaves it out.
  const FormatArg args[] = {FormatArg(values)..., FormatArg(0)};
  return format_text(format, args, sizeof...(values));
}

TEST(Format, WidthsRightAlignAndNeverCut) {
  EXPECT_EQ(fmt("%9s|", "P1"), "       P1|");
  EXPECT_EQ(fmt("%3s|", "abcdef"), "abcdef|");
  EXPECT_EQ(fmt("%14d|", 5), "             5|");
  EXPECT_EQ(fmt("%5d", -12), "  -12");
  EXPECT_EQ(fmt("%d", 0), "0");
  EXPECT_EQ(fmt("%d%d", 1, 23), "123");
}

TEST(Format, IntegersBeyondSixteenBitsPrintExactly) {
  EXPECT_EQ(fmt("%d", 294903L), "294903");
  EXPECT_EQ(fmt("%d", static_cast<short>(-32768)), "-32768");
}

TEST(Format, RealsOfFloatQuotients) {
  EXPECT_EQ(fmt("%f", 13.0f / 3.0f), "4.333333");
  // The division is done in float before the value is widened, hence the final 4, where a division
  // in double would print 18.333333.
  EXPECT_EQ(fmt("%f", 165.0f / 9.0f), "18.333334");
  EXPECT_EQ(fmt("%f", 0.0f / -2.0f), "-0.000000");
  EXPECT_EQ(fmt("%f", 4.0), "4.000000");
}

TEST(Format, TextCharactersAndPercent) {
  EXPECT_EQ(fmt("a\tb\n%s!", "x"), "a\tb\nx!");
  EXPECT_EQ(fmt("%c%c", 'o', 'k'), "ok");
  EXPECT_EQ(fmt("100%%"), "100%");
}

TEST(Format, MismatchedValuesAreProgrammingErrors) {
  EXPECT_THROW(fmt("%d", "text"), std::invalid_argument);
  EXPECT_THROW(fmt("%s", 3), std::invalid_argument);
  EXPECT_THROW(fmt("%d"), std::invalid_argument);
  EXPECT_THROW(fmt("x", 1), std::invalid_argument);
  EXPECT_THROW(fmt("%q", 1), std::invalid_argument);
}

TEST(QuoteAnswer, ShortPrintableAnswersStandAsTyped) {
  EXPECT_EQ(quote_answer("abc"), "abc");
  EXPECT_EQ(quote_answer(""), "");
  EXPECT_EQ(quote_answer(std::string(40, 'x')), std::string(40, 'x'));
}

TEST(QuoteAnswer, LongAnswersAreCutAtFortyCharacters) {
  EXPECT_EQ(quote_answer(std::string(41, 'x')), std::string(40, 'x') + "...");
  EXPECT_EQ(quote_answer(std::string(10'000'000, 'y')), std::string(40, 'y') + "...");
}

TEST(QuoteAnswer, ControlBytesAndHighBytesAreEscaped) {
  EXPECT_EQ(quote_answer("a\x1b[2Jb"), "a\\x1B[2Jb");
  // The length is given because the text starts with a zero byte, which would otherwise end it at
  // once.
  EXPECT_EQ(quote_answer(std::string("\0\x7f\xff~ ", 5)), "\\x00\\x7F\\xFF~ ");
  // The cut counts characters of the answer, not of the escapes.
  EXPECT_EQ(quote_answer(std::string(41, '\a')), [] {
    std::string expected;
    for (int i = 0; i < 40; i++) expected += "\\x07";
    return expected + "...";
  }());
}
