/*
 * Feeds scripted pieces of text to an Input and checks what scan_number, scan_word and the key
 * calls make of them. An Input asks its refill function for more text as it needs it, and an empty
 * string from that function means the end. The scans share the one stream, so each test's calls
 * depend on what the earlier ones left unread. Targets are given a marker value such as 99
 * beforehand, which shows that a failed scan does not write to them.
 */
#include "console/scan.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Input that arrives in the given pieces, as lines from a terminal do.
Input pieces(std::vector<std::string> chunks) {
  // The position sits behind a shared pointer because the lambda may not change its own captures,
  // and copies of the function must go on from the same place. Past the last piece it returns "",
  // the end.
  auto next = std::make_shared<std::size_t>(0);
  return Input([chunks, next] { return *next < chunks.size() ? chunks[(*next)++] : ""; });
}

TEST(ScanNumber, SignsAndWhiteSpace) {
  struct Case {
    std::string text;
    short expected;
  } cases[] = {{"42", 42},       {"  \n\t-7", -7},   {"+13 ", 13},     {"007", 7},
               {"32767", 32767}, {"-32768", -32768}, {"\r\n5\r\n", 5}, {"12abc", 12}};
  for (const auto& c : cases) {
    Input input = pieces({c.text});
    short value = 99;
    EXPECT_EQ(scan_number(input, value), Scan::ok) << c.text;
    EXPECT_EQ(value, c.expected) << c.text;
  }
}

TEST(ScanNumber, OutOfRangeIsRejected) {
  // The last text has twenty digits, too many even for a 64-bit integer, so the range has to be
  // checked while digits are gathered and not on a finished wider value.
  for (std::string text : {"32768", "-32769", "99999999999999999999"}) {
    Input input = pieces({text});
    short value = 99;
    EXPECT_EQ(scan_number(input, value), Scan::out_of_range) << text;
    EXPECT_EQ(value, 99);
  }
}

TEST(ScanNumber, FailedConversionLeavesTargetAndCharacterUnread) {
  // A sign counts only with a digit directly after it, so "- 3" fails. The blank put in front is
  // consumed, but the sign is not: peek() must still give it.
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
  // The end of a piece does not end a number: "12" and "34 " make 1234. The -5 is ended by the end
  // of the input instead of by a blank.
  Input input = pieces({"12", "34 ", "-", "5"});
  short value = 0;
  EXPECT_EQ(scan_number(input, value), Scan::ok);
  EXPECT_EQ(value, 1234);
  EXPECT_EQ(scan_number(input, value), Scan::ok);
  EXPECT_EQ(value, -5);
}

TEST(ScanWord, WordsOfAnyByte) {
  // Where char is signed, the byte 0xff equals -1, which is also what take() gives at the end; the
  // word must come through whole all the same.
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
  // The second line end is a key press of its own and has to reach take().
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

// Counts the calls of "refill"; after the pieces, every call says the input ended.
struct CountedPieces {
  std::vector<std::string> chunks;
  std::size_t calls = 0;
  std::function<std::string()> refill() {
    // The function holds a pointer to this object, which must therefore outlive the Input. Calls
    // past the last piece are counted as well.
    return [this] { return calls < chunks.size() ? chunks[calls++] : (++calls, ""); };
  }
};

TEST(Input, TheEndOfTheInputIsRemembered) {
  // A terminal gives "" for Ctrl-D and goes on reading afterwards: the "7" must never be read.
  CountedPieces source{{"5\n", "", "7\n"}};
  Input input(source.refill());
  short value = 0;
  EXPECT_EQ(scan_number(input, value), Scan::ok);
  EXPECT_EQ(scan_number(input, value), Scan::end_of_input);
  EXPECT_EQ(scan_number(input, value), Scan::end_of_input);
  std::string word;
  EXPECT_EQ(scan_word(input, word), Scan::end_of_input);
  EXPECT_EQ(input.take(), -1);
  // One call brought "5\n" and the second the empty string; the four reads after that made none.
  EXPECT_EQ(source.calls, 2u);
  EXPECT_EQ(value, 5);
}

TEST(Input, AnAnswerIsAtMostLongestAnswerBytes) {
  // Length is judged before meaning: zeros in front count, so 4095 of them and a 7 still read as 7
  // while one more is too long, and 4096 ones after a sign are too long, not out of range.
  struct Case {
    std::string answer;
    Scan word, number;
  } cases[] = {
      {std::string(longest_answer, 'a'), Scan::ok, Scan::not_a_number},
      {std::string(longest_answer + 1, 'a'), Scan::too_long, Scan::too_long},
      {std::string(longest_answer - 1, '0') + "7", Scan::ok, Scan::ok},
      {std::string(longest_answer, '0') + "7", Scan::too_long, Scan::too_long},
      {std::string("-").append(longest_answer, '1'), Scan::too_long, Scan::too_long},
  };
  for (const auto& c : cases) {
    // Split in two pieces, so the length is found across a refill.
    std::size_t half = c.answer.size() / 2;
    std::vector<std::string> chunks = {std::string(" ").append(c.answer, 0, half),
                                       c.answer.substr(half) + " next"};
    Input words = pieces(chunks);
    std::string word = "before";
    EXPECT_EQ(scan_word(words, word), c.word) << c.answer.size();
    if (c.word == Scan::too_long) {
      EXPECT_EQ(word, "before");  // left as it was, the word unread
      EXPECT_EQ(words.peek(), static_cast<unsigned char>(c.answer[0]));
    } else {
      EXPECT_EQ(word, c.answer);
    }
    Input numbers = pieces(chunks);
    short value = 99;
    EXPECT_EQ(scan_number(numbers, value), c.number) << c.answer.size();
    EXPECT_EQ(value, c.number == Scan::ok ? 7 : 99);
  }
}

TEST(Input, EndlessInputWithoutWhiteSpaceIsTooLongAfterFewRefills) {
  // As from /dev/zero: every refill brings 1000 NUL bytes, without end.
  for (bool as_number : {false, true}) {
    std::size_t calls = 0;
    Input input([&calls] {
      ++calls;
      return std::string(1000, '\0');
    });
    std::string word;
    short value = 0;
    Scan result = as_number ? scan_number(input, value) : scan_word(input, word);
    EXPECT_EQ(result, Scan::too_long);
    EXPECT_EQ(input.next_word().size(), longest_answer + 1);
    // Four refills bring 4000 bytes, the fifth 5000; the next_word() call above is served from
    // those.
    EXPECT_EQ(calls, 5u);  // the 4097 bytes that tell: nothing more is read
  }
}
