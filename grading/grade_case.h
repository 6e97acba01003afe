// grade_case.h: grading a program on one case of a suite.
#pragma once

#include <string>
#include <vector>

#include "compare.h"
#include "reports.h"
#include "suite.h"

struct Settings {
  fs::path suite_directory;
  std::vector<std::string> command;  // PROGRAM, absolute, and ARGS
  double timeout = 5;
  std::size_t max_output = 1 << 20;
  std::size_t memory_mib = 1024;
  long processes = 0;  // the limit on the user's processes; 0: none
  Whitespace whitespace = Whitespace::exact;
  std::string bwrap;  // run under this bwrap; empty: no sandbox
};

// Throws std::runtime_error when the case cannot be set up or read.
Graded grade_case(const Settings& settings, const Suite& suite, const SuiteCase& each);

// The command line of "command" under bwrap, for a case working in "work".
std::vector<std::string> sandboxed(const Settings& settings, const fs::path& work,
                                   std::vector<std::string> command);
