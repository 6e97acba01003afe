// description.cpp: the builders and the table of the sixteen descriptions.
#include "study/programs/description.h"

#include <stdexcept>

#include "study/programs/groups.h"

namespace study {

namespace {

// Gathers the program descriptions from their groups into one table and answers lookups in it by
// program name or by a value's role. Role lookups search the dialogue depth first, entering
// repeated steps, and return the first match. The small builders fill in the limits that each kind
// of value shares.
const Field* find_field(const std::vector<Step>& steps, const std::string& role) {
  for (const Step& step : steps) {
    if (step.repeat.empty() && step.field.role == role) return &step.field;
    if (const Field* inner = find_field(step.steps, role)) return inner;
  }
  return nullptr;
}

std::vector<Description> all_descriptions() {
  std::vector<Description> all;
  // The order of the groups here is the order of the finished table.
  for (auto group : {sched_descriptions, paging_descriptions, deadlock_descriptions,
                     fileutil_descriptions, dirview_descriptions})
    for (Description& description : group()) all.push_back(std::move(description));
  return all;
}

}  // namespace

const Field& Description::field(const std::string& role) const {
  if (const Field* found = find_field(dialogue, role)) return *found;
  throw std::logic_error(program + " reads no value called " + role);
}

bool Description::reads(const std::string& role) const {
  return find_field(dialogue, role) != nullptr;
}

Field number(std::string role, std::string label, int low, int high) {
  return {std::move(role), std::move(label), ValueKind::number, low, high, false};
}

// The low bound stays at the general minimum, so a negative count is within range; only the high
// bound and, when asked for, zero are narrowed.
Field count(std::string role, std::string label, int high, bool zero_refused) {
  return {std::move(role), std::move(label), ValueKind::number, -32768, high, zero_refused};
}

Field forgiving_count(std::string role, std::string label, int high) {
  return {std::move(role), std::move(label), ValueKind::forgiving_number, -32768, high, false};
}

// For a word the two limits are lengths in bytes, from 1 up.
Field word(std::string role, std::string label, int most_bytes) {
  return {std::move(role), std::move(label), ValueKind::word, 1, most_bytes, false};
}

// The step's own field keeps its defaults; a non-empty repeat is what marks a repetition for
// find_field.
Step each(std::string repeat, std::string count, std::vector<Step> steps) {
  Step step;
  step.repeat = std::move(repeat);
  step.count = std::move(count);
  step.steps = std::move(steps);
  return step;
}

// Built on the first call and never changed, so references and pointers into it, including those
// from description_of, stay valid.
const std::vector<Description>& descriptions() {
  static const std::vector<Description> all = all_descriptions();
  return all;
}

const Description* description_of(const std::string& program) {
  for (const Description& description : descriptions())
    if (description.program == program) return &description;
  return nullptr;
}

}  // namespace study
