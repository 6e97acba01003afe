// paging_ordered.h: the engines that order the frames by a key: `lru` by the
// last use (oldest first), `opt` by the next use (farthest first), `lfu` by
// the uses since loading (fewest first). Ties in `opt` and `lfu` go to the
// page loaded earliest.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>

#include "study/policies/paging_engines.h"
#include "study/policies/paging_least.h"

namespace study {

// The least recently used page is found by walking the references from the
// oldest one not yet passed: the first that is still its page's last use is
// the victim's. Every loaded page was last used after the walk's position,
// and the walk never turns back, so all the faults together cost at most one
// more pass over the references.
template <typename Record>
long long lru_engine(const References& refs, int frames, Record& record) {
  Slots slots(frames, refs.pages.size());
  std::vector<std::uint32_t> last_use(refs.pages.size(), 0);  // by page
  const std::uint32_t* ids = refs.ids.data();
  size_t walk = 0;
  auto used = [&](int, size_t at) { last_use[ids[at]] = std::uint32_t(at); };
  auto choose = [&](size_t) {
    while (last_use[ids[walk]] != walk) ++walk;
    return slots.frame_of(ids[walk++]);
  };
  auto why = [&](int f) {
    return "it was used least recently (reference " +
           std::to_string(last_use[slots.page_in(f)] + 1) + ")";
  };
  return replace_loop(refs, slots, record, used, choose, used, why);
}

// The loaded pages' keys, and the frames in blocks of about sqrt(frames) (a
// power of two), each block's largest key kept: raising a key costs one
// comparison, finding the largest two short scans. A key holds its frame in
// its low bits, so the largest names its frame and no search is needed; the
// low 21 bits hold any frame of `most_frames`, the bits above any rank below
// 2^43. The keys are kept by page, not by frame: the store of a hit then
// waits for no lookup of the page's frame.
class FarthestKeys {
 public:
  static constexpr int frame_bits = 21;
  static constexpr int most_frames = 1 << frame_bits;
  FarthestKeys(const Slots& slots, size_t pages)
      : slots_(slots),
        shift_(std::bit_width(unsigned(std::sqrt(double(slots.size())))) - 1),
        block_(1 << shift_),
        key_(pages, 0),
        largest_((slots.size() + block_ - 1) >> shift_, 0) {}

  std::uint64_t rank(int frame) const { return key_[slots_.page_in(frame)] >> frame_bits; }
  [[gnu::always_inline]] void raise(int frame, std::uint32_t page, std::uint64_t rank) {
    const std::uint64_t key = key_of(frame, rank);
    key_[page] = key;
    if (key <= floor_) return;  // no block's largest can be below it
    std::uint64_t& largest = largest_[frame >> shift_];
    if (key > largest) largest = key;
  }
  // After `page` is loaded into `frame`; the frames fill in order.
  void set(int frame, std::uint32_t page, std::uint64_t rank) {
    key_[page] = key_of(frame, rank);
    const int block = frame >> shift_;
    const int first = block * block_, end = std::min(slots_.filled(), first + block_);
    std::uint64_t largest = 0;
    for (int f = first; f < end; ++f) largest = std::max(largest, key_[slots_.page_in(f)]);
    largest_[block] = largest;
    floor_ = std::min(floor_, largest);
  }
  int farthest() {
    std::uint64_t largest = 0, least = ~std::uint64_t(0);  // with no branch to mispredict
    for (std::uint64_t key : largest_) {
      largest = std::max(largest, key);
      least = std::min(least, key);
    }
    floor_ = least;
    return int(largest & ((std::uint64_t(1) << frame_bits) - 1));
  }

 private:
  static std::uint64_t key_of(int frame, std::uint64_t rank) {
    return rank << frame_bits | unsigned(frame);
  }

  const Slots& slots_;
  int shift_;
  int block_;
  std::vector<std::uint64_t> key_;
  std::vector<std::uint64_t> largest_;
  // At most every block's largest: a hit's key below it leaves the blocks
  // as they are, so the hits of pages used again soon (most of them) read
  // no block. Found on each fault; blocks' largest only rise between faults.
  std::uint64_t floor_ = 0;
};

template <typename Record>
long long opt_engine(const References& refs, int frames, const NextUses& next, Record& record) {
  if (frames > FarthestKeys::most_frames)
    throw std::length_error("opt takes at most " + std::to_string(FarthestKeys::most_frames) +
                            " frames");
  Slots slots(frames, refs.pages.size());
  FarthestKeys keys(slots, refs.pages.size());
  // A page never used again is farther than any use; among those, the one
  // loaded earliest is farthest, so each frame keeps its page's load order.
  constexpr std::uint64_t never = std::uint64_t(1) << 40;
  std::uint64_t loads = 0;
  std::vector<std::uint64_t> load_order(frames, 0);
  // Each reference's next use is read once, in order (on its hit or its
  // load), so the far ones are met in turn.
  size_t far_read = 0;
  auto rank_at = [&](int f, size_t at) -> std::uint64_t {
    const std::uint16_t ahead = next.ahead[at];
    if (ahead != NextUses::far) [[likely]]
      return at + ahead;
    const std::uint32_t use = next.far_uses[far_read++];
    return use == no_next_use ? never - load_order[f] : use;
  };
  auto choose = [&](size_t) { return keys.farthest(); };
  auto loaded = [&](int f, size_t at) {
    load_order[f] = loads++;
    keys.set(f, refs.ids[at], rank_at(f, at));
  };
  auto why = [&](int f) {
    if (keys.rank(f) >= never / 2) return std::string("it is not used again (loaded earliest)");
    return "it is used again farthest ahead (reference " + std::to_string(keys.rank(f) + 1) + ")";
  };
  return replace_loop(
      refs, slots, record, [&](int f, size_t at) { keys.raise(f, refs.ids[at], rank_at(f, at)); },
      choose, loaded, why);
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
