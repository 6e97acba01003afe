// dialogue.h: a program's answers read through its description, in the
// order its dialogue asks them, and looked up by role: the study layer never
// pairs a value with a field by position of its own.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "study/programs/description.h"

namespace study {

struct Value {
  int number = 0;    // a number's value
  std::string text;  // a word; a number's decimal form
};

// Where the values come from: a run's scan record, or the answers of a case.
class ValueSource {
 public:
  virtual ~ValueSource() = default;
  // The value read for that field; nothing when the source has none (it ran
  // short, or holds one the program would refuse).
  virtual std::optional<Value> next(const Field& field) = 0;
};

class Answers {
 public:
  // The value of that role at this level; throws std::logic_error for a role
  // the dialogue does not read here.
  int number(const std::string& role) const;
  const std::string& word(const std::string& role) const;
  // One Answers per time the repetition of that name was asked.
  const std::vector<Answers>& each(const std::string& repeat) const;
  // Every value of that role at this level or below, in the order asked.
  std::vector<int> numbers(const std::string& role) const;
  std::vector<std::string> words(const std::string& role) const;

 private:
  friend class DialogueReader;
  const Value* find(const std::string& role) const;
  void collect(const std::string& role, std::vector<const Value*>& found) const;
  std::vector<std::pair<std::string, Value>> values_;
  std::vector<std::pair<std::string, std::vector<Answers>>> repeats_;
};

// The whole dialogue's answers; nothing when the source ran out first. A
// count tells how often its steps repeat, never more than the program's
// tables hold, and a negative count as none.
std::optional<Answers> read_dialogue(const Description& description, ValueSource& source);

// Whether a number lies in the field's limits.
bool within_limits(const Field& field, int value);

}  // namespace study
