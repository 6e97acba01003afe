// topic_program_safety.cpp: safechk's safety check as practice draws it:
// three to five processes, two or three resource classes, mostly a state
// where some process can finish first.
#include "practice/topics.h"
#include "study/mistakes/program_problems.h"

namespace practice {
namespace {

study::SafetyState draw(Random& random) {
  study::SafetyState state;
  const int processes = random.between(3, 5);
  const int classes = random.between(2, 3);
  for (int p = 0; p < processes; p++) {
    std::vector<int> allocation, request;
    for (int r = 0; r < classes; r++) allocation.push_back(random.between(0, 3));
    for (int r = 0; r < classes; r++) request.push_back(random.between(0, 4));
    state.allocation.push_back(allocation);
    state.request.push_back(request);
  }
  // Mostly a state where some process can finish first.
  const bool startable = random.chance(85);
  const auto& first = state.request[random.between(0, processes - 1)];
  for (int r = 0; r < classes; r++)
    state.free.push_back(startable ? first[r] + random.between(0, 1) : random.between(0, 3));
  for (int r = 0; r < classes; r++) {
    long long held = state.free[r];
    for (const auto& row : state.allocation) held += row[r];
    state.existing.push_back(static_cast<int>(held));
  }
  return state;
}

Problem make(const std::string&, Random& random) {
  return safechk_problem(draw(random));
}

}  // namespace

void add_program_safety_topics(std::vector<Topic>& list) {
  list.push_back({"safechk", "safechk's safety check, pass by pass", make});
}

}  // namespace practice
