/*
 * Compares what the study renderers produce with exact text: Gantt charts and frame tables for a
 * terminal, JSON, SVG and CSV fields. Two small fixtures, a schedule with a gap and a paging run
 * of five references, feed several of the tests, so changing either one changes the expected
 * strings and indexes of those tests. Output that has to wrap is built in a loop and checked by
 * its properties instead: line widths, row counts and where the next block begins.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "study/render/chart_style.h"
#include "study/render/csv_field.h"
#include "study/render/frame_table.h"
#include "study/render/gantt.h"
#include "study/render/json.h"
#include "study/render/svg_charts.h"
#include "study/render/svg_document.h"
#include "study/render/table.h"
#include "study/render/text_width.h"
#include "study/render/xml_text.h"

using namespace study;

namespace {

// No colour and 80 columns: the expected strings then hold no escape sequences, and the wrapping
// tests can measure lines against 80.
ChartStyle plain(bool unicode = true) {
  return ChartStyle{unicode, false, 80};
}

// Three processes and an idle gap between 12 and 15.
Timeline with_gap() {
  // The gap from 12 to 15 has no segment of its own, so a renderer has to find it from the times.
  return {{"P1", 0, 8}, {"P2", 8, 12}, {"P3", 15, 17}, {"P1", 17, 18}};
}

// A step holds the page referenced, the frames after it, whether it faulted, the page it replaced
// and the reason. The fourth step puts page 2 where page 7 was; the closing 4 is the number of
// faults.
PagingRun fifo_start() {
  return PagingRun{3,
                   {{7, {7, std::nullopt, std::nullopt}, true, std::nullopt, ""},
                    {0, {7, 0, std::nullopt}, true, std::nullopt, ""},
                    {1, {7, 0, 1}, true, std::nullopt, ""},
                    {2, {2, 0, 1}, true, 7, "loaded first"},
                    {0, {2, 0, 1}, false, std::nullopt, ""}},
                   4};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(Gantt, ScalesAShortScheduleToTheWidthAndShowsTheIdleGap) {
  // One time unit takes 4 columns: 8 units make 32, the gap of 3 makes 12, and all 18 make 72. At
  // 5 columns a unit the chart would need 90, past the 80 allowed.
  EXPECT_EQ(gantt_chart(with_gap(), plain()),
            "P1                              P2              idle        P3      P1\n"
            "████████████████████████████████▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓············▒▒▒▒▒▒▒▒████\n"
            "0                               8               12          15      17  18\n");
}

TEST(Gantt, DrawsInAsciiWhenAsked) {
  Timeline short_one{{"A", 0, 2}, {std::nullopt, 2, 3}, {"B", 3, 4}};
  // A's two units take 8 columns and B's single one 4, but the idle unit takes 5, because its
  // label and a space after it need them.
  EXPECT_EQ(gantt_chart(short_one, ChartStyle{false, false, 24}),
            "A       idle B\n"
            "########.....====\n"
            "0       2    3   4\n");
}

TEST(Gantt, ColoursEachProcessAndOnlyWhenAsked) {
  std::string chart = gantt_chart(with_gap(), ChartStyle{true, true, 80});
  // A process's colour number is its place in the order of first runs, so P1 has 0 and P2 has 1,
  // and the sequence stands directly before the name.
  EXPECT_NE(chart.find(ansi_colour(0) + "P1"), std::string::npos);
  EXPECT_NE(chart.find(ansi_colour(1) + "P2"), std::string::npos);
  EXPECT_EQ(gantt_chart(with_gap(), plain()).find('\x1b'), std::string::npos);
}

TEST(Gantt, WrapsALongScheduleWithinTheWidthKeepingTheAxisContinuous) {
  Timeline long_one;
  for (int i = 0; i < 60; i++)
    long_one.push_back({std::string(1, static_cast<char>('A' + i % 7)), i * 500, i * 500 + 500});
  std::vector<std::string> lines = lines_of(gantt_chart(long_one, plain()));
  // Asserted, not just expected, because the loops below index lines in groups of three: names,
  // bars and axis.
  ASSERT_GT(lines.size(), 3u);
  ASSERT_EQ(lines.size() % 3, 0u);
  for (const std::string& line : lines) EXPECT_LE(columns_of(line), 80u) << line;
  // For a row that starts at line "row", row - 1 is the axis of the row above and row + 2 is its
  // own axis. The last number of the one must be the first of the other.
  for (std::size_t row = 3; row < lines.size(); row += 3) {
    std::string previous_end = lines[row - 1].substr(lines[row - 1].rfind(' ') + 1);
    EXPECT_EQ(lines[row + 2].substr(0, lines[row + 2].find(' ')), previous_end);
  }
  // The sixtieth run starts at 59 * 500 and ends at 30000.
  EXPECT_EQ(lines.back().substr(lines.back().rfind(' ') + 1), "30000");
}

TEST(Gantt, FillsGapsAndOrdersProcessesByFirstRun) {
  Timeline filled = with_idle_gaps(with_gap());
  // Four segments become five, and the new one, at index 2, has no process.
  ASSERT_EQ(filled.size(), 5u);
  EXPECT_FALSE(filled[2].process);
  EXPECT_EQ(filled[2].start, 12);
  EXPECT_EQ(filled[2].end, 15);
  // P1 runs twice but is listed once, at its first place.
  EXPECT_EQ(processes_in_order(with_gap()), (std::vector<std::string>{"P1", "P2", "P3"}));
}

TEST(ChartStyleFor, HonoursNoColourAsciiAndTheLocale) {
  // Three settings and a locale go in, and two answers come out. Unicode needs a UTF-8 locale, in
  // either spelling, and no request for ASCII; colour needs a terminal and no request against it.
  // Neither answer affects the other.
  struct Case {
    bool terminal, no_colour, ascii;
    const char* locale;
    bool unicode, colour;
  } cases[] = {
      {true, false, false, "en_US.UTF-8", true, true},
      {true, true, false, "en_US.UTF-8", true, false},
      {false, false, false, "C.utf8", true, false},
      {true, false, true, "en_US.UTF-8", false, true},
      {true, false, false, "C", false, true},
      {true, false, false, "", false, true},
  };
  for (const Case& c : cases) {
    ChartStyle style = chart_style_for(c.terminal, c.no_colour, c.ascii, c.locale);
    EXPECT_EQ(style.unicode, c.unicode) << c.locale;
    EXPECT_EQ(style.colour, c.colour) << c.locale;
  }
}

TEST(FrameTable, OneColumnPerReference) {
  // The victim stands under the reference that replaced it, so the 7 is in the column of page 2.
  EXPECT_EQ(frame_table(fifo_start(), plain()),
            "reference    7  0  1  2  0\n"
            "frame 1      7  7  7  2  2\n"
            "frame 2      ·  0  0  0  0\n"
            "frame 3      ·  ·  1  1  1\n"
            "fault        F  F  F  F  -\n"
            "victim                7\n");
  EXPECT_EQ(lines_of(frame_table(fifo_start(), plain(false)))[2], "frame 2      .  0  0  0  0");
}

TEST(FrameTable, WrapsALongRunIntoBlocks) {
  PagingRun run{1, {}, 0};
  for (int i = 0; i < 40; i++) run.steps.push_back({i, {i}, true, i > 0 ? i - 1 : 0, ""});
  std::vector<std::string> lines = lines_of(frame_table(run, plain()));
  for (const std::string& line : lines) EXPECT_LE(columns_of(line), 80u) << line;
  // With two-digit pages the first column ends at 15 and each further one takes 4, so 17
  // references end at 15 + 16 * 4 = 79. An eighteenth would reach 83, which is why the next block
  // begins with reference 17.
  EXPECT_EQ(lines[0].substr(0, 16), "reference     0 ");
  // With one frame a block is four lines (reference, frame, fault, victim), and an empty line
  // parts it from the next.
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5].substr(0, 16), "reference    17 ");
}

TEST(Json, PagingRunInTheSharedLayout) {
  // Keys come in alphabetical order, empty frames and missing victims are null, and the reason
  // "loaded first" is not part of the layout.
  EXPECT_EQ(paging_json(fifo_start()).dump(),
            R"({"faults":4,"frames":3,"references":[7,0,1,2,0],"steps":[)"
            R"({"fault":true,"frames":[7,null,null],"reference":7,"victim":null},)"
            R"({"fault":true,"frames":[7,0,null],"reference":0,"victim":null},)"
            R"({"fault":true,"frames":[7,0,1],"reference":1,"victim":null},)"
            R"({"fault":true,"frames":[2,0,1],"reference":2,"victim":7},)"
            R"({"fault":false,"frames":[2,0,1],"reference":0,"victim":null}]})");
}

TEST(Json, ScheduleInTheSharedLayout) {
  Timeline timeline{{"P1", 0, 3}, {std::nullopt, 3, 4}};
  // Idle time stays in the segments with a null process, so the segments cover the schedule
  // without a hole.
  EXPECT_EQ(schedule_json(timeline, {{"P1", 0, 3, 3, 3, 0}}).dump(),
            R"({"processes":[{"arrival":0,"burst":3,"finish":3,"name":"P1","turnaround":3,)"
            R"("waiting":0}],"segments":[{"end":3,"process":"P1","start":0},)"
            R"({"end":4,"process":null,"start":3}]})");
  EXPECT_EQ(steps_json({"a"}).dump(), R"([{"text":"a"}])");
}

TEST(TextTable, RightAlignsColumnsAndMarksCells) {
  Table table{"Need", {"", "A", "B"}, {cells_of({"P1", "3", "10"})}};
  table.rows.push_back({TableCell{"P2"}, TableCell{"4", -1, true}, TableCell{"0"}});
  // The brackets of a marked cell count in the column's width: "[4]" makes column A three wide,
  // and the 3 above it lines up with the closing bracket.
  EXPECT_EQ(text_table(table),
            "Need\n"
            "      A   B\n"
            "P1    3  10\n"
            "P2  [4]   0\n");
}

TEST(Svg, EscapesMarkupControlBytesAndBrokenUtf8) {
  EXPECT_EQ(xml_escaped("a<b>&\"c\""), "a&lt;b&gt;&amp;&quot;c&quot;");
  // Three bytes become question marks: a control character, a byte that UTF-8 does not use, and a
  // lead byte with nothing after it.
  EXPECT_EQ(xml_escaped("x\x01y\xff\xc3"), "x?y??");
  EXPECT_EQ(xml_escaped("·é"), "·é");
}

TEST(Svg, KeepsEveryFigureAsText) {
  std::string chart = gantt_svg(with_gap(), "a <schedule>");
  EXPECT_NE(chart.find("<title>a &lt;schedule&gt;</title>"), std::string::npos);
  // The bracket before and the end tag after make each search match a whole text element, so "15"
  // is not found inside a longer number.
  for (const char* text : {">P1</text>", ">P2</text>", ">idle</text>", ">15</text>", ">18</text>"})
    EXPECT_NE(chart.find(text), std::string::npos) << text;
  std::string table = frame_table_svg(fifo_start(), "FIFO");
  EXPECT_NE(table.find(">4 faults in 5 references, 3 frames</text>"), std::string::npos);
  EXPECT_EQ(table.substr(table.size() - 7), "</svg>\n");
}

TEST(Svg, FrameTableColoursPagesByFirstReferenceAndMarksLoads) {
  Table table = frame_table_of(fifo_start());
  ASSERT_EQ(table.rows.size(), 5u);
  // Cell 0 of a row is its label, so index 4 is the fourth reference. Pages first appear in the
  // order 7, 0, 1, 2, which gives page 2 colour 3. It is marked in the step that loads it and not
  // in the next.
  EXPECT_EQ(table.rows[0][4].text, "2");
  EXPECT_EQ(table.rows[0][4].colour, 3);
  EXPECT_TRUE(table.rows[0][4].marked);
  EXPECT_FALSE(table.rows[0][5].marked);
  EXPECT_EQ(table.rows[3][5].text, "-");
  EXPECT_EQ(table.rows[4][4].text, "7");
}

TEST(CsvField, QuotesWhatMustBeQuotedAndNeverLeavesAFormula) {
  // Text starting with =, +, -, @, a tab or a carriage return gets an apostrophe in front, unless
  // it is a plain negative number: "-3" stays, while "-2+3" and a lone "-" do not. Quoting comes
  // after that, so the apostrophe ends up inside the quotes.
  const struct {
    const char* text;
    const char* field;
  } table[] = {
      {"P1", "P1"},          {"", ""},
      {"a,b", "\"a,b\""},    {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"=1+1", "'=1+1"},     {"+1+1", "'+1+1"},
      {"-2+3", "'-2+3"},     {"@SUM", "'@SUM"},
      {"\tx", "'\tx"},       {"\rx", "\"'\rx\""},
      {"-3", "-3"},          {"-0.25", "-0.25"},
      {"=a,b", "\"'=a,b\""}, {"-", "'-"},
  };
  for (const auto& row : table) EXPECT_EQ(study::csv_field(row.text), row.field) << row.text;
}
