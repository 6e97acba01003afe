// paging.h: the textbook page-replacement policies on one reference string.
// Empty frames fill in order first; `opt` evicts the page used farthest in the
// future (never again is farthest); `lfu` counts uses since the page was
// loaded; ties in both go to the page loaded earliest; `clock` sets a page's
// bit on load and on each hit and, on a fault, its hand (from frame 1, as every table counts them)
// clears set bits until it finds a clear one, replaces it and moves past it; `random` draws the
// victim from a seeded generator.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "study/frames.h"

namespace study {

// The references as dense page ids (0, 1, ... in order of first use), with
// the page number each id stands for: the engines index arrays by id.
struct References {
  std::vector<std::uint32_t> ids;
  std::vector<std::uint64_t> pages;
};

enum class PagingPolicy { fifo, lru, opt, lfu, clock, random };

inline constexpr PagingPolicy all_paging_policies[] = {PagingPolicy::fifo,  PagingPolicy::lru,
                                                       PagingPolicy::opt,   PagingPolicy::lfu,
                                                       PagingPolicy::clock, PagingPolicy::random};

std::string_view policy_name(PagingPolicy policy);

struct PagingOptions {
  std::uint64_t seed = 1;  // for `random`
};

// For each reference, where its page is used next, found in one backward
// pass. Most next uses are near, and take two bytes a reference: how far
// ahead they are. The others (and those never used again) are listed in
// order of position, so a run reading them in turn needs no search.
inline constexpr std::uint32_t no_next_use = UINT32_MAX;
struct NextUses {
  static constexpr std::uint16_t far = UINT16_MAX;
  std::vector<std::uint16_t> ahead;     // next use - position, or far
  std::vector<std::uint32_t> far_uses;  // the far ones' next uses, or no_next_use
};
NextUses next_uses(const References& references);

// The faults of one policy with `frames` frames. `opt` reads `next` when
// given (to share it between frame counts) and computes it otherwise.
long long count_faults(PagingPolicy policy, const References& references, int frames,
                       const PagingOptions& options, const NextUses* next = nullptr);

// The same run, recording the frames after each reference and why each victim
// was chosen; page numbers must fit an int.
PagingRun paging_steps(PagingPolicy policy, const References& references, int frames,
                       const PagingOptions& options);

}  // namespace study
