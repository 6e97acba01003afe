// timeline.h: a CPU schedule as the study engines record it, who ran when.
// The explanations of the schedulers and the policy comparisons both fill it;
// the chart renderers read it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace study {

// One stretch of time on the CPU; no process means the CPU stood idle, or
// spent the time on a context switch.
struct Segment {
  std::optional<std::string> process;
  long long start = 0;
  long long end = 0;
  bool switching = false;  // the cost of a context switch
};

using Timeline = std::vector<Segment>;

// One process's figures in a schedule's table: arrival 0 where a scheduler
// has no arrival times; waiting = turnaround - burst, turnaround = finish -
// arrival, unless a scheduler's own rule says otherwise.
struct ProcessFigures {
  std::string name;
  long long arrival = 0;
  long long burst = 0;
  long long finish = 0;
  long long turnaround = 0;
  long long waiting = 0;
};

}  // namespace study
