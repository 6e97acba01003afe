// generate.h: the classes of test cases of each program, and their makers.
//
// A maker draws one case of its class: the answers piped in, the arguments
// (dupargs), the input files, and a one-line description. What the program
// prints is not made here: it comes from running osdemo's own program.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "grading/casework/casefiles.h"
#include "study/random.h"

// The answers, one a line; "numeric" marks those a bad-input case may spoil.
struct Answer {
  std::string text;
  bool numeric;
};

struct Case {
  std::vector<Answer> answers;
  std::vector<std::string> args;
  std::map<std::string, std::string> files;  // name in the working directory, bytes
  std::vector<Link> links;                   // made after the files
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
// A case whose one answer is a count the program must refuse: `sign` times 1
// to 20 (0 or negative), described between `before` and `after`.
Case count_only(Random& random, int sign, const std::string& before, const std::string& after);

// A typical case of a program spoiled the two usual ways, as makers.
template <Maker typical>
Case spoiled_number(Random& random) {
  return not_a_number(typical(random), random);
}
template <Maker typical>
Case end_of_input(Random& random) {
  return cut_short(typical(random), random);
}

// The two classes of spoiled answers, as most dialogues have them.
template <Maker typical>
std::vector<CaseClass> spoiled_classes() {
  return {{"not-a-number", "a word where a number is asked (status 1)", spoiled_number<typical>},
          {"end-of-input", "the answers end early (status 1)", end_of_input<typical>}};
}

inline void append(std::vector<CaseClass>& list, const std::vector<CaseClass>& more) {
  list.insert(list.end(), more.begin(), more.end());
}

// Each group's programs (generate_*.cpp).
void add_scheduler_cases(std::map<std::string, ProgramCases>& programs);
void add_paging_cases(std::map<std::string, ProgramCases>& programs);
void add_safechk_cases(std::map<std::string, ProgramCases>& programs);
void add_file_cases(std::map<std::string, ProgramCases>& programs);
void add_diagram_cases(std::map<std::string, ProgramCases>& programs);
