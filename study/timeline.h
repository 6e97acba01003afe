// timeline.h: a CPU schedule as the study engines record it, who ran when.
// The explanations of the schedulers and the policy comparisons both fill it;
// the chart renderers read it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace study {

// One stretch of time on the CPU; no process means the CPU stood idle.
struct Segment {
  std::optional<std::string> process;
  long long start = 0;
  long long end = 0;
};

using Timeline = std::vector<Segment>;

}  // namespace study
