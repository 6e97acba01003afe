// safety.h: the engine of safechk, the safety check of deadlock avoidance as
// the program makes it: n passes over the processes in index order; a
// process is satisfied when every request fits the free instances (the work
// vector) and its allocation row is not all -1, the program's mark of a
// finished process; it then releases its allocation, and its row becomes -1.
#pragma once

#include <string>
#include <vector>

namespace study {

struct SafetyState {
  std::vector<int> existing;                 // read and not used by the check
  std::vector<long long> free;               // the work vector at the start
  std::vector<std::vector<int>> allocation;  // [process][resource]
  std::vector<std::vector<int>> request;     // the Need matrix, as typed
};

struct SafetyStep {
  int pass = 0;                 // from 1
  int process = 0;              // numbered from 1, as the program prints them
  std::vector<long long> work;  // before the examination
  bool can_finish = false;
  bool finished_before = false;  // its allocation row is all -1: it is not examined again
  std::string why;               // which resource is short, or what was released
  std::vector<long long> after;  // the work after the release (only when it finishes)
};

struct SafetyRun {
  std::vector<SafetyStep> steps;
  bool safe = false;
  std::vector<int> sequence;  // the processes in the order they finished, from 1
  std::vector<int> stuck;     // those that never could, from 1
  std::vector<std::string> notes;
};

SafetyRun run_safechk(const SafetyState& state);

}  // namespace study
