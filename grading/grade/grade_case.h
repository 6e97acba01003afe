// grade_case.h: grading a program on one case of a suite.
#pragma once

#include <string>
#include <vector>

#include "grading/grade/compare.h"
#include "grading/grade/reports.h"
#include "grading/grade/sandbox.h"
#include "grading/grade/suite.h"

struct Settings {
  std::vector<std::string> command;  // PROGRAM, absolute, and ARGS
  double timeout = 5;
  std::size_t max_output = 1 << 20;
  std::size_t memory_mib = 1024;
  long processes = 0;                         // the limit on the user's processes; 0: none
  Whitespace whitespace = Whitespace::exact;  // for standard output
  bool whitespace_files = false;              // files too
  Sandbox sandbox;                            // no bwrap: no sandbox
};

// Throws std::runtime_error when the case cannot be set up or read.
Graded grade_case(const Settings& settings, const Suite& suite, const SuiteCase& each);
