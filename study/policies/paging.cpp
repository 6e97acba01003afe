// paging.cpp: the policies' names, the backward pass for `opt`, and the two
// ways to run an engine: counting faults only, or recording every step.
#include "study/policies/paging.h"

#include <algorithm>

#include "study/policies/named.h"
#include "study/policies/paging_ordered.h"

namespace study {
namespace {

// Runs one replacement policy over a reference string, for its fault count alone or with its steps
// kept. Both entry points go through run_engine and differ in the recorder they hand it, which the
// engine calls after each reference. For opt, next_uses prepares a table from the end backwards
// that the engine then consumes from the front.
constexpr Named<PagingPolicy> names[] = {
    {PagingPolicy::fifo, "fifo"}, {PagingPolicy::lru, "lru"},     {PagingPolicy::opt, "opt"},
    {PagingPolicy::lfu, "lfu"},   {PagingPolicy::clock, "clock"}, {PagingPolicy::random, "random"}};

// Keeps the frames after each reference, in page numbers.
class StepRecorder {
 public:
  // replace_loop reads this flag to build a victim's reason before the page is replaced.
  static constexpr bool keeps_steps = true;
  StepRecorder(const References& refs, PagingRun& run) : refs_(refs), run_(run) {}

  // Called once the slots have changed, so the frames listed already hold the new page. A negative
  // victim means nothing was evicted, and why is then not called.
  template <typename Why>
  void step(std::uint32_t page, const Slots& slots, bool fault, std::int32_t victim, Why&& why) {
    PagingStep step;
    step.reference = int(refs_.pages[page]);
    step.fault = fault;
    for (int f = 0; f < slots.size(); ++f) {
      const std::int32_t held = slots.page_in(f);
      step.frames.push_back(held >= 0 ? std::optional<int>(int(refs_.pages[held])) : std::nullopt);
    }
    if (victim >= 0) {
      step.victim = int(refs_.pages[victim]);
      step.why = why();
    }
    run_.steps.push_back(std::move(step));
  }

 private:
  const References& refs_;
  PagingRun& run_;
};

template <typename Record>
long long run_engine(PagingPolicy policy, const References& refs, int frames,
                     const PagingOptions& options, const NextUses* next, Record& record) {
  switch (policy) {
    case PagingPolicy::fifo:
      return fifo_engine(refs, frames, record);
    case PagingPolicy::lru:
      return lru_engine(refs, frames, record);
    case PagingPolicy::opt: {
      // A table passed in spares the backward pass; otherwise the temporary lives until the engine
      // returns.
      if (next) return opt_engine(refs, frames, *next, record);
      return opt_engine(refs, frames, next_uses(refs), record);
    }
    case PagingPolicy::lfu:
      return lfu_engine(refs, frames, record);
    case PagingPolicy::clock:
      return clock_engine(refs, frames, record);
    case PagingPolicy::random:
      return random_engine(refs, frames, options.seed, record);
  }
  return 0;
}

}  // namespace

std::string_view policy_name(PagingPolicy policy) {
  return name_in(names, policy);
}

// For ids 0, 1, 0 the result is ahead = 2, far, far, with no_next_use twice in far_uses.
NextUses next_uses(const References& references) {
  NextUses next;
  next.ahead.resize(references.ids.size());
  std::vector<std::uint32_t> seen(references.pages.size(), no_next_use);
  for (size_t at = references.ids.size(); at-- > 0;) {
    const std::uint32_t use = seen[references.ids[at]];
    // The distance 65535 is itself the far mark, so it goes to the list; 65534 is the largest kept
    // in two bytes.
    if (use != no_next_use && use - at < NextUses::far) {
      next.ahead[at] = std::uint16_t(use - at);
    } else {
      next.ahead[at] = NextUses::far;
      next.far_uses.push_back(use);
    }
    // Stored after the lookup, or a reference would find itself as its next use.
    seen[references.ids[at]] = std::uint32_t(at);
  }
  // The list was filled from the last position down, while opt_engine reads it with an index that
  // only rises.
  std::reverse(next.far_uses.begin(), next.far_uses.end());
  return next;
}

long long count_faults(PagingPolicy policy, const References& references, int frames,
                       const PagingOptions& options, const NextUses* next) {
  NoSteps record;
  return run_engine(policy, references, frames, options, next, record);
}

PagingRun paging_steps(PagingPolicy policy, const References& references, int frames,
                       const PagingOptions& options) {
  PagingRun run;
  run.frame_count = frames;
  StepRecorder record(references, run);
  run.faults = run_engine(policy, references, frames, options, nullptr, record);
  return run;
}

}  // namespace study
