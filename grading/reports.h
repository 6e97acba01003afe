// reports.h: the machine-readable forms of a grading run.
#pragma once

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
};

// "PASS", "FAIL", "TIMEOUT", "CRASH SIGSEGV", "TOO MUCH OUTPUT".
std::string verdict_text(const Graded& graded);

struct Totals {
  int passed = 0;
  double score = 0, max_score = 0;
};
Totals totals(const std::vector<Graded>& results);

std::string junit_report(const std::string& suite_name, const std::vector<Graded>& results);
std::string json_report(const std::string& suite_name, const std::vector<Graded>& results);
std::string gradescope_report(const std::vector<Graded>& results);
// The lines a terminal or a file shows of a case: "NAME VERDICT" and the
// report indented, coloured when asked.
std::string case_lines(const Graded& graded, bool colour);
std::string tap_line(int number, const Graded& graded);  // "ok 1 - NAME" and comment lines
