// The grader's reading of a program's output on any bytes: the comparison
// says "the same" exactly when it is, under each white-space rule the same
// text is the same as itself, every report and excerpt stays within its
// bound, what reaches a terminal holds no byte it would act on, and the
// diagnosis reads any output of any program without fault.
//
// The input: a byte choosing the white-space rule and the program, then the
// expected output (the answers too) up to the first NUL, then what was got.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "grading/grade/compare.h"
#include "grading/grade/terminal_text.h"
#include "study/mistakes/diagnosis.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

const char* const programs[] = {"inorder", "burstord", "slicer", "turnque", "agedpg",
                                "stalepg", "farsight", "rarepg", "rarepg2", "safechk"};

// A report: forty lines of the diff at most, each an excerpt, and a few
// lines about them.
constexpr std::size_t largest_report = 44 * (4 * excerpt_width + 64) + 512;

// What a terminal is sent: line feeds and characters it shows, nothing else.
void check_inert(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); i++) {
    const unsigned char ch = text[i];
    check(ch == '\n' || (ch >= 0x20 && ch != 0x7F));
    if (ch == 0xC2 && i + 1 < text.size())
      check(static_cast<unsigned char>(text[i + 1]) >= 0xA0);  // no C1 control
  }
}

void check_report(const std::optional<std::string>& report) {
  if (!report) return;
  check(report->size() <= largest_report);
  check(!report->empty() && report->back() == '\n');
  check_inert(terminal_text(*report));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Whitespace mode = static_cast<Whitespace>(data[0] % 3);
  const char* program = programs[(data[0] / 3) % std::size(programs)];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = rest.find('\0');
  const std::string_view expected = rest.substr(0, split);
  const std::string_view got =
      split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);

  const auto exact = difference("standard output", expected, got, Whitespace::exact);
  check(exact.has_value() == (expected != got));
  check_report(exact);
  check_report(difference("standard output", expected, got, mode));
  if (mode != Whitespace::exact && !exact) check(!difference("x", expected, got, mode));
  check(!difference("standard output", got, got, mode));

  check(visible_excerpt(got).size() <= 4 * excerpt_width + 32);
  const std::string errors = errors_excerpt(got);
  check(errors.size() <= 10 * (4 * excerpt_width + 32) + 64);
  check_inert(terminal_text(errors));

  for (const auto& rule : practice::rules_shown(program, std::string(expected), std::string(got)))
    check(!rule.empty());
  return 0;
}
