// wrong_paging.cpp: the wrong rules' engine, one reference at a time.
#include "wrong_paging.h"

#include <algorithm>

namespace practice {
namespace {

// Replays a reference string over a fixed number of frames and leaves the choice of victim to the
// rule passed in. Memory is a set of parallel vectors indexed by frame; hits and loads keep its
// times, use counts and bits current, because the rule is handed them when a fault finds no empty
// frame.
int frame_of(const Memory& memory, int page) {
  const auto found = std::find(memory.pages.begin(), memory.pages.end(), page);
  return found == memory.pages.end() ? -1 : static_cast<int>(found - memory.pages.begin());
}

void load(Memory& memory, int frame, int page, size_t at, bool set_bit) {
  memory.pages[frame] = page;
  memory.loaded_at[frame] = memory.used_at[frame] = at;
  memory.uses[frame] = 1;
  memory.bits[frame] = set_bit;
}

}  // namespace

study::PagingRun wrong_paging_run(const std::vector<int>& references, int frames,
                                  const WrongPaging& rule) {
  Memory memory;
  memory.pages.assign(frames, std::nullopt);
  memory.loaded_at.assign(frames, 0);
  memory.used_at.assign(frames, 0);
  memory.uses.assign(frames, 0);
  memory.bits.assign(frames, false);
  study::PagingRun run;
  run.frame_count = frames;
  for (size_t at = 0; at < references.size(); at++) {
    const int page = references[at];
    study::PagingStep step;
    step.reference = page;
    if (const int held = frame_of(memory, page); held >= 0) {
      memory.used_at[held] = at;
      memory.uses[held]++;
      memory.bits[held] = true;
    } else {
      step.fault = true;
      run.faults++;
      int frame = 0;
      // Empty frames fill from index 0 up: with 3 frames, the first three distinct pages take 0, 1
      // and 2 without asking the rule.
      const auto empty = std::find(memory.pages.begin(), memory.pages.end(), std::nullopt);
      if (empty != memory.pages.end()) {
        frame = static_cast<int>(empty - memory.pages.begin());
      } else {
        frame = rule.victim(memory, at);
        // Must come before load, which overwrites the victim's page.
        step.victim = memory.pages[frame];
      }
      load(memory, frame, page, at, rule.load_sets_bit);
    }
    step.frames = memory.pages;
    run.steps.push_back(step);
  }
  return run;
}

}  // namespace practice
