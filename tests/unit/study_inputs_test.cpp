// The study layer's parsers: what they read, and the one line each gives for
// bad input, naming the line and the field.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "study/inputs/banker_state.h"
#include "study/inputs/input_error.h"
#include "study/inputs/line_reader.h"
#include "study/inputs/numbers.h"
#include "study/inputs/references.h"
#include "study/inputs/workload.h"

namespace {

// Hands out its text a few bytes at a time, as a pipe may.
class TrickleSource : public study::ByteSource {
 public:
  explicit TrickleSource(std::string text) : text_(std::move(text)) {}
  std::size_t read(char* into, std::size_t size) override {
    // At most 3 bytes a call, and 0 once the text is used up, which tells the reader that the
    // input has ended.
    const std::size_t count = std::min({size, text_.size() - at_, std::size_t(3)});
    text_.copy(into, count, at_);
    at_ += count;
    return count;
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// Runs a parser over the text and gives its InputError message. Text that is wrongly accepted
// yields "no error", which then fails the comparison with the expected message; an exception of
// another type passes through and fails the test.
template <typename Parse>
std::string error_of(const std::string& text, Parse parse) {
  study::StringSource source(text);
  study::LineReader lines(source);
  try {
    parse(lines);
  } catch (const study::InputError& error) {
    return error.what();
  }
  return "no error";
}

TEST(StudyInputs, LinesSurviveChunkBoundariesAndEndsOfEveryKind) {
  // Three bytes at a time, the reads are "fir", "st\r", "\nse", so the CR and its LF arrive apart
  // and must still make one line end. The last line has no line end and still counts, as does the
  // empty one.
  TrickleSource source("first\r\nsecond line\n\nlast");
  study::LineReader lines(source, 16);
  std::string_view line;
  // Holds copies, because line is only a view and is set anew by the next call.
  std::vector<std::string> got;
  while (lines.next(line)) got.emplace_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"first", "second line", "", "last"}));
  EXPECT_EQ(lines.line_number(), 4);
  TrickleSource longer("short\nthis line is far too long\n");
  // The limit is on a line's length, not on the input: "short" fits in 8, and the longer line
  // after it throws.
  study::LineReader tight(longer, 8);
  EXPECT_TRUE(tight.next(line));
  EXPECT_THROW(tight.next(line), study::InputError);
}

TEST(StudyInputs, WorkloadFieldsBySpacesOrCommasWithComments) {
  // Comment lines and blank lines give no job, and a comment after the fields is cut off. P2 has
  // no fourth field, so its priority is 0.
  study::StringSource source("# name arrival burst priority\nP1, 0, 8, 3\n\nP2 1 4  # none\n");
  study::LineReader lines(source);
  const std::vector<study::Job> jobs = study::parse_workload(lines);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].name, "P1");
  EXPECT_EQ(jobs[0].priority, 3);
  EXPECT_EQ(jobs[1].burst, 4);
  EXPECT_EQ(jobs[1].priority, 0);
}

struct BadInput {
  const char* text;
  const char* error;
};

TEST(StudyInputs, BadWorkloadsNameTheLineAndField) {
  // Messages are compared whole, so a change of wording or of a limit in the parser needs a change
  // here. A number too large for 64 bits gets the same message as one merely out of range. In the
  // last case both bursts are legal alone, but their sum, 1200000000, is not, and the error falls
  // on the field that goes over.
  const BadInput cases[] = {
      {"P1 0 8\nP2 1 x\n",
       "line 2, field 3 (burst): 'x' is not a whole number from 1 to 1000000000"},
      {"P1 -1 8\n", "line 1, field 2 (arrival): '-1' is not a whole number from 0 to 1000000000"},
      {"P1 0 0\n", "line 1, field 3 (burst): '0' is not a whole number from 1 to 1000000000"},
      {"P1 0 +8\n", "line 1, field 3 (burst): '+8' is not a whole number from 1 to 1000000000"},
      {"P1 0 99999999999999999999\n",
       "line 1, field 3 (burst): '99999999999999999999' is not a whole number from 1 to "
       "1000000000"},
      {"P1 0\n", "line 1: expected name arrival burst [priority], got 2 fields"},
      {"P1 0 1 2 3\n", "line 1: expected name arrival burst [priority], got 5 fields"},
      {"P1 0 1\nP1 2 3\n", "line 2, field 1 (name): 'P1' is already on line 1"},
      {"P\x01 0 1\n", "line 1, field 1 (name): 'P?' holds a control character"},
      {"# nothing\n", "no processes (one a line: name arrival burst [priority])"},
      {"P1 0 5 io 3\n",
       "line 1, field 4 (io): io is followed by an I/O burst and then a CPU "
       "burst"},
      {"P1 0 5 io 0 2\n",
       "line 1, field 5 (I/O burst): '0' is not a whole number from 1 to 1000000000"},
      {"P1 0 5 io 3 4 2 1\n", "line 1: expected name arrival burst [priority], got 8 fields"},
      {"P1 0 600000000 io 1 600000000\n",
       "line 1, field 6 (burst): the bursts add up to more than 1000000000"},
  };
  for (const BadInput& c : cases)
    EXPECT_EQ(error_of(c.text, study::parse_workload), c.error) << c.text;
}

// After io come an I/O burst and a CPU burst, so the final 1 of P1 belongs to "io 2 1" and is no
// priority. bursts keeps both kinds in order, while burst adds up the CPU ones only: 5 + 4 + 1 =
// 10. In P2 the 7 is left over after "io 1 1" and becomes the priority.
TEST(StudyInputs, AWorkloadLineMayAlternateCpuAndIoBurstsThenAPriority) {
  study::StringSource source("P1 0 5 io 3 4 io 2 1\nP2 1 2 io 1 1 7\n");
  study::LineReader lines(source);
  const std::vector<study::Job> jobs = study::parse_workload(lines);
  EXPECT_EQ(jobs[0].bursts, (std::vector<long long>{5, 3, 4, 2, 1}));
  EXPECT_EQ(std::tuple(jobs[0].burst, jobs[0].priority), std::tuple(10LL, 0LL));
  EXPECT_EQ(std::tuple(jobs[1].burst, jobs[1].priority), std::tuple(3LL, 7LL));
}

// Pages are numbered in order of first use: ids index into pages. The store at 401ffe covers 4
// bytes up to 402001, so it touches page 0x401 (id 0) and then 0x402 (id 2). The M line adds a
// single reference, and the "==" and empty lines add none.
TEST(StudyInputs, TraceAccessesMapToPagesAndSpanningOnesTouchEach) {
  const std::string trace =
      "==123== a header line\n"
      "I  00401000,3\n"
      " L 1ffefffe10,8\n"
      " S 00401ffe,4\n"  // runs into the next page
      " M 00402000,8\n"
      "\n"
      "==123== the end\n";
  study::StringSource source(trace);
  study::LineReader lines(source);
  const study::References refs = study::parse_trace(lines, 4096);
  EXPECT_EQ(refs.ids, (std::vector<std::uint32_t>{0, 1, 0, 2, 2}));
  EXPECT_EQ(refs.pages, (std::vector<std::uint64_t>{0x401, 0x1ffefff, 0x402}));
  study::StringSource again(trace);
  study::LineReader more(again);
  // The page size need not be a power of two: 0x401000 is 4198400, which lies in page 4198 of 1000
  // bytes.
  EXPECT_EQ(study::parse_trace(more, 1000).pages.front(), 0x401000u / 1000);
}

TEST(StudyInputs, BadTraceLinesNameTheLineAndField) {
  // Fixes the page size, since error_of passes a parser nothing but the lines.
  auto parse = [](study::LineReader& lines) { study::parse_trace(lines, 4096); };
  // The address and its comma are checked before the size, so "1000" without a comma is an address
  // error. The last case has a valid address and size, but 8 bytes from the highest 64-bit address
  // would wrap round to zero.
  const BadInput cases[] = {
      {"I  00401000,3\nX 10,4\n", "line 2, field 1 (kind): 'X' is not I, L, S or M"},
      {" L zz,4\n",
       "line 1, field 2 (address): 'zz,4' is not a hexadecimal address of at most 16 digits "
       "followed by ','"},
      {" L 11112222333344445,4\n",
       "line 1, field 2 (address): '11112222333344445,4' is not a hexadecimal address of at "
       "most 16 digits followed by ','"},
      {" L 1000\n",
       "line 1, field 2 (address): '1000' is not a hexadecimal address of at most 16 digits "
       "followed by ','"},
      {" S 1000,0\n", "line 1, field 3 (size): '0' is not a size from 1 to 65536"},
      {" S 1000,8 x\n", "line 1, field 3 (size): '8 x' is not a size from 1 to 65536"},
      {" S ffffffffffffffff,8\n", "line 1, field 3 (size): the access runs past the last address"},
  };
  for (const BadInput& c : cases) EXPECT_EQ(error_of(c.text, parse), c.error) << c.text;
}

TEST(StudyInputs, NumbersFromFilesAndArguments) {
  study::StringSource source("1 2,3\n# four\n4\n");
  study::LineReader lines(source);
  // The last argument is the highest value allowed; the lowest is 0. Numbers from all lines join
  // one list, with the comment line skipped.
  EXPECT_EQ(study::numbers_in(lines, "page", 10), (std::vector<long long>{1, 2, 3, 4}));
  EXPECT_EQ(study::numbers_of_arguments({"1,2", "3"}, "page", 10),
            (std::vector<long long>{1, 2, 3}));
  // error_of cannot serve here, as arguments are not read through a LineReader. ADD_FAILURE makes
  // the test fail if nothing is thrown. The message counts arguments from 1 where a file's would
  // count lines.
  try {
    study::numbers_of_arguments({"1", "2,x"}, "cylinder", 199);
    ADD_FAILURE();
  } catch (const study::InputError& error) {
    EXPECT_STREQ(error.what(),
                 "argument 2, field 2 (cylinder): 'x' is not a whole number from 0 to 199");
  }
  auto file = [](study::LineReader& l) { study::numbers_in(l, "cylinder", 199); };
  EXPECT_EQ(error_of("1 2\n3 200\n", file),
            "line 2, field 2 (cylinder): '200' is not a whole number from 0 to 199");
}

TEST(StudyInputs, BankerStateWithWaitingAndRequests) {
  study::StringSource source(
      "available 3 3 2\n"
      "process P0 allocation 0 1 0 max 7 5 3\n"
      "process P1 allocation 2 0 0 max 3 2 2 waiting 1 0 0\n"
      "request P1 1 0 2\n");
  study::LineReader lines(source);
  const study::BankerState state = study::parse_banker_state(lines);
  EXPECT_EQ(state.available, (study::Amounts{3, 3, 2}));
  ASSERT_EQ(state.processes.size(), 2u);
  EXPECT_FALSE(state.processes[0].waiting.has_value());
  // Comparing the optional itself is enough: an empty one is unequal to any amounts, so nothing is
  // read from a missing value.
  EXPECT_EQ(state.processes[1].waiting, (study::Amounts{1, 0, 0}));
  ASSERT_EQ(state.requests.size(), 1u);
  // A request holds the index of its process in processes, not the name, so P1 is 1.
  EXPECT_EQ(state.requests[0].process, 1);
}

TEST(StudyInputs, BadBankerStatesNameTheLineAndField) {
  const std::string head = "available 1 1\nprocess A allocation 0 0 max 1 1\n";
  struct Case {
    // Owns its text because head + "..." is a temporary string, to which a plain pointer would be
    // left dangling.
    std::string text;
    const char* error;
  };
  // Field numbers include the keywords: with two resources, allocation's counts are fields 4 and
  // 5, "max" is field 6 and its counts are 7 and 8. That is why a missing second max is reported
  // at field 8, and why a short allocation finds the word "max" at field 5.
  const Case cases[] = {
      {"process A allocation 0 max 1\n",
       "line 1, field 1: expected 'available' first, got 'process'"},
      {"available\n", "line 1: expected 1 to 64 counts"},
      {"available 1 x\n",
       "line 1, field 3 (available): 'x' is not a whole number from 0 to 1000000000"},
      {"available 1 1\nprocess A allocation 0 max 1 1\n",
       "line 2, field 5 (allocation): 'max' is not a whole number from 0 to 1000000000"},
      {"available 1 1\nprocess A allocation 2 0 max 1 1\n",
       "line 2, field 4 (allocation): more than its max (1)"},
      {"available 1 1\nprocess A allocation 0 0 limit 1 1\n",
       "line 2, field 6: expected 'max', got 'limit'"},
      {"available 1 1\nprocess A allocation 0 0 max 1\n",
       "line 2, field 8 (max): missing: expected 2 counts"},
      {head + "process A allocation 0 0 max 1 1\n",
       "line 3, field 2 (name): 'A' is already a process"},
      {head + "request B 1 0\n", "line 3, field 2 (process): 'B' is no process"},
      {head + "request A 1 0 5\n", "line 3, field 5: more fields than expected"},
      {head + "release A 1 0\n", "line 3, field 1: 'release' is not available, process or request"},
      {"available 1 1\n", "no 'process' line"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(error_of(c.text, study::parse_banker_state), c.error) << c.text;
}

}  // namespace
