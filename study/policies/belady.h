// belady.h: Belady's anomaly, where a policy faults more with more frames:
// found among the frame counts of a comparison, or searched for on random
// reference strings.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "study/policies/paging.h"

namespace study {

struct BeladyCase {
  PagingPolicy policy;
  int frames;
  long long faults;
  int more_frames;
  long long more_faults;
};

// Every rise in faults from one frame count to the next (counts ascending,
// one fault count each).
std::vector<BeladyCase> belady_cases(PagingPolicy policy, const std::vector<int>& frames,
                                     const std::vector<long long>& faults);

struct BeladyFound {
  std::vector<long long> references;  // pages 1 to `pages`
  BeladyCase anomaly;
  long long tries;  // random strings drawn before this one
};

// Draws strings of `length` references to pages 1 to `pages` from `seed`
// until FIFO faults more with some k + 1 frames than with k (k from 1 to
// pages - 1), then drops references while the anomaly stays, to shorten it.
// Nothing when none is found in `most_tries` strings.
std::optional<BeladyFound> find_belady(std::uint64_t seed, int length, int pages,
                                       long long most_tries);

}  // namespace study
