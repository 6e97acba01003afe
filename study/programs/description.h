// description.h: what each of the sixteen programs asks, takes and prints,
// written once. Explain reads a run's record through it, the cases generator
// and the grader's diagnosis take their limits from it, and the tests check
// the programs and the front door against it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace study {

// How a value is read: a "%d" answer, a "%s" answer, or the diagrams'
// forgiving "%d" that leaves its target as it was when no number is typed.
enum class ValueKind { number, word, forgiving_number };

// One value the dialogue reads.
struct Field {
  std::string role;   // what the study layer calls it: "count", "name", "burst"
  std::string label;  // what the program reads it as, in its messages and its scan record
  ValueKind kind = ValueKind::number;
  int low = -32768;  // a number: the values the program takes; past its tables is bad input
  int high = 32767;  // a word: the most bytes a name holds
  bool zero_refused = false;  // 0 is bad input: the program would divide by it
};

// One field, or steps asked again for each unit of a count read before.
struct Step {
  Step() = default;
  Step(Field value) : field(std::move(value)) {}  // a field is a step of its own

  Field field;              // when `repeat` is empty
  std::string repeat;       // the name of the repetition ("jobs", "allocation rows")
  std::string count;        // the role of the count that says how many times
  std::vector<Step> steps;  // asked in this order each time
};

// How a printed figure is found (figures.h):
//   whole, decimal  a number printed right after one of `before`, and before `after`
//   phrase          one of the texts of `before`
//   row_end         the whole number that ends a table row
//   box_row         a row of boxes of pages, "|_1_|_ _|"
enum class FigureKind { whole, decimal, phrase, row_end, box_row };

struct Figure {
  Figure(std::string name_, FigureKind kind_, std::vector<std::string> before_ = {},
         std::string after_ = "")
      : name(std::move(name_)), kind(kind_), before(std::move(before_)), after(std::move(after_)) {}

  std::string name;
  FigureKind kind;
  std::vector<std::string> before;
  std::string after;
};

struct Description {
  std::string program;
  std::string group;                   // the folder of its source: "sched", "paging", ...
  std::string summary;                 // one line on what it teaches, as the front door lists it
  std::string engine;                  // the source of the engine that explains it
  std::vector<std::string> arguments;  // command-line arguments in order (dupargs)
  std::vector<Step> dialogue;
  std::vector<Figure> figures;

  // The field of that role, wherever it stands in the dialogue; throws
  // std::logic_error for a role the program does not read.
  const Field& field(const std::string& role) const;
  bool reads(const std::string& role) const;  // a field of that role in the dialogue
};

// Builders for the descriptions' tables.
Field number(std::string role, std::string label, int low = -32768, int high = 32767);
Field count(std::string role, std::string label, int high, bool zero_refused = true);
Field forgiving_count(std::string role, std::string label, int high);
Field word(std::string role, std::string label, int most_bytes);
Step each(std::string repeat, std::string count, std::vector<Step> steps);

// The sixteen, in the order the front door lists them.
const std::vector<Description>& descriptions();

// Nothing for a name that is not one of the sixteen.
const Description* description_of(const std::string& program);

}  // namespace study
