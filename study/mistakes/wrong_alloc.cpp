// wrong_alloc.cpp: a buddy system over a plain list of free blocks, with
// one mistake made.
#include "study/mistakes/wrong_alloc.h"

#include <algorithm>
#include <map>

namespace practice {

// Replays the requests in order against a list of free blocks and a map of held ones, bending one
// step according to the mistake. A free request merges upwards and an allocation picks a block and
// splits it down; each block is in one of the two collections at a time. Only allocations add to
// the outcome's given list. Memory must be a power of two and min_block a positive one, or the
// buddy arithmetic does not hold.
BuddyOutcome wrong_buddy_run(long long memory, long long min_block,
                             const std::vector<study::AllocRequest>& requests,
                             BuddyMistake mistake) {
  using Block = std::pair<long long, long long>;  // start, size
  std::vector<Block> free_blocks = {{0, memory}};
  std::map<int, Block> held;
  BuddyOutcome out;
  for (const study::AllocRequest& r : requests) {
    if (r.free) {
      const auto found = held.find(r.name);
      // A name that holds nothing, such as one whose request had to wait, is passed over.
      if (found == held.end()) continue;
      Block block = found->second;
      held.erase(found);
      while (mistake != BuddyMistake::unmerged && block.second < memory) {
        // A block starts at a multiple of its size, so flipping that bit finds its buddy: size 64
        // at 128 pairs with 192, and 192 with 128.
        const Block buddy{block.first ^ block.second, block.second};
        const auto at = std::find(free_blocks.begin(), free_blocks.end(), buddy);
        if (at == free_blocks.end()) break;
        free_blocks.erase(at);
        block = {std::min(block.first, buddy.first), block.second * 2};
      }
      free_blocks.push_back(block);
      continue;
    }
    // Doubles up from the smallest block: 40 with a minimum of 16 needs 64.
    long long need = min_block;
    while (need < r.size) need *= 2;
    // The smallest free block that fits, the lowest-addressed of its size.
    std::optional<Block> chosen;
    for (const Block& b : free_blocks)
      if (b.second >= need && (!chosen || b.second < chosen->second ||
                               (b.second == chosen->second && b.first < chosen->first)))
        chosen = b;
    if (!chosen) {
      out.given.emplace_back();
      continue;
    }
    free_blocks.erase(std::find(free_blocks.begin(), free_blocks.end(), *chosen));
    Block block = *chosen;
    // Taking 64 from a block of 256 at 0 frees 128 at 128 and 64 at 64, and gives 64 at 0.
    while (mistake != BuddyMistake::unsplit && block.second > need) {
      const long long half = block.second / 2;
      const bool upper = mistake == BuddyMistake::upper_half;
      free_blocks.push_back({upper ? block.first : block.first + half, half});
      block = {upper ? block.first + half : block.first, half};
    }
    held[r.name] = block;
    out.given.emplace_back(block);
  }
  std::sort(free_blocks.begin(), free_blocks.end());
  out.free_blocks = free_blocks;
  return out;
}

}  // namespace practice
