// grade_options.h: osdemo-grade's command line.
#pragma once

#include <string>
#include <vector>

#include "grading/grade/grade_case.h"

struct Options {
  std::string directory;
  Settings grading;
  int jobs = 0;
  std::string junit, json, gradescope, csv;
  std::string tap_directory, feedback, html;  // with --class
  bool show_expected = false;
  std::string shard;                  // --class: "K/N", the share graded
  std::vector<std::string> merge;     // the parts to join
  std::string submissions;            // --class: one directory per student
  std::string roster, roster_column;  // the class's students, their ids' column
  bool tap = false;
  bool no_sandbox = false;
};

// Exits with status 2 and one line on a mistake; prints the help and exits
// on -h.
Options parse_options(int argc, char** argv);

[[noreturn]] void stop(const std::string& message);
