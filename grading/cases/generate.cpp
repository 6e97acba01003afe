// generate.cpp: the registry of the programs' case classes, and the ways of
// spoiling answers that every group shares.
#include "grading/cases/generate.h"

namespace {

// Built on the first call and kept until the program ends, so pointers into it stay good.
const std::map<std::string, ProgramCases>& registry() {
  static const std::map<std::string, ProgramCases> programs = [] {
    std::map<std::string, ProgramCases> all;
    add_scheduler_cases(all);
    add_paging_cases(all);
    add_safechk_cases(all);
    add_file_cases(all);
    add_diagram_cases(all);
    return all;
  }();
  return programs;
}

}  // namespace

// Null for an unknown name, which the caller must test.
const ProgramCases* cases_for(const std::string& program) {
  auto found = registry().find(program);
  return found == registry().end() ? nullptr : &found->second;
}

// The last answer gets its line feed too; no answers give empty text.
std::string joined(const std::vector<Answer>& answers) {
  std::string text;
  for (const auto& answer : answers) text += answer.text + "\n";
  return text;
}

// {3, 1, 2} gives "3 1 2", with no space at either end.
std::string numbers_text(const std::vector<int>& numbers) {
  std::string text;
  for (int number : numbers) {
    if (!text.empty()) text += ' ';
    text += std::to_string(number);
  }
  return text;
}

// Needs at least one answer; the bound of size - 1 means the last is always dropped.
Case cut_short(Case typical, Random& random) {
  const int kept = random.between(0, static_cast<int>(typical.answers.size()) - 1);
  typical.answers.resize(kept);
  typical.description =
      "the input ends after " + std::to_string(kept) + " answers of: " + typical.description;
  return typical;
}

Case count_only(Random& random, int sign, const std::string& before, const std::string& after) {
  // With sign -1, a draw of 7 gives "-7"; sign 0 would always give "0".
  const int count = sign * random.between(1, 20);
  Case result;
  result.answers.push_back({std::to_string(count), true});
  result.description = before + std::to_string(count) + after;
  return result;
}

// Needs at least one answer marked numeric, or there is nothing to pick.
Case not_a_number(Case typical, Random& random) {
  std::vector<int> numeric;
  for (int i = 0; i < static_cast<int>(typical.answers.size()); i++)
    if (typical.answers[i].numeric) numeric.push_back(i);
  // The position is drawn before the word; swapping the draws would change the cases a seed gives.
  const int spoiled = random.pick(numeric);
  const std::string word = random.pick(std::vector<std::string>{"x", "ten", "abc", "q7"});
  typical.answers[spoiled] = {word, false};
  typical.description = "answer " + std::to_string(spoiled + 1) + " is the word \"" + word +
                        "\" instead of a number, in: " + typical.description;
  return typical;
}
