// safety.cpp: the engine of safechk.
#include "study/engines/deadlock/safety.h"

#include "study/number_text.h"

namespace study {

namespace {

// Replays a safety check on a set of processes and records each examination as a step. run_safechk
// works on its own copies of the free instances and the allocation matrix, leaving the given state
// unchanged. examine alters those copies when a process finishes, so later examinations see the
// released instances.
std::string vector_text(const std::vector<long long>& values) {
  std::string text = "(";
  for (std::size_t j = 0; j < values.size(); j++) text += (j ? ", " : "") + n(values[j]);
  return text + ")";
}

// One examination of process i; releases its allocation when it is satisfied.
SafetyStep examine(std::size_t i, std::vector<long long>& work,
                   std::vector<std::vector<int>>& allocation, const SafetyState& state) {
  SafetyStep step;
  step.process = static_cast<int>(i) + 1;
  step.work = work;
  std::size_t m = work.size(), fits = 0, finished_marks = 0;
  // Only the first resource that is short gets reported.
  std::string short_of;
  for (std::size_t j = 0; j < m; j++) {
    if (state.request[i][j] <= work[j]) {
      fits++;
      if (allocation[i][j] == -1) finished_marks++;
    } else if (short_of.empty()) {
      short_of = "resource " + n(static_cast<long long>(j) + 1) + " is short: it requests " +
                 n(state.request[i][j]) + ", " + n(work[j]) + " free";
    }
  }
  if (fits != m) {
    step.why = short_of;
    return step;
  }
  // Keeps a finished process from releasing twice. With no resources both counts equal m at 0, so
  // the process ends here unsatisfied. A row given as all -1 from the start does too, and is later
  // listed as stuck.
  if (finished_marks == m) {
    step.finished_before = m > 0;
    step.why = m == 0 ? "with no resource classes the program satisfies no process"
                      : "its allocation row is all -1, the program's mark of a finished process";
    return step;
  }
  step.can_finish = true;
  std::vector<long long> released;
  // The amount is saved before -1 overwrites it: 3 free plus 2 allocated leaves 5.
  for (std::size_t k = 0; k < m; k++) {
    released.push_back(allocation[i][k]);
    work[k] += allocation[i][k];
    allocation[i][k] = -1;
  }
  step.after = work;
  step.why = "every request fits; it finishes and releases " + vector_text(released);
  return step;
}

}  // namespace

SafetyRun run_safechk(const SafetyState& state) {
  SafetyRun run;
  std::vector<long long> work = state.free;
  std::vector<std::vector<int>> allocation = state.allocation;
  std::size_t count = state.allocation.size();
  std::vector<bool> done(count);
  // A pass that finishes nobody changes nothing, so n passes are enough for n processes. Two
  // processes always yield 4 steps.
  for (std::size_t pass = 0; pass < count; pass++)
    for (std::size_t i = 0; i < count; i++) {
      run.steps.push_back(examine(i, work, allocation, state));
      run.steps.back().pass = static_cast<int>(pass) + 1;
      if (run.steps.back().can_finish) {
        run.sequence.push_back(static_cast<int>(i) + 1);
        done[i] = true;
      }
    }
  for (std::size_t i = 0; i < count; i++)
    if (!done[i]) run.stuck.push_back(static_cast<int>(i) + 1);
  // A process enters the sequence at most once, so equal sizes mean all finished; no processes
  // count as safe.
  run.safe = run.sequence.size() == count;
  run.notes.push_back(
      "The request matrix is the Need matrix: the textbook's Banker's algorithm computes Need = "
      "Max - Allocation; safechk takes the requests as typed.");
  run.notes.push_back(
      "The resources in existence are read but not used: the check never tests that allocation "
      "plus free instances add up to them.");
  run.notes.push_back(
      "The textbook repeats its scan until no process can finish; safechk makes n passes in "
      "index order, which finds the same processes.");
  return run;
}

}  // namespace study
