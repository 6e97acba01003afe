// paging_ordered.h: the engines that order the frames by a key: `lru` by the
// last use (oldest first), `opt` by the next use (farthest first), `lfu` by
// the uses since loading (fewest first). Ties in `opt` and `lfu` go to the
// page loaded earliest.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "paging_engines.h"
#include "paging_least.h"

namespace study {

template <typename Record>
long long lru_engine(const References& refs, int frames, Record& record) {
  Slots slots(frames, refs.pages.size());
  LeastKeys<std::uint32_t> last_use(frames);
  auto why = [&](int f) {
    return "it was used least recently (reference " + std::to_string(last_use.key(f) + 1) + ")";
  };
  return replace_loop(
      refs, slots, record, [&](int f, size_t at) { last_use.raise(f, std::uint32_t(at)); },
      [&](size_t) { return last_use.least(); },
      [&](int f, size_t at) { last_use.set(f, std::uint32_t(at)); }, why);
}

// The frames' keys in blocks of about sqrt(frames) (a power of two), each
// block's largest kept: raising a key costs one comparison, finding the
// largest two short scans.
class FarthestKeys {
 public:
  explicit FarthestKeys(int frames)
      : shift_(std::bit_width(unsigned(std::sqrt(double(frames)))) - 1),
        block_(1 << shift_),
        key_(frames, 0),
        largest_((frames + block_ - 1) >> shift_, 0) {}

  std::uint64_t key(int frame) const { return key_[frame]; }
  [[gnu::always_inline]] void raise(int frame, std::uint64_t key) {
    key_[frame] = key;
    std::uint64_t& largest = largest_[frame >> shift_];
    largest = std::max(largest, key);
  }
  void set(int frame, std::uint64_t key) {
    key_[frame] = key;
    const int block = frame >> shift_;
    const size_t first = size_t(block) * block_;
    largest_[block] = largest_in(&key_[first], std::min(key_.size(), first + block_) - first);
  }
  int farthest() const {
    const std::uint64_t top = largest_in(largest_.data(), largest_.size());
    const auto block = std::find(largest_.begin(), largest_.end(), top) - largest_.begin();
    const auto first = key_.begin() + block * block_;
    return int(std::find(first, key_.end(), top) - key_.begin());
  }

 private:
  // The largest of `count` keys, with no branch to mispredict on the way.
  static std::uint64_t largest_in(const std::uint64_t* keys, size_t count) {
    std::uint64_t largest = 0;
    for (size_t i = 0; i < count; ++i) largest = std::max(largest, keys[i]);
    return largest;
  }

  int shift_;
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
  // loaded earliest is farthest, so each frame keeps its page's load order.
  constexpr std::uint64_t never = std::uint64_t(1) << 62;
  std::uint64_t loads = 0;
  std::vector<std::uint64_t> load_order(frames, 0);
  // A branch, not a select: the load order is read only at a page's last use.
  auto key_at = [&](int f, size_t at) -> std::uint64_t {
    if (next[at] == no_next_use) [[unlikely]]
      return never - load_order[f];
    return next[at];
  };
  auto choose = [&](size_t) { return keys.farthest(); };
  auto loaded = [&](int f, size_t at) {
    load_order[f] = loads++;
    keys.set(f, key_at(f, at));
  };
  auto why = [&](int f) {
    if (keys.key(f) >= never / 2) return std::string("it is not used again (loaded earliest)");
    return "it is used again farthest ahead (reference " + std::to_string(keys.key(f) + 1) + ")";
  };
  return replace_loop(
      refs, slots, record, [&](int f, size_t at) { keys.raise(f, key_at(f, at)); }, choose, loaded,
      why);
}

// The frames by (uses since loading, load order), fewest first, both in one
// key: the uses above, the load order below (each below 2^32, as the
// references are).
template <typename Record>
long long lfu_engine(const References& refs, int frames, Record& record) {
  Slots slots(frames, refs.pages.size());
  LeastKeys<std::uint64_t> keys(frames);
  constexpr std::uint64_t one_use = std::uint64_t(1) << 32;
  std::uint64_t loads = 0;
  auto why = [&](int f) {
    const std::uint64_t uses = keys.key(f) >> 32;
    return "it was used fewest times since loaded (" + std::to_string(uses) + " time" +
           (uses == 1 ? "" : "s") + ")";
  };
  return replace_loop(
      refs, slots, record, [&](int f, size_t) { keys.raise(f, keys.key(f) + one_use); },
      [&](size_t) { return keys.least(); }, [&](int f, size_t) { keys.set(f, one_use | loads++); },
      why);
}

}  // namespace study
