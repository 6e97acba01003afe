// generate.h: the classes of test cases of each program, and their makers.
//
// A maker draws one case of its class: the answers piped in, the arguments
// (dupargs), the input files, and a one-line description. What the program
// prints is not made here: it comes from running osdemo's own program.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "random.h"

// The answers, one a line; "numeric" marks those a bad-input case may spoil.
struct Answer {
  std::string text;
  bool numeric;
};

struct Case {
  std::vector<Answer> answers;
  std::vector<std::string> args;
  std::map<std::string, std::string> files;  // name in the working directory, bytes
  std::string description;
};

using Maker = Case (*)(Random&);

struct CaseClass {
  std::string name;
  std::string summary;  // what --classes shows
  Maker make;
};

struct ProgramCases {
  std::vector<CaseClass> classes;
  std::map<std::string, std::string> environment;  // set for every run, program and student alike
};

// The sixteen programs' classes; null for a name that is not one of them.
const ProgramCases* cases_for(const std::string& program);

// Makers share these: the answers as piped in, and answers spoiled the two
// usual ways.
std::string joined(const std::vector<Answer>& answers);
Case cut_short(Case typical, Random& random);     // the input ends before the dialogue does
Case not_a_number(Case typical, Random& random);  // one number answered with a word
std::string numbers_text(const std::vector<int>& numbers);

// Each group's programs (generate_*.cpp).
void add_scheduler_cases(std::map<std::string, ProgramCases>& programs);
void add_paging_cases(std::map<std::string, ProgramCases>& programs);
void add_safechk_cases(std::map<std::string, ProgramCases>& programs);
void add_file_cases(std::map<std::string, ProgramCases>& programs);
void add_diagram_cases(std::map<std::string, ProgramCases>& programs);
