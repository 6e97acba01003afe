// suite.h: a directory of cases as osdemo-grade reads it.
//
// A case is a subdirectory holding expected/ (stdout, status, and the files
// the program writes); answers, args (one a line) and files/ are optional.
// suite.json lists the cases with their class, and may give weights per
// class ("weights": {"capacity": 2}) or per case ("weight"), and variables
// for every run ("environment"). Without suite.json every subdirectory
// holding expected/ is a case, in name order, of weight 1.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "grading/casework/casefiles.h"

struct SuiteCase {
  std::string name;
  std::string class_name;
  double weight = 1;
  fs::path directory;
  int status = 0;  // expected/status
};

struct Suite {
  std::string program;  // whose cases they are, when suite.json says so
  // When an autograder shows each case to the student: "hidden",
  // "after_due_date", "after_published" (unless suite.json says) or "visible".
  std::string visibility = "after_published";
  std::map<std::string, std::string> environment;
  std::vector<SuiteCase> cases;
};

// Reads and checks every case before any runs; throws std::runtime_error
// with a one-line message.
Suite load_suite(const fs::path& directory);

// The suites of a class: DIR itself when it holds cases, and DIR/ID for
// every student with a suite of their own (osdemo cases --roster writes
// them). Throws std::runtime_error when it holds neither.
struct ClassSuites {
  std::optional<Suite> shared;
  std::map<std::string, Suite> own;  // by student id

  // The student's own suite, else the class's; null when there is neither.
  const Suite* of(const std::string& id) const;
  // Whose cases they are, when a suite.json says so.
  std::string program() const;
  // When the cases are shown to the students (Suite::visibility).
  std::string visibility() const;
};
ClassSuites load_class_suites(const fs::path& directory);
