// paging_ordered.h: the engines that order the frames by a key: `opt` by the
// next use (farthest first), `lfu` by the uses since loading (fewest first).
// Ties in both go to the page loaded earliest.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "paging_engines.h"

namespace study {

// The frames' keys in blocks of about sqrt(frames), each block's largest kept:
// raising a key costs one comparison, finding the largest two short scans.
class FarthestKeys {
 public:
  explicit FarthestKeys(int frames)
      : block_(std::max(1, int(std::sqrt(double(frames))))),
        key_(frames, 0),
        largest_((frames + block_ - 1) / block_, 0) {}

  std::uint64_t key(int frame) const { return key_[frame]; }
  void raise(int frame, std::uint64_t key) {
    key_[frame] = key;
    std::uint64_t& largest = largest_[frame / block_];
    largest = std::max(largest, key);
  }
  void set(int frame, std::uint64_t key) {
    key_[frame] = key;
    const int block = frame / block_;
    const auto first = key_.begin() + block * block_;
    const auto last = key_.begin() + std::min<size_t>(key_.size(), (block + 1) * block_);
    largest_[block] = *std::max_element(first, last);
  }
  int farthest() const {
    const auto block = std::max_element(largest_.begin(), largest_.end()) - largest_.begin();
    const auto first = key_.begin() + block * block_;
    return int(std::find(first, key_.end(), largest_[block]) - key_.begin());
  }

 private:
  int block_;
  std::vector<std::uint64_t> key_;
  std::vector<std::uint64_t> largest_;
};

template <typename Record>
long long opt_engine(const References& refs, int frames, const std::vector<std::uint32_t>& next,
                     Record& record) {
  Slots slots(frames, refs.pages.size());
  FarthestKeys keys(frames);
  // A page never used again is farther than any use; among those, the one
  // loaded earliest is farthest.
  constexpr std::uint64_t never = std::uint64_t(1) << 62;
  std::uint64_t loads = 0;
  auto key_at = [&](size_t at) { return next[at] != no_next_use ? next[at] : never - loads; };
  auto choose = [&](size_t) { return keys.farthest(); };
  auto loaded = [&](int f, size_t at) {
    ++loads;
    keys.set(f, key_at(at));
  };
  auto why = [&](int f) {
    if (keys.key(f) >= never / 2) return std::string("it is not used again (loaded earliest)");
    return "it is used again farthest ahead (reference " + std::to_string(keys.key(f) + 1) + ")";
  };
  return replace_loop(
      refs, slots, record, [&](int f, size_t at) { keys.raise(f, key_at(at)); }, choose, loaded,
      why);
}

// The frames in a heap by (uses since loading, load order), fewest first.
class FewestUses {
 public:
  explicit FewestUses(int frames) : position_(frames), uses_(frames), loaded_(frames) {}

  std::uint64_t uses(int frame) const { return uses_[frame]; }
  int fewest() const { return heap_[0]; }
  void load(int frame, std::uint64_t order) {
    uses_[frame] = 1;
    loaded_[frame] = order;
    if (position_[frame] >= heap_.size() || heap_[position_[frame]] != frame) {
      position_[frame] = heap_.size();
      heap_.push_back(frame);
    }
    up(position_[frame]);
    down(position_[frame]);
  }
  void use(int frame) {
    ++uses_[frame];
    down(position_[frame]);
  }

 private:
  bool before(int a, int b) const {
    return uses_[a] < uses_[b] || (uses_[a] == uses_[b] && loaded_[a] < loaded_[b]);
  }
  void place(size_t at, int frame) {
    heap_[at] = frame;
    position_[frame] = at;
  }
  void up(size_t at) {
    const int frame = heap_[at];
    for (; at > 0 && before(frame, heap_[(at - 1) / 2]); at = (at - 1) / 2)
      place(at, heap_[(at - 1) / 2]);
    place(at, frame);
  }
  void down(size_t at) {
    const int frame = heap_[at];
    for (;;) {
      size_t child = 2 * at + 1;
      if (child >= heap_.size()) break;
      if (child + 1 < heap_.size() && before(heap_[child + 1], heap_[child])) ++child;
      if (!before(heap_[child], frame)) break;
      place(at, heap_[child]);
      at = child;
    }
    place(at, frame);
  }

  std::vector<int> heap_;
  std::vector<size_t> position_;
  std::vector<std::uint64_t> uses_;
  std::vector<std::uint64_t> loaded_;
};

template <typename Record>
long long lfu_engine(const References& refs, int frames, Record& record) {
  Slots slots(frames, refs.pages.size());
  FewestUses heap(frames);
  std::uint64_t loads = 0;
  auto why = [&](int f) {
    const std::uint64_t uses = heap.uses(f);
    return "it was used fewest times since loaded (" + std::to_string(uses) + " time" +
           (uses == 1 ? "" : "s") + ")";
  };
  return replace_loop(
      refs, slots, record, [&](int f, size_t) { heap.use(f); },
      [&](size_t) { return heap.fewest(); }, [&](int f, size_t) { heap.load(f, loads++); }, why);
}

}  // namespace study
