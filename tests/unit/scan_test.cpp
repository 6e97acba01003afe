#include "scan.h"

#include <gtest/gtest.h>

#include <vector>

// Input that arrives in the given pieces, as lines from a terminal do.
Input pieces(std::vector<std::string> chunks) {
  auto next = std::make_shared<std::size_t>(0);
  return Input([chunks, next] { return *next < chunks.size() ? chunks[(*next)++] : ""; });
}

TEST(ScanNumber, SignsAndWhiteSpace) {
  struct Case {
    std::string text;
    short expected;
  } cases[] = {{"42", 42},    {"  \n\t-7", -7}, {"+13 ", 13},     {"007", 7},
               {"32767", 32767}, {"-32768", -32768}, {"\r\n5\r\n", 5}, {"12abc", 12}};
  for (const auto& c : cases) {
    Input input = pieces({c.text});
    short value = 99;
    EXPECT_EQ(scan_number(input, value), Scan::ok) << c.text;
    EXPECT_EQ(value, c.expected) << c.text;
  }
}

TEST(ScanNumber, OutOfRangeIsRejected) {
  for (std::string text : {"32768", "-32769", "99999999999999999999"}) {
    Input input = pieces({text});
    short value = 99;
    EXPECT_EQ(scan_number(input, value), Scan::out_of_range) << text;
    EXPECT_EQ(value, 99);
  }
}

TEST(ScanNumber, FailedConversionLeavesTargetAndCharacterUnread) {
  for (std::string text : {"abc", "-x", "+", "- 3"}) {
    Input input = pieces({" " + text});
    short value = 99;
    EXPECT_EQ(scan_number(input, value), Scan::not_a_number) << text;
    EXPECT_EQ(value, 99);
    EXPECT_EQ(input.peek(), static_cast<unsigned char>(text[0])) << text;
  }
}

TEST(ScanNumber, EndOfInput) {
  Input input = pieces({"  \n"});
  short value = 5;
  EXPECT_EQ(scan_number(input, value), Scan::end_of_input);
  EXPECT_EQ(value, 5);
}

TEST(ScanNumber, NumberSplitAcrossPieces) {
  Input input = pieces({"12", "34 ", "-", "5"});
  short value = 0;
  EXPECT_EQ(scan_number(input, value), Scan::ok);
  EXPECT_EQ(value, 1234);
  EXPECT_EQ(scan_number(input, value), Scan::ok);
  EXPECT_EQ(value, -5);
}

TEST(ScanWord, WordsOfAnyByte) {
  Input input = pieces({"  P1 5\nname\xff.c\n"});
  std::string word;
  EXPECT_EQ(scan_word(input, word), Scan::ok);
  EXPECT_EQ(word, "P1");
  short value;
  EXPECT_EQ(scan_number(input, value), Scan::ok);
  EXPECT_EQ(scan_word(input, word), Scan::ok);
  EXPECT_EQ(word, "name\xff.c");
  EXPECT_EQ(scan_word(input, word), Scan::end_of_input);
}

TEST(Input, KeyWaitPassesOverTheAnswersLineEnd) {
  Input input = pieces({"3 \r\nxy"});
  short value;
  ASSERT_EQ(scan_number(input, value), Scan::ok);
  input.answer_read();
  input.skip_answer_line_end();
  EXPECT_EQ(input.take(), 'x');
  input.skip_answer_line_end();  // no answer since: nothing is passed over
  EXPECT_EQ(input.take(), 'y');
  EXPECT_EQ(input.take(), -1);
}

TEST(Input, KeyWaitPassesOverOnlyOneLineEnd) {
  Input input = pieces({"3\n\nz"});
  short value;
  ASSERT_EQ(scan_number(input, value), Scan::ok);
  input.answer_read();
  input.skip_answer_line_end();
  EXPECT_EQ(input.take(), '\n');
}

TEST(Input, NextWordLeavesTheWordUnread) {
  Input input = pieces({"  abc def"});
  EXPECT_EQ(input.next_word(), "abc");
  std::string word;
  EXPECT_EQ(scan_word(input, word), Scan::ok);
  EXPECT_EQ(word, "abc");
}
