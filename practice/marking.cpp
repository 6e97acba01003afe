// marking.cpp: the check of each cell, and the wrong rule named from the
// cells where that rule, and only it, agrees with the student.
#include "practice/marking.h"

#include <map>

#include "study/mistakes/answers.h"

namespace practice {

Marking::Marking(std::vector<Problem> problems) : problems_(std::move(problems)) {
  // Each problem gets a row with one empty optional per cell, so answers_[p][c] always lines up
  // with problems_[p].cells[c] and an empty slot means not answered yet.
  for (const Problem& problem : problems_) answers_.emplace_back(problem.cells.size());
}

int Marking::cells() const {
  int count = 0;
  for (const Problem& problem : problems_) count += static_cast<int>(problem.cells.size());
  return count;
}

// Each cell of the order up to this one holds, where it is answered, what
// one accepted order has there.
bool Marking::in_another_order(size_t problem, size_t cell) const {
  const auto& any = problems_[problem].any_order;
  if (!any || cell < any->first || !answers_[problem][cell]) return false;
  // With any->first 2 and cell 4, last is 2, so cells 2, 3 and 4 are compared with order[0],
  // order[1] and order[2]. Cells after this one play no part.
  const size_t last = cell - any->first;
  for (const auto& order : any->orders) {
    if (last >= order.size()) continue;
    bool follows = true;
    // An unanswered earlier cell fits every order, so cells may be filled in any sequence; the
    // first mismatch ends the check of this order.
    for (size_t k = 0; k <= last && follows; k++) {
      const auto& given = answers_[problem][any->first + k];
      follows =
          !given || same_answer(problems_[problem].cells[any->first + k].kind, *given, order[k]);
    }
    if (follows) return true;
  }
  return false;
}

bool Marking::is_right(size_t problem, size_t cell) const {
  // This reads the answers as they stand now, so changing an earlier cell of an ordered run can
  // change whether a later one counts as right.
  const auto& given = answers_[problem][cell];
  const Cell& asked = problems_[problem].cells[cell];
  return given && (same_answer(asked.kind, *given, asked.value) || in_another_order(problem, cell));
}

int Marking::right_answers() const {
  int right = 0;
  for (size_t p = 0; p < problems_.size(); p++)
    for (size_t c = 0; c < problems_[p].cells.size(); c++) right += is_right(p, c);
  return right;
}

std::string Marking::answer(size_t problem, size_t cell, const std::string& text) {
  const Cell& asked = problems_.at(problem).cells.at(cell);
  // The text is stored before any check because in_another_order and mistake both read answers_,
  // and this answer must count in them. The at() calls above throw on a bad index before anything
  // is stored.
  answers_[problem][cell] = text;
  if (same_answer(asked.kind, text, asked.value)) return "right";
  if (in_another_order(problem, cell)) {
    std::string rule_order;
    const auto& any = *problems_[problem].any_order;
    // The stated order is read from the cells' own values; the first accepted order serves only
    // for its length.
    for (size_t c = any.first; c < any.first + any.orders.front().size(); c++)
      add_to_list(rule_order, " ", problems_[problem].cells[c].value);
    return "right: a safe order (the rule stated gives " + rule_order + ")";
  }
  const std::string why = "the right value is " + asked.value + ": " + asked.step;
  if (const auto rule = mistake()) return "mistake: " + *rule + "; " + why;
  return "wrong: " + why;
}

std::optional<std::string> Marking::mistake() const {
  // For each rule name, first counts the answers that match the rule's value and second those that
  // do not. Keying by name adds up the evidence from all problems.
  std::map<std::string, std::pair<int, int>> shared_and_not;
  for (size_t p = 0; p < problems_.size(); p++) {
    const Problem& problem = problems_[p];
    for (const WrongRule& rule : problem.wrong_rules) {
      for (size_t c = 0; c < problem.cells.size(); c++) {
        const Cell& cell = problem.cells[c];
        const auto& given = answers_[p][c];
        // An order other than the rule's, accepted, follows no wrong rule.
        if (!given || same_answer(cell.kind, rule.values[c], cell.value) ||
            (!same_answer(cell.kind, *given, cell.value) && in_another_order(p, c)))
          continue;
        // Only answered cells where the rule's value differs from the right one get here, since a
        // cell on which both agree tells nothing about the rule. A right answer there counts
        // against the rule.
        auto& [shared, not_shared] = shared_and_not[rule.mistake];
        (same_answer(cell.kind, *given, rule.values[c]) ? shared : not_shared)++;
      }
    }
  }
  std::optional<std::string> named;
  for (const auto& [rule, counts] : shared_and_not) {
    // Two matches against one miss pass; two against two do not, nor does a single match with no
    // miss.
    if (counts.first < 2 || counts.first <= counts.second) continue;
    if (named) return std::nullopt;
    named = rule;
  }
  return named;
}

}  // namespace practice
