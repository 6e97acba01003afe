// problem.h: one practice problem as the student meets it: what is given, the
// cells to fill in with their right values and the step of the explanation
// that decides each, the whole explanation, and what each usual wrong rule
// would have answered in every cell.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "study/frames.h"
#include "study/timeline.h"

namespace practice {

// How an answer is compared with a cell's value.
enum class AnswerKind {
  whole,     // a whole number
  decimal,   // a number, right to two decimal places
  pages,     // the frames, in frame order; "-" for an empty frame
  page_set,  // the frames in any order
  name,      // a process's name ("P2", or just "2")
  yes_no,    // yes or no
};

struct Cell {
  std::string row;     // what the cell belongs to: "P2", "reference 3 (page 7)"
  std::string column;  // what is asked of it: "waiting time", "frames"
  AnswerKind kind = AnswerKind::whole;
  std::string value;  // the right value, as the key shows it
  std::string step;   // the step of the explanation that decides it
};

// Cells in a row that ask for a sequence of which any of several orders is
// right, as any safe order of the banker's algorithm is: the first cell's
// index and every order, a value for each of the cells.
struct AnyOrder {
  size_t first = 0;
  std::vector<std::vector<std::string>> orders;
};

// A usual wrong rule: its name, and its value for every cell of the problem.
struct WrongRule {
  std::string mistake;
  std::vector<std::string> values;
};

struct Problem {
  std::string topic;
  std::vector<std::string> given;  // the problem's statement, a line each
  std::vector<Cell> cells;         // in the order they are asked
  // Figures a sheet leaves room for because an asked cell is built on them
  // (each job's turnaround under its average): blank on the worksheet,
  // filled in on the key, never asked or marked.
  std::vector<Cell> workings;
  std::vector<std::string> explanation;
  std::vector<WrongRule> wrong_rules;
  // The cells whose order may differ from the rule's and still be right.
  std::optional<AnyOrder> any_order;
  // The run drawn as a chart in the explanation, when there is one.
  std::optional<study::Timeline> timeline;
  std::optional<study::PagingRun> paging;
};

}  // namespace practice
