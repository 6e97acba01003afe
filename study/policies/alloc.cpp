// alloc.cpp: the fits over a list of holes, and the buddy system's free
// lists, one per block size.
#include "study/policies/alloc.h"

#include <algorithm>
#include <set>

#include "study/policies/named.h"

namespace study {
namespace {

// Replays a list of allocate and free requests under one placement policy and records, step by
// step, where a block went or why it was refused. run_alloc sizes a table of blocks by the highest
// name, builds either the hole-list allocator or the buddy allocator, and hands it to one template
// loop that both share. Each allocator keeps free space and named blocks apart, and a memory map
// is the two merged by address. Requests must be replayed in order, since each step starts from
// the free space the one before it left.
constexpr Named<AllocPolicy> alloc_names[] = {{AllocPolicy::first, "first"},
                                              {AllocPolicy::best, "best"},
                                              {AllocPolicy::worst, "worst"},
                                              {AllocPolicy::next, "next"},
                                              {AllocPolicy::buddy, "buddy"}};

struct Hole {
  long long start;
  long long size;
  int area;  // the hole or partition of the list it lies in
};

struct Block {
  long long start = 0;
  long long size = -1;  // -1: the name holds no block
  long long request = 0;
  int area = 0;
};

// A free of a held block, said in its step; false, with why, when the
// name holds none.
bool freed(const Block& block, AllocStep& step) {
  // The test is for a negative size, so a block given for a request of zero bytes still counts as
  // held. The caller sets the size back to -1 itself, once it has used the block's address and
  // size to return the space.
  if (block.size < 0) {
    step.why = "no block is held by that name";
    return false;
  }
  step.placed = true;
  step.at = block.start;
  step.block = block.size;
  step.request.size = block.request;
  return true;
}

std::vector<Piece> map_of(const std::vector<Hole>& holes, const std::vector<Block>& blocks) {
  std::vector<Piece> map;
  for (const Hole& hole : holes) map.push_back({hole.start, hole.size, -1});
  for (size_t name = 0; name < blocks.size(); ++name)
    if (blocks[name].size >= 0) map.push_back({blocks[name].start, blocks[name].size, int(name)});
  // The holes went in first and the blocks by name, so it is this sort that puts the pieces in
  // address order.
  std::sort(map.begin(), map.end(),
            [](const Piece& a, const Piece& b) { return a.start < b.start; });
  return map;
}

// What a request that fits nowhere is told.
std::string refusal(const std::string& wanted, const Fragmentation& f) {
  const std::string why = "no " + wanted;
  if (f.holes == 0) return why + ": the memory is full";
  return why + ": the largest is " + size_text(f.largest) + " (" + size_text(f.free) + " free in " +
         std::to_string(f.holes) + (f.holes == 1 ? " hole)" : " holes)");
}

// First, best, worst and next fit over the holes.
class Fits {
 public:
  // Areas from a list get addresses laid end to end: areas of 100, 500 and 200 start at 0, 100 and
  // 600. Separate areas therefore touch in address, which is why each hole and block carries its
  // area number.
  Fits(AllocPolicy policy, const AllocSetup& setup, size_t names)
      : policy_(policy),
        partitions_(setup.form == AllocForm::partitions),
        areas_(setup.form != AllocForm::memory),
        blocks_(names) {
    if (setup.form == AllocForm::memory) {
      holes_.push_back({0, setup.memory, 0});
      return;
    }
    long long start = 0;
    for (size_t area = 0; area < setup.areas.size(); ++area) {
      holes_.push_back({start, setup.areas[area], int(area)});
      start += setup.areas[area];
    }
  }

  void allocate(AllocStep& step) {
    const long long size = step.request.size;
    const size_t chosen = choose(size);
    if (chosen == holes_.size()) {
      step.why = refusal(std::string(partitions_ ? "free partition" : "hole") + " of " +
                             size_text(size) + " or more",
                         fragmentation());
      return;
    }
    Hole& hole = holes_[chosen];
    // A request of 212 in a partition of 500 is given all 500; the 288 beyond the request is
    // counted as internal fragmentation while the block is held.
    const long long given = partitions_ ? hole.size : size;
    blocks_[size_t(step.request.name)] = {hole.start, given, size, hole.area};
    step.placed = true;
    if (areas_) step.hole = hole.area;
    step.at = hole.start;
    step.block = given;
    step.taken_from = hole.size;
    // The rover, like the block and the step's fields above, is worked out before the hole is cut,
    // because the next two lines change the hole's start and size.
    rover_ = hole.start + given;
    hole.start += given;
    hole.size -= given;
    // A taken partition reaches size zero here, so it leaves the list until it is released. The
    // reference `hole` must not be used after the erase.
    if (hole.size == 0) holes_.erase(holes_.begin() + std::ptrdiff_t(chosen));
  }

  void release(AllocStep& step) {
    Block& block = blocks_[size_t(step.request.name)];
    if (!freed(block, step)) return;
    // The holes stay sorted by address, and lower_bound finds the place that keeps them so. The
    // merging below and the search for the rover's hole both depend on that order.
    auto at = std::lower_bound(holes_.begin(), holes_.end(), block.start,
                               [](const Hole& h, long long start) { return h.start < start; });
    at = holes_.insert(at, {block.start, block.size, block.area});
    block.size = -1;
    // Partitions keep their boundaries: a freed one returns at its full size and is not joined to
    // its neighbours.
    if (partitions_) return;
    const auto next = at + 1;
    // The hole after is merged first because erasing it leaves `at` valid, while merging into the
    // hole before erases `at` itself. Freeing 100 to 200 between holes 0 to 100 and 200 to 300
    // gives 100 to 300, then 0 to 300. The area test keeps holes of different areas apart even
    // where their addresses meet.
    if (next != holes_.end() && next->area == at->area && at->start + at->size == next->start) {
      at->size += next->size;
      holes_.erase(next);
    }
    if (at != holes_.begin()) {
      const auto before = at - 1;
      if (before->area == at->area && before->start + before->size == at->start) {
        before->size += at->size;
        holes_.erase(at);
      }
    }
  }

  std::vector<Piece> map() const { return map_of(holes_, blocks_); }

  Fragmentation fragmentation() const {
    Fragmentation f;
    for (const Hole& hole : holes_) {
      f.free += hole.size;
      f.largest = std::max(f.largest, hole.size);
      ++f.holes;
    }
    // In the other forms a block is exactly as large as its request, so there is nothing internal
    // to add.
    if (partitions_)
      for (const Block& block : blocks_)
        if (block.size >= 0) f.internal += block.size - block.request;
    return f;
  }

 private:
  // The hole the policy takes for `size`, or holes_.size() for none.
  size_t choose(long long size) const {
    const size_t none = holes_.size();
    size_t chosen = none;
    if (policy_ == AllocPolicy::next) {
      // The scan starts at the hole holding the rover, or the first after it.
      const auto from = std::partition_point(
          holes_.begin(), holes_.end(), [&](const Hole& h) { return h.start + h.size <= rover_; });
      const size_t first = size_t(from - holes_.begin());
      for (size_t k = 0; k < holes_.size(); ++k) {
        // When the rover lies past the last hole, first equals holes_.size() and the modulo starts
        // the scan at hole 0. With three holes and first at 2, the order is 2, 0, 1, so every hole
        // is tried once.
        const size_t at = (first + k) % holes_.size();
        if (holes_[at].size >= size) return at;
      }
      return none;
    }
    for (size_t at = 0; at < holes_.size(); ++at) {
      const long long hole = holes_[at].size;
      if (hole < size) continue;
      if (policy_ == AllocPolicy::first) return at;
      // The strict comparisons keep the earlier hole on a tie, and so the lower address. For a
      // request of 212 with holes of 100, 500, 200, 300 and 600, first fit has already returned
      // the 500, best ends on the 300 and worst on the 600.
      if (chosen == none ||
          (policy_ == AllocPolicy::best ? hole < holes_[chosen].size : hole > holes_[chosen].size))
        chosen = at;
    }
    return chosen;
  }

  AllocPolicy policy_;
  bool partitions_;
  bool areas_;               // holes or partitions given as a list, which the steps name
  std::vector<Hole> holes_;  // by address
  std::vector<Block> blocks_;
  long long rover_ = 0;  // next fit: the end of the block last given
};

// The buddy system: a free list per block size, lowest address first.
class Buddies {
 public:
  Buddies(const AllocSetup& setup, size_t names) : min_block_(setup.min_block), blocks_(names) {
    long long start = 0;
    for (int order = 62; order >= 0; --order) {
      // Shifting the remaining size down, rather than min_block_ up, avoids overflow at the high
      // orders. With a memory of 100 and a min_block_ of 16, order 2 takes 64 at address 0, order
      // 1 takes 32 at 64, and the last 4 are too few for a block and stay out of every list.
      if (min_block_ > ((setup.memory - start) >> order)) continue;
      const long long size = min_block_ << order;
      if (free_.size() <= size_t(order)) free_.resize(size_t(order) + 1);
      regions_.push_back({start, order});
      free_[size_t(order)].insert(start);
      start += size;
    }
  }

  void allocate(AllocStep& step) {
    const long long size = step.request.size;
    size_t order = 0;
    while (order < free_.size() && (min_block_ << order) < size) ++order;
    // `order` is the smallest order that holds the request and `from` the first one at or above it
    // with a free block. With a min_block_ of 16, a request of 100 wants order 3, a block of 128.
    size_t from = order;
    while (from < free_.size() && free_[from].empty()) ++from;
    // This case is tested first because `from` equals free_.size() here as well, and the refusal
    // below would then name a block size the memory never had.
    if (order == free_.size()) {
      step.why = size_text(size) + " is larger than the largest block, " +
                 size_text(min_block_ << (free_.size() - 1));
      return;
    }
    if (from == free_.size()) {
      step.why = refusal(
          "free block of " + size_text(min_block_ << order) + " or more for " + size_text(size),
          fragmentation());
      return;
    }
    const long long start = *free_[from].begin();
    step.taken_from = min_block_ << from;
    free_[from].erase(free_[from].begin());
    // Each split keeps the lower half and frees the upper one. Cutting 128 out of a free 1024 at
    // address 0 frees 512 at 512, 256 at 256 and 128 at 128.
    for (size_t split = from; split > order; --split)
      free_[split - 1].insert(start + (min_block_ << (split - 1)));
    const long long block = min_block_ << order;
    blocks_[size_t(step.request.name)] = {start, block, size, int(order)};
    step.placed = true;
    step.at = start;
    step.block = block;
  }

  void release(AllocStep& step) {
    Block& block = blocks_[size_t(step.request.name)];
    if (!freed(block, step)) return;
    long long start = block.start;
    int order = block.area;
    // The regions were added in address order starting at 0, so the one just before the first that
    // starts later is the region the block was cut from.
    const Region& region =
        *(std::upper_bound(regions_.begin(), regions_.end(), start,
                           [](long long at, const Region& r) { return at < r.start; }) -
          1);
    // Stopping at the region's own order keeps a block that fills its region from looking for a
    // buddy outside it.
    while (order < region.order) {
      // Flipping the size bit in the offset within the region turns a lower half into its upper
      // half and back, which relies on min_block_ being a power of two. In a region of 512 at
      // 1024, a block of 128 at 1280 has offset 256; 256 ^ 128 is 384, so its buddy is at 1408. If
      // that is free, the merged 256 at 1280 looks next for 1024.
      const long long buddy = region.start + ((start - region.start) ^ (min_block_ << order));
      auto& list = free_[size_t(order)];
      const auto found = list.find(buddy);
      if (found == list.end()) break;
      list.erase(found);
      start = std::min(start, buddy);
      ++order;
    }
    free_[size_t(order)].insert(start);
    block.size = -1;
  }

  std::vector<Piece> map() const {
    std::vector<Hole> holes;
    for (size_t order = 0; order < free_.size(); ++order)
      for (long long start : free_[order]) holes.push_back({start, min_block_ << order, 0});
    return map_of(holes, blocks_);
  }

  Fragmentation fragmentation() const {
    Fragmentation f;
    for (size_t order = 0; order < free_.size(); ++order) {
      const long long size = min_block_ << order;
      // The orders are walked upwards, so the last list that is not empty leaves the largest size.
      if (!free_[order].empty()) f.largest = size;
      f.free += size * static_cast<long long>(free_[order].size());
      f.holes += static_cast<long long>(free_[order].size());
    }
    for (const Block& block : blocks_)
      if (block.size >= 0) f.internal += block.size - block.request;
    return f;
  }

 private:
  struct Region {
    long long start;
    int order;
  };
  long long min_block_;
  std::vector<std::set<long long>> free_;  // by order
  std::vector<Region> regions_;            // the largest aligned blocks, by address
  std::vector<Block> blocks_;              // area: the block's order
};

template <typename Allocator>
AllocRun run(Allocator& allocator, AllocPolicy policy, const std::vector<AllocRequest>& requests,
             bool maps) {
  AllocRun run;
  run.policy = policy;
  run.steps.reserve(requests.size());
  for (const AllocRequest& request : requests) {
    AllocStep& step = run.steps.emplace_back();
    step.request = request;
    if (request.free)
      allocator.release(step);
    else
      allocator.allocate(step);
    // The map is taken after the step, so a refused request shows the memory as it was before.
    if (maps) step.map = allocator.map();
  }
  run.map = allocator.map();
  run.fragmentation = allocator.fragmentation();
  return run;
}

}  // namespace

std::string_view policy_name(AllocPolicy policy) {
  return name_in(alloc_names, policy);
}

std::optional<AllocPolicy> alloc_policy_named(std::string_view name) {
  return policy_in(alloc_names, name);
}

AllocRun run_alloc(AllocPolicy policy, const AllocSetup& setup,
                   const std::vector<AllocRequest>& requests, bool maps) {
  // One more than the highest name, so that a request's name can index the blocks directly; with
  // no requests it stays 0.
  int names = 0;
  for (const AllocRequest& request : requests) names = std::max(names, request.name + 1);
  if (policy == AllocPolicy::buddy) {
    Buddies buddies(setup, size_t(names));
    return run(buddies, policy, requests, maps);
  }
  Fits fits(policy, setup, size_t(names));
  return run(fits, policy, requests, maps);
}

std::string size_text(long long bytes) {
  // A unit is used just for exact multiples: 1048576 gives 1M, 1572864 gives 1536K and 1000 stays
  // 1000. Zero is kept out because it divides evenly and would print as 0M.
  if (bytes > 0 && bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + "M";
  if (bytes > 0 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + "K";
  return std::to_string(bytes);
}

}  // namespace study
