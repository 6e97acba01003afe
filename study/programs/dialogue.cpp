// dialogue.cpp: walking a description's steps, a count's steps once per unit.
#include "study/programs/dialogue.h"

#include <algorithm>
#include <stdexcept>

namespace study {

// Walks a description's steps in order, takes one value per field from the source and builds a
// tree of Answers that later code looks up by role. A step without a repeat name reads one value;
// a step with one looks its count up among the values already read and recurses once per unit,
// giving each unit its own Answers. The chain of enclosing levels travels down the recursion, so a
// nested repetition can use a count from its own level or from one further out. A count therefore
// has to be read before the repetition that names it.
class DialogueReader {
 public:
  DialogueReader(const Description& description, ValueSource& source)
      : description_(description), source_(source) {}

  // Reads the steps into `answers`; `outer` are the levels around it, where
  // a count may stand. False when the source ran out.
  bool read(const std::vector<Step>& steps, Answers& answers, std::vector<const Answers*> outer) {
    outer.push_back(&answers);
    for (const Step& step : steps) {
      if (step.repeat.empty()) {
        std::optional<Value> value = source_.next(step.field);
        if (!value) return false;
        answers.values_.emplace_back(step.field.role, *value);
        continue;
      }
      // This reference stays valid through the loop because the recursion adds only to the new
      // unit's own lists, never to this level's repeats_. The entry is made before the count is
      // known, so a count of 0 still leaves an empty list that each() can find.
      std::vector<Answers>& times =
          answers.repeats_.emplace_back(step.repeat, std::vector<Answers>{}).second;
      for (int i = 0; i < times_of(step, outer); i++)
        if (!read(step.steps, times.emplace_back(), outer)) return false;
    }
    return true;
  }

 private:
  // The count's value, none when negative, at most what the tables hold.
  int times_of(const Step& step, const std::vector<const Answers*>& outer) const {
    const int most = description_.field(step.count).high;
    // The innermost level is searched first, so a count asked inside a unit wins over one of the
    // same name further out. With a high of 10, a count of 12 gives 10 and one of -3 gives 0.
    for (auto level = outer.rbegin(); level != outer.rend(); ++level)
      if (const Value* count = (*level)->find(step.count))
        return std::clamp(count->number, 0, most);
    throw std::logic_error("no count called " + step.count + " before " + step.repeat);
  }

  const Description& description_;
  ValueSource& source_;
};

const Value* Answers::find(const std::string& role) const {
  for (const auto& [name, value] : values_)
    if (name == role) return &value;
  return nullptr;
}

int Answers::number(const std::string& role) const {
  if (const Value* value = find(role)) return value->number;
  throw std::logic_error("no value called " + role);
}

const std::string& Answers::word(const std::string& role) const {
  if (const Value* value = find(role)) return value->text;
  throw std::logic_error("no value called " + role);
}

const std::vector<Answers>& Answers::each(const std::string& repeat) const {
  for (const auto& [name, times] : repeats_)
    if (name == repeat) return times;
  throw std::logic_error("no repetition called " + repeat);
}

// Goes depth first and stops at the first level that holds the role, so the units below that level
// are not searched. The pointers lead into this tree and hold only while it is unchanged;
// numbers() and words() copy the values out at once.
void Answers::collect(const std::string& role, std::vector<const Value*>& found) const {
  if (const Value* value = find(role)) {
    found.push_back(value);
    return;
  }
  for (const auto& [name, times] : repeats_)
    for (const Answers& time : times) time.collect(role, found);
}

std::vector<int> Answers::numbers(const std::string& role) const {
  std::vector<const Value*> found;
  collect(role, found);
  std::vector<int> numbers;
  for (const Value* value : found) numbers.push_back(value->number);
  return numbers;
}

std::vector<std::string> Answers::words(const std::string& role) const {
  std::vector<const Value*> found;
  collect(role, found);
  std::vector<std::string> words;
  for (const Value* value : found) words.push_back(value->text);
  return words;
}

std::optional<Answers> read_dialogue(const Description& description, ValueSource& source) {
  Answers answers;
  // A source that runs out midway leaves partly filled answers, which are dropped here.
  if (!DialogueReader(description, source).read(description.dialogue, answers, {}))
    return std::nullopt;
  return answers;
}

// Both limits are included; zero_refused takes 0 out even when it lies between them, as with -5 to
// 5.
bool within_limits(const Field& field, int value) {
  return value >= field.low && value <= field.high && !(field.zero_refused && value == 0);
}

}  // namespace study
