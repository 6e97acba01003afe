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
#include <string>
#include <vector>

#include "casefiles.h"

struct SuiteCase {
  std::string name;
  std::string class_name;
  double weight = 1;
  fs::path directory;
  int status = 0;  // expected/status
};

struct Suite {
  std::string program;  // whose cases they are, when suite.json says so
  std::map<std::string, std::string> environment;
  std::vector<SuiteCase> cases;
};

// Reads and checks every case before any runs; throws std::runtime_error
// with a one-line message.
Suite load_suite(const fs::path& directory);
