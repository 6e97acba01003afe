// wrong_alloc.h: the buddy system as a student who makes one usual mistake
// runs it, on a memory of a power of two.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "study/policies/alloc.h"

namespace practice {

enum class BuddyMistake {
  unmerged,    // buddies not merged on free
  unsplit,     // the smallest free block that fits given whole, not split down
  upper_half,  // a split block's upper half given, not its lower
};

struct BuddyOutcome {
  // Each allocation's block (start, size), none when it waits.
  std::vector<std::optional<std::pair<long long, long long>>> given;
  std::vector<std::pair<long long, long long>> free_blocks;  // at the end
};

BuddyOutcome wrong_buddy_run(long long memory, long long min_block,
                             const std::vector<study::AllocRequest>& requests,
                             BuddyMistake mistake);

}  // namespace practice
