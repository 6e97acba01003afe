// reports.h: the machine-readable forms of a grading run.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

enum class Verdict { pass, fail, timeout, crash, too_much_output };

struct Graded {
  std::string name;
  std::string class_name;
  double weight = 1;
  Verdict verdict = Verdict::pass;
  int signal = 0;      // CRASH: the signal that ended the program
  std::string report;  // why it did not pass, lines ending in line feeds
  double seconds = 0;
  std::vector<std::string> rules_shown;  // FAIL: the usual wrong rules its figures show
};

// The usual mistake a run's failed cases show: the wrong rule shown on more
// of them than any other rule, and on two at least. Each case showing it
// gets the line "looks like: RULE" at the end of its report.
struct LikelyMistake {
  std::string rule;
  int cases = 0, failed = 0;  // those showing it, of those failed
};
std::optional<LikelyMistake> name_likely_mistake(std::vector<Graded>& results);

// A score or a count as the reports write it: "%g".
std::string number_text(double value);
// Each line of "text" after "margin".
std::string indented(const std::string& text, const std::string& margin);

// "PASS", "FAIL", "TIMEOUT", "CRASH SIGSEGV", "TOO MUCH OUTPUT".
std::string verdict_text(const Graded& graded);

struct Totals {
  int passed = 0;
  double score = 0, max_score = 0;
};
Totals totals(const std::vector<Graded>& results);

// A JSON report's text. What a program leaves (a file name) may not be UTF-8,
// which JSON text cannot carry: such bytes become U+FFFD.
std::string json_text(const nlohmann::json& report);

std::string junit_report(const std::string& suite_name, const std::vector<Graded>& results);
std::string json_report(const std::string& suite_name, const std::vector<Graded>& results);
// For students: each failed case's report without the expected lines of its
// diff unless "show_expected", each test of the given visibility.
std::string gradescope_report(const std::vector<Graded>& results, const std::string& visibility,
                              bool show_expected);
// The lines a terminal or a file shows of a case: "NAME VERDICT" and the
// report indented, coloured when asked.
std::string case_lines(const Graded& graded, bool colour);
std::string tap_line(int number, const Graded& graded);  // "ok 1 - NAME" and comment lines
// "14 of 15 cases passed, score 14 of 15"
std::string cases_summary(const std::vector<Graded>& results);
// A whole run in TAP: the plan, a line per case, the summary as a comment.
std::string tap_report(const std::vector<Graded>& results);

// A report as a student is shown it: the diffs hold only the student's own
// lines near the first difference, not the expected ones, unless
// "show_expected".
std::string report_for_students(const std::string& report, bool show_expected);

// A student of a class: its cases, or why it has none (no program, no
// submission), and what else the gradebook says of it ("not on the roster").
struct StudentResult {
  std::string id;
  std::string missing;
  std::string note;
  double max_score = 0;
  std::size_t position = 0;  // its place in the whole class
  std::vector<Graded> results;
};

struct Counts {
  int passed = 0, failed = 0, timeout = 0, crash = 0, too_much_output = 0;
};
Counts counts(const std::vector<Graded>& results);

// "alice score 17 of 20: 15 passed, 3 failed, 1 timeout, 1 crash, 0 too much output",
// or the reason a student scores 0; its note after, in brackets.
std::string student_line(const StudentResult& student);
// "3 students, mean score 11.5 of 20; 1 passed every case, 1 has no program"
std::string class_summary(const std::vector<StudentResult>& students);
// student,score,max_score,passed,failed,timeout,crash,too_much_output, then a
// column per class: the student's score in it; last the note, why a student
// has no cases and what else is said of them.
std::string gradebook_csv(const std::vector<StudentResult>& students);
std::string class_json_report(const std::string& suite_name,
                              const std::vector<StudentResult>& students);
