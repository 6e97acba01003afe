// wrong_paging.h: a small page-replacement engine for the usual wrong rules,
// at the size of a problem on paper: empty frames fill in order, and at a
// fault with every frame in use the rule picks the frame to replace.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "study/frames.h"

namespace practice {

struct Memory {
  std::vector<std::optional<int>> pages;
  std::vector<size_t> loaded_at;  // the reference that loaded each frame's page
  std::vector<size_t> used_at;    // its latest reference
  std::vector<int> uses;          // its references since it was loaded
  std::vector<bool> bits;         // second chance
  int hand = 0;                   // second chance: the frame looked at next
};

// The wrong rules' choices of the page to replace.
enum class WrongVictim {
  loaded_last,              // FIFO taking the newest page
  used_last,                // LRU taking the most recently used
  nearest_next_use,         // OPT taking the nearest next use
  fewest_uses_overall,      // LFU counting every use, before the load too
  fewest_uses_loaded_last,  // LFU breaking ties for the page loaded last
  clock_clear_on_load,      // second chance with a loaded page's bit clear
};

struct WrongPaging {
  // The frame to replace at reference `at`, all frames in use.
  std::function<int(Memory& memory, size_t at)> victim;
  bool load_sets_bit = true;  // second chance
};

study::PagingRun wrong_paging_run(const std::vector<int>& references, int frames,
                                  WrongVictim victim);

}  // namespace practice
