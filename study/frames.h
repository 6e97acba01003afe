// frames.h: a page-replacement run as the study engines record it, one step
// per reference. The explanations of the paging programs and the policy
// comparisons both fill it; the frame-table renderers read it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace study {

// The frames after one reference; an empty frame holds no page.
struct PagingStep {
  int reference = 0;
  std::vector<std::optional<int>> frames;
  bool fault = false;
  std::optional<int> victim;
  std::string why;  // why this victim, in the policy's own terms; empty on a hit
};

struct PagingRun {
  int frame_count = 0;
  std::vector<PagingStep> steps;
  long long faults = 0;
};

}  // namespace study
