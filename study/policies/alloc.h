// alloc.h: contiguous allocation as the textbooks teach it, in three forms:
// a list of holes (laid end to end; a placed request takes the low end of
// its hole and the rest stays a hole), fixed partitions (a request takes a
// whole partition; the rest of it is internal fragmentation), and a dynamic
// memory of one size, where a freed block merges with the holes beside it.
//
// `first` takes the lowest-addressed hole large enough; `best` the smallest
// and `worst` the largest (ties to the lower address); `next` scans like
// first fit from the hole of the last placement (the one holding the end of
// the block last given), wrapping around. `buddy` (dynamic memory only)
// rounds a request up to min_block × 2^k, gives the lowest-addressed free
// block of that size, else splits the lowest-addressed free block of the
// next larger size that has one, and merges a freed block with its buddy
// while the buddy is free. A memory that is not a power of two is cut into
// the largest aligned blocks first (65536 + 32768 + ... from address 0);
// those never merge with one another.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace study {

enum class AllocPolicy { first, best, worst, next, buddy };

inline constexpr AllocPolicy all_alloc_policies[] = {AllocPolicy::first, AllocPolicy::best,
                                                     AllocPolicy::worst, AllocPolicy::next,
                                                     AllocPolicy::buddy};

std::string_view policy_name(AllocPolicy policy);
std::optional<AllocPolicy> alloc_policy_named(std::string_view name);

enum class AllocForm { holes, partitions, memory };

struct AllocSetup {
  AllocForm form = AllocForm::memory;
  std::vector<long long> areas;  // the holes or partitions, in the order given
  long long memory = 0;          // the dynamic memory's size
  long long min_block = 1;       // buddy's smallest block
};

struct AllocRequest {
  bool free = false;
  int name = 0;        // a position in the names list
  long long size = 0;  // alloc only
};

// One block of the memory map; owner -1 for a hole.
struct Piece {
  long long start = 0;
  long long size = 0;
  int owner = -1;
};

struct AllocStep {
  AllocRequest request;
  bool placed = false;
  std::optional<int> hole;  // the area placed in (holes and partitions)
  std::optional<long long> at;
  std::optional<long long> block;
  std::optional<long long> taken_from;  // the size of the hole (or buddy block) used
  std::string why;                      // why a request was not placed
  std::vector<Piece> map;               // after the step, when kept
};

struct Fragmentation {
  long long free = 0;
  long long largest = 0;
  long long holes = 0;
  long long internal = 0;  // the blocks given beyond their requests
};

struct AllocRun {
  AllocPolicy policy = AllocPolicy::first;
  std::vector<AllocStep> steps;
  std::vector<Piece> map;  // at the end
  Fragmentation fragmentation;
};

// The requests under one policy; every step's map kept when `maps`. A free
// of a name that holds no block is refused like a request that does not
// fit (the parser refuses such input before this).
AllocRun run_alloc(AllocPolicy policy, const AllocSetup& setup,
                   const std::vector<AllocRequest>& requests, bool maps);

// A size as the textbooks write it: "212K", "1M", or bytes.
std::string size_text(long long bytes);

}  // namespace study
