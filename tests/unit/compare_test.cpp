// The comparison of osdemo-grade: white-space rules, where the first
// difference lies, and a diff that changes no more lines than it must.
#include "grading/grade/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Holds difference and its helpers to exact reports. A table of short pairs fixes what counts as
// equal in each white-space mode and where the first difference lies; further cases fix the
// wording of the white-space note, the window around a far difference and the length at which a
// diff is cut. The last one checks random pairs against a longest common subsequence worked out
// here, so it needs no stored answers.
struct Rule {
  const char* expected;
  const char* got;
  Whitespace mode;
  const char* first;  // nullptr: the two count as the same
};

// Columns count from 1: "total=15" and "total=16" agree in seven characters, so they differ at
// column 8. A missing line end is placed just after the last character, column 4 for "a b". With
// Whitespace::all the expected place is a line without a column.
const Rule rules[] = {
    {"a b\n", "a b\n", Whitespace::exact, nullptr},
    {"a b\n", "a b", Whitespace::exact, "line 1, column 4"},
    {"a b\r\n", "a b\n", Whitespace::exact, "line 1, column 4"},
    {"x\ntotal=15\n", "x\ntotal=16\n", Whitespace::exact, "line 2, column 8"},
    {"a b\r\n", "a b \n", Whitespace::trailing, nullptr},
    {"a\n", "a\n\n\n", Whitespace::trailing, nullptr},
    {"a\n", "a", Whitespace::trailing, nullptr},
    {"a\n\nb\n", "a\nb\n", Whitespace::trailing, "line 2, column 1"},
    {"a\nbc\n", "a\nbd\n", Whitespace::trailing, "line 2, column 2"},
    {" a\n", "a\n", Whitespace::trailing, "line 1, column 1"},
    {"a b\n\n\tc\n", "ab\nc", Whitespace::all, nullptr},
    {"ab\n", "ba\n", Whitespace::all, "line 1"},
    {"a\nb\n", "a\nb\nc\n", Whitespace::all, "line 3"},
};

TEST(Compare, WhiteSpaceRulesAndTheFirstDifference) {
  for (const auto& rule : rules) {
    const auto report = difference("standard output", rule.expected, rule.got, rule.mode);
    if (rule.first == nullptr) {
      // When a report appears where none should, its text is added to the failure message.
      EXPECT_FALSE(report) << rule.expected << " / " << rule.got << ": " << report.value_or("");
      continue;
    }
    // An ASSERT, because the next check dereferences the report; a failure here ends the whole
    // test, later rules included.
    ASSERT_TRUE(report) << rule.expected << " / " << rule.got;
    EXPECT_EQ(report->substr(0, report->find('\n')),
              std::string("standard output differs: first difference at ") + rule.first);
  }
}

TEST(Compare, WhiteSpaceIsVisible) {
  // The space in the middle stays a space, while the two at the end are written as \x20, where
  // they would otherwise be invisible.
  EXPECT_EQ(visible("a\r\t\\ \x01\xff  "), "a\\r\\t\\\\ \\x01\\xFF\\x20\\x20");
  const auto report = difference("copy.txt", "one\r\ntwo\r\n", "one\ntwo", Whitespace::exact);
  ASSERT_TRUE(report);
  EXPECT_EQ(*report,
            "copy.txt differs: first difference at line 1, column 4\n"
            "only white space differs: a carriage return expected, a line end found at line 1, "
            "column 4\n"
            "--- expected\n+++ got\n@@ -1,2 +1,2 @@\n"
            "-one\\r\n-two\\r\n+one\n+two\n\\ no line end at end of output\n");
}

// The second line of a report when only white space differs, byte for byte.
TEST(Compare, OnlyWhiteSpaceDifferingIsSaidWhereAndHow) {
  // A null note means that the texts differ in more than white space, so the diff header must
  // follow the first line directly.
  const struct {
    const char *expected, *got, *note;
  } cases[] = {
      {"P1\t  3\nP2\t 10\n", "P1\t  3\nP2  10\n",
       "only white space differs: a tab expected, a space found at line 2, column 3"},
      {"total=3\n", "total=3",
       "only white space differs: a line end expected, the end of the "
       "output found at line 1, column 8"},
      {"a b\n", "ab\n",
       "only white space differs: a space expected, none found at line 1, "
       "column 2"},
      {"a\nb\n", "a\n\nb\n",
       "only white space differs: no white space expected, a line end "
       "found at line 2, column 1"},
      {"a b\n", "a c\n", nullptr},
      {"ab\n", "a b c\n", nullptr},
  };
  for (const auto& each : cases) {
    const auto report = difference("standard output", each.expected, each.got, Whitespace::exact);
    ASSERT_TRUE(report);
    // Cuts out the report's second line: from just after the first line end up to the next one.
    const std::size_t second = report->find('\n') + 1;
    const std::string line = report->substr(second, report->find('\n', second) - second);
    if (each.note)
      EXPECT_EQ(line, each.note) << each.expected;
    else
      EXPECT_EQ(line, "--- expected") << each.expected;
  }
}

// A first difference far along a long line is in the diff's lines, both
// sides cut around it, the bytes left out counted.
TEST(Compare, TheDiffShowsTheWindowAroundAFarDifference) {
  // The difference is at byte 300, counted from 0. The window starts 50 bytes earlier, leaving out
  // 250, and runs 150 bytes on from the difference: two differing bytes and 148 of the 300 "y", so
  // 152 are left over. The tab counts as one byte though it is shown as two characters.
  const std::string head(300, 'x'), tail(300, 'y');
  const auto report = difference("standard output", head + "\t1" + tail + "\n",
                                 head + " 2" + tail + "\n", Whitespace::exact);
  ASSERT_TRUE(report);
  const std::string before = "(250 bytes before) ..." + std::string(50, 'x');
  const std::string after = std::string(148, 'y') + "... (152 more bytes)";
  EXPECT_NE(report->find("\n-" + before + "\\t1" + after + "\n"), std::string::npos) << *report;
  EXPECT_NE(report->find("\n+" + before + " 2" + after + "\n"), std::string::npos) << *report;
  EXPECT_EQ(visible_window("ab  ", 0, 3), "ab ... (1 more bytes)");
  // The window is moved back to stay three bytes long at the end of the text, so it holds "cd" and
  // the space, with two bytes before it.
  EXPECT_EQ(visible_window("abcd ", 4, 3), "(2 bytes before) ...cd\\x20");
}

TEST(Compare, ALongDiffIsCut) {
  std::string expected, got;
  for (int i = 0; i < 100; i++) {
    expected += std::to_string(i) + "\n";
    got += std::to_string(i) + "x\n";
  }
  const auto report = difference("standard output", expected, got, Whitespace::exact);
  ASSERT_TRUE(report);
  // The first line, two file headers, one hunk header, 40 diff lines and the line that counts the
  // rest. All 100 lines differ, which makes 200 diff lines, so 160 are left out.
  EXPECT_EQ(std::count(report->begin(), report->end(), '\n'), 1 + 2 + 1 + 40 + 1);
  EXPECT_NE(report->find("\n... 160 more lines of the diff\n"), std::string::npos);
}

// A flood of lines that differ everywhere is still reported, the middle shown
// as removed and added whole.
TEST(Compare, AHugeDifferenceIsReported) {
  std::string expected, got;
  for (int i = 0; i < 200000; i++) {
    expected += std::to_string(i % 7) + "\n";
    got += std::to_string(i % 5) + "\n";
  }
  const auto report = difference("standard output", expected, got, Whitespace::exact);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->substr(0, report->find('\n')),
            "standard output differs: first difference at line 6, column 1");
  EXPECT_NE(report->find("@@ -4,199997 +4,199997 @@\n 3\n 4\n-5\n-6\n-0\n"), std::string::npos);
}

// Lines removed and added by the diff: exactly those outside a longest
// common subsequence, for random pairs of short texts.
TEST(Compare, TheDiffIsMinimal) {
  std::mt19937 draw(7);  // any sequence will do: only the property is checked
  for (int round = 0; round < 500; round++) {
    // Up to seven lines out of three letters: short enough for the table below, with plenty of
    // repeated lines. The diff has at most 14 lines, well below the 40 at which the test above
    // sees one cut.
    std::vector<char> a(draw() % 8), b(draw() % 8);
    for (auto& line : a) line = static_cast<char>('a' + draw() % 3);
    for (auto& line : b) line = static_cast<char>('a' + draw() % 3);
    // common[i][j] is the length of the longest common subsequence of a from i on and b from j on.
    // The extra row and column of zeros stand for an empty rest, and filling from the end leaves
    // the full answer in common[0][0].
    std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;)
      for (std::size_t j = b.size(); j-- > 0;)
        common[i][j] =
            a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    std::string text_a, text_b;
    for (char line : a) text_a += std::string(1, line) + "\n";
    for (char line : b) text_b += std::string(1, line) + "\n";
    const auto report = difference("out", text_a, text_b, Whitespace::exact);
    if (text_a == text_b) {
      EXPECT_FALSE(report);
      continue;
    }
    ASSERT_TRUE(report);
    int removed = 0, added = 0;
    // Starts at the first hunk header, so the "---" and "+++" lines are not counted, then looks at
    // the character after each line end.
    for (std::size_t at = report->find("\n@@"); at != std::string::npos;
         at = report->find('\n', at + 1)) {
      removed += report->compare(at + 1, 1, "-") == 0;
      added += report->compare(at + 1, 1, "+") == 0;
    }
    // For "aab" against "ab" the common part is 2 long, so one line is removed and none added.
    EXPECT_EQ(removed, static_cast<int>(a.size()) - common[0][0]) << text_a << "/" << text_b;
    EXPECT_EQ(added, static_cast<int>(b.size()) - common[0][0]) << text_a << "/" << text_b;
  }
}

}  // namespace
