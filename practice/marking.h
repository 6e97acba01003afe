// marking.h: a student's answers to a set of problems, each checked at once,
// and the usual wrong rule they follow, when one stands out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "study/mistakes/problem.h"

namespace practice {

class Marking {
 public:
  explicit Marking(std::vector<Problem> problems);

  const std::vector<Problem>& problems() const { return problems_; }

  // Records the answer to one cell and returns its verdict, one line:
  // "right", "right: a safe order (the rule stated gives ...)" for another
  // order the problem accepts, "wrong: ..." or "mistake: NAME; ..." with the
  // right value and the step that decides it.
  std::string answer(size_t problem, size_t cell, const std::string& text);

  int right_answers() const;
  int cells() const;

  // The wrong rule the answers so far follow: the one rule whose values they
  // share on at least two of the cells where it differs from the right
  // value, and on most of them; none when two rules are followed so.
  std::optional<std::string> mistake() const;

 private:
  // Whether the answer given to a cell is another order's, accepted as right.
  bool in_another_order(size_t problem, size_t cell) const;
  bool is_right(size_t problem, size_t cell) const;

  std::vector<Problem> problems_;
  std::vector<std::vector<std::optional<std::string>>> answers_;
};

}  // namespace practice
