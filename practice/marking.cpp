// marking.cpp: the check of each cell, and the wrong rule named from the
// cells where that rule, and only it, agrees with the student.
#include "practice/marking.h"

#include <map>

#include "study/mistakes/answers.h"

namespace practice {

Marking::Marking(std::vector<Problem> problems) : problems_(std::move(problems)) {
  for (const Problem& problem : problems_) answers_.emplace_back(problem.cells.size());
}

int Marking::cells() const {
  int count = 0;
  for (const Problem& problem : problems_) count += static_cast<int>(problem.cells.size());
  return count;
}

std::string Marking::answer(size_t problem, size_t cell, const std::string& text) {
  const Cell& asked = problems_.at(problem).cells.at(cell);
  auto& given = answers_[problem][cell];
  const bool was_right = given && same_answer(asked.kind, *given, asked.value);
  given = text;
  const bool right = same_answer(asked.kind, text, asked.value);
  right_ += int(right) - int(was_right);
  if (right) return "right";
  const std::string why = "the right value is " + asked.value + ": " + asked.step;
  if (const auto rule = mistake()) return "mistake: " + *rule + "; " + why;
  return "wrong: " + why;
}

std::optional<std::string> Marking::mistake() const {
  std::map<std::string, std::pair<int, int>> shared_and_not;
  for (size_t p = 0; p < problems_.size(); p++) {
    const Problem& problem = problems_[p];
    for (const WrongRule& rule : problem.wrong_rules) {
      for (size_t c = 0; c < problem.cells.size(); c++) {
        const Cell& cell = problem.cells[c];
        const auto& given = answers_[p][c];
        if (!given || same_answer(cell.kind, rule.values[c], cell.value)) continue;
        auto& [shared, not_shared] = shared_and_not[rule.mistake];
        (same_answer(cell.kind, *given, rule.values[c]) ? shared : not_shared)++;
      }
    }
  }
  std::optional<std::string> named;
  for (const auto& [rule, counts] : shared_and_not) {
    if (counts.first < 2 || counts.first <= counts.second) continue;
    if (named) return std::nullopt;
    named = rule;
  }
  return named;
}

}  // namespace practice
