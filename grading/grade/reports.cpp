// reports.cpp: JUnit XML, JSON, the autograder's results.json, and TAP.
#include "grading/grade/reports.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "grading/casework/run.h"
#include "grading/grade/terminal_text.h"
#include "study/render/xml_text.h"

namespace {

// XML 1.0 text: what it cannot carry (control bytes, bytes that are not
// UTF-8, U+FFFE and U+FFFF) escaped as the terminal's reports are first.
std::string xml_escaped(const std::string& text) {
  return study::xml_escaped(terminal_text(text));
}

// Removed lines of a diff in red, added ones in green.
std::string coloured(const std::string& report, bool colour) {
  if (!colour) return report;
  std::string result;
  std::size_t start = 0;
  while (start < report.size()) {
    const std::size_t end = report.find('\n', start);
    // Without a final newline end is npos and the length is huge; substr cuts it to what is left.
    const std::string line = report.substr(start, end - start);
    // The marks are looked for after four spaces because case_lines indents the report by that
    // margin before it calls this. Change the two together.
    const bool removed = line.starts_with("    -") && !line.starts_with("    ---");
    const bool added = line.starts_with("    +") && !line.starts_with("    +++");
    result += removed ? "\033[31m" + line + "\033[0m\n"
              : added ? "\033[32m" + line + "\033[0m\n"
                      : line + "\n";
    start = end == std::string::npos ? report.size() : end + 1;
  }
  return result;
}

}  // namespace

// %g gives at most six significant digits and drops trailing zeros: 2.0 becomes "2", 0.5 stays
// "0.5", and 1234567 becomes "1.23457e+06".
std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Every line gets the margin and ends with a newline, even a last one that had none: "a\nb" with
// the margin "# " becomes "# a\n# b\n". Empty text stays empty, so a case without a report adds no
// lines.
std::string indented(const std::string& text, const std::string& margin) {
  std::string result;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    result += margin + text.substr(start, end - start) + "\n";
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return result;
}

std::string verdict_text(const Graded& graded) {
  switch (graded.verdict) {
    case Verdict::pass:
      return "PASS";
    case Verdict::fail:
      return "FAIL";
    case Verdict::timeout:
      return "TIMEOUT";
    case Verdict::crash:
      return "CRASH " + signal_name(graded.signal);
    case Verdict::too_much_output:
      return "TOO MUCH OUTPUT";
  }
  // The switch has no default; a verdict that it does not list reads as a failure.
  return "FAIL";
}

// A case earns its whole weight or nothing. With weights 2 and 3 and only the first passed, passed
// is 1, score 2 and max_score 5.
Totals totals(const std::vector<Graded>& results) {
  Totals sum;
  for (const auto& graded : results) {
    sum.max_score += graded.weight;
    if (graded.verdict == Verdict::pass) {
      sum.passed++;
      sum.score += graded.weight;
    }
  }
  return sum;
}

std::string junit_report(const std::string& suite_name, const std::vector<Graded>& results) {
  const Totals sum = totals(results);
  // Whatever is not a pass counts as a failure, timeouts and crashes included. passed never
  // exceeds the number of results, so the unsigned subtraction cannot wrap.
  const auto failures = std::to_string(results.size() - sum.passed);
  const auto count = std::to_string(results.size());
  double seconds = 0;
  // The sum of the cases' own times, which can exceed the time that passed when several workers
  // ran at once.
  for (const auto& graded : results) seconds += graded.seconds;
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<testsuites tests=\"" + count + "\" failures=\"" + failures + "\">\n";
  xml += "  <testsuite name=\"" + xml_escaped(suite_name) + "\" tests=\"" + count +
         "\" failures=\"" + failures + "\" errors=\"0\" time=\"" + number_text(seconds) + "\">\n";
  for (const auto& graded : results) {
    xml += "    <testcase classname=\"" + xml_escaped(suite_name + "." + graded.class_name) +
           "\" name=\"" + xml_escaped(graded.name) + "\" time=\"" + number_text(graded.seconds) +
           "\"";
    if (graded.verdict == Verdict::pass) {
      xml += "/>\n";
      continue;
    }
    const auto verdict = xml_escaped(verdict_text(graded));
    xml += ">\n      <failure type=\"" + verdict + "\" message=\"" + verdict + "\">" +
           xml_escaped(graded.report) + "</failure>\n    </testcase>\n";
  }
  xml += "  </testsuite>\n</testsuites>\n";
  return xml;
}

std::string json_text(const nlohmann::json& report) {
  return report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::string json_report(const std::string& suite_name, const std::vector<Graded>& results) {
  const Totals sum = totals(results);
  nlohmann::json cases = nlohmann::json::array();
  for (const auto& graded : results) {
    nlohmann::json entry = {{"name", graded.name},
                            {"class", graded.class_name},
                            {"verdict", verdict_text(graded)},
                            {"score", graded.verdict == Verdict::pass ? graded.weight : 0.0},
                            {"max_score", graded.weight},
                            {"report", graded.report}};
    // The key is present for crashes only, so a reader of the JSON must allow for its absence.
    if (graded.verdict == Verdict::crash) entry["signal"] = signal_name(graded.signal);
    cases.push_back(entry);
  }
  nlohmann::json all = {{"suite", suite_name},        {"passed", sum.passed},
                        {"total", results.size()},    {"score", sum.score},
                        {"max_score", sum.max_score}, {"cases", cases}};
  return json_text(all);
}

// Unlike json_report, this passes each report through report_for_students, so the expected lines
// of a diff stay out unless show_expected is set. A passed case shows only PASS, whatever its
// report holds.
std::string gradescope_report(const std::vector<Graded>& results, const std::string& visibility,
                              bool show_expected) {
  const Totals sum = totals(results);
  nlohmann::json tests = nlohmann::json::array();
  for (const auto& graded : results) {
    const bool passed = graded.verdict == Verdict::pass;
    tests.push_back({{"name", graded.name},
                     {"score", passed ? graded.weight : 0.0},
                     {"max_score", graded.weight},
                     {"status", passed ? "passed" : "failed"},
                     {"visibility", visibility},
                     {"output", passed ? std::string("PASS\n")
                                       : verdict_text(graded) + "\n" +
                                             report_for_students(graded.report, show_expected)}});
  }
  nlohmann::json all = {{"score", sum.score}, {"tests", tests}};
  return json_text(all);
}

std::string tap_line(int number, const Graded& graded) {
  const bool passed = graded.verdict == Verdict::pass;
  std::string text = std::string(passed ? "ok " : "not ok ") + std::to_string(number) + " - " +
                     terminal_line(graded.name) + (passed ? "" : " # " + verdict_text(graded)) +
                     "\n";
  // The "# " margin makes each report line a TAP comment, so a line of output that starts with
  // "ok" is not read as another result.
  return text + indented(terminal_text(graded.report), "# ");
}

std::string cases_summary(const std::vector<Graded>& results) {
  const Totals sum = totals(results);
  return std::to_string(sum.passed) + " of " + std::to_string(results.size()) +
         " cases passed, score " + number_text(sum.score) + " of " + number_text(sum.max_score) +
         "\n";
}

// The same version line, plan and closing summary as grade_one prints piece by piece to standard
// output; keep the two alike.
std::string tap_report(const std::vector<Graded>& results) {
  std::string text = "TAP version 13\n1.." + std::to_string(results.size()) + "\n";
  for (std::size_t i = 0; i < results.size(); i++)
    text += tap_line(static_cast<int>(i) + 1, results[i]);
  return text + "# " + cases_summary(results);
}

std::string report_for_students(const std::string& report, bool show_expected) {
  if (show_expected) return report;
  std::string shown;
  std::size_t start = 0;
  bool dropped = false;
  while (start < report.size()) {
    const std::size_t end = report.find('\n', start);
    const std::size_t next = end == std::string::npos ? report.size() : end + 1;
    // A diff's expected lines, and its "--- expected" heading, begin with '-'
    // (no other line of a report does), and so does the "\ no line end"
    // note of such a line that follows it.
    dropped = report[start] == '-' || (dropped && report[start] == '\\');
    if (!dropped) shown += report.substr(start, next - start);
    start = next;
  }
  return shown;
}

// Text is escaped first and coloured last: the other way round, terminal_text would meet the
// colour codes' own control bytes. The indenting comes between the two, because coloured expects
// the margin.
std::string case_lines(const Graded& graded, bool colour) {
  const std::string verdict = verdict_text(graded);
  const bool passed = graded.verdict == Verdict::pass;
  std::string text = terminal_line(graded.name) + " " +
                     (colour ? (passed ? "\033[32m" : "\033[31m") + verdict + "\033[0m" : verdict) +
                     "\n";
  return text + coloured(indented(terminal_text(graded.report), "    "), colour);
}
