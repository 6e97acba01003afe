// paging_engines.h: one engine per page-replacement policy, each a loop over
// the references that reports every step to a recorder (NoSteps for speed).
#pragma once

#include <algorithm>
#include <string>

#include "paging.h"
#include "paging_slots.h"
#include "seeded.h"

namespace study {

// The load-or-hit skeleton every engine shares: `touch` runs on a hit,
// `choose` picks the victim's frame when the frames are full, `loaded` runs
// after a page is loaded, `why` explains the victim of `choose`.
template <typename Record, typename Touch, typename Choose, typename Loaded, typename Why>
long long replace_loop(const References& refs, Slots& slots, Record& record, Touch touch,
                       Choose choose, Loaded loaded, Why why) {
  long long faults = 0;
  const std::uint32_t* ids = refs.ids.data();
  const size_t count = refs.ids.size();
  for (size_t at = 0; at < count; ++at) {
    const std::uint32_t page = ids[at];
    const int held = slots.frame_of(page);
    if (held >= 0) {
      touch(held, at);
      record.step(page, slots, false, -1, [] { return std::string(); });
      continue;
    }
    ++faults;
    if (!slots.full()) {
      loaded(slots.fill(page), at);
      record.step(page, slots, true, -1, [] { return std::string(); });
      continue;
    }
    const int frame = choose(at);
    const std::string reason_before = Record::keeps_steps ? why(frame) : std::string();
    const std::int32_t victim = slots.replace(frame, page);
    loaded(frame, at);
    record.step(page, slots, true, victim, [&] { return reason_before; });
  }
  return faults;
}

template <typename Record>
long long fifo_engine(const References& refs, int frames, Record& record) {
  Slots slots(frames, refs.pages.size());
  int hand = 0;
  auto choose = [&](size_t) {
    const int frame = hand;
    hand = hand + 1 == frames ? 0 : hand + 1;
    return frame;
  };
  return replace_loop(
      refs, slots, record, [](int, size_t) {}, choose, [](int, size_t) {},
      [](int) { return std::string("it was loaded earliest"); });
}

// The frames' uses in order, oldest first; an entry whose frame has been used
// again since is stale and skipped when met. A use appends an entry (or
// renews the last one, when its frame is the same) without a branch, and the
// queue is rebuilt from its live entries when it fills.
class UseQueue {
 public:
  explicit UseQueue(int frames) : last_(frames, 0), uses_(8 * size_t(frames) + 128) {}

  std::uint32_t last_use(int frame) const { return last_[frame]; }
  // Kept inline: it runs on every reference.
  [[gnu::always_inline]] void use(int frame, std::uint32_t at) {
    last_[frame] = at;
    end_ -= end_ > front_ && uses_[end_ - 1].frame == frame;
    uses_[end_++] = {frame, at};
    if (end_ == uses_.size()) compact();
  }
  int least_recent() {
    while (uses_[front_].at != last_[uses_[front_].frame]) ++front_;
    return uses_[front_].frame;
  }

 private:
  struct Use {
    int frame;
    std::uint32_t at;
  };
  [[gnu::noinline]] void compact() {
    size_t kept = 0;
    for (size_t i = front_; i < end_; ++i)
      if (uses_[i].at == last_[uses_[i].frame]) uses_[kept++] = uses_[i];
    front_ = 0;
    end_ = kept;
  }

  std::vector<std::uint32_t> last_;
  std::vector<Use> uses_;
  size_t front_ = 0;
  size_t end_ = 0;
};

template <typename Record>
long long lru_engine(const References& refs, int frames, Record& record) {
  Slots slots(frames, refs.pages.size());
  UseQueue uses(frames);
  auto use = [&](int f, size_t at) { uses.use(f, std::uint32_t(at)); };
  auto why = [&](int f) {
    return "it was used least recently (reference " + std::to_string(uses.last_use(f) + 1) + ")";
  };
  return replace_loop(
      refs, slots, record, use, [&](size_t) { return uses.least_recent(); }, use, why);
}

template <typename Record>
long long clock_engine(const References& refs, int frames, Record& record) {
  Slots slots(frames, refs.pages.size());
  std::vector<char> bit(frames, 0);
  int hand = 0;
  int cleared = 0;  // only for the reason given
  auto choose = [&](size_t) {
    cleared = 0;
    while (bit[hand]) {
      bit[hand] = 0;
      ++cleared;
      hand = hand + 1 == frames ? 0 : hand + 1;
    }
    const int frame = hand;
    hand = hand + 1 == frames ? 0 : hand + 1;
    return frame;
  };
  auto why = [&](int f) {
    return "the hand cleared " + std::to_string(cleared) + " bit" + (cleared == 1 ? "" : "s") +
           " and found frame " + std::to_string(f) + "'s clear";
  };
  return replace_loop(
      refs, slots, record, [&](int f, size_t) { bit[f] = 1; }, choose,
      [&](int f, size_t) { bit[f] = 1; }, why);
}

template <typename Record>
long long random_engine(const References& refs, int frames, std::uint64_t seed, Record& record) {
  Slots slots(frames, refs.pages.size());
  Seeded draw(seed);
  return replace_loop(
      refs, slots, record, [](int, size_t) {}, [&](size_t) { return int(draw.below(frames)); },
      [](int, size_t) {}, [](int) { return std::string("it was drawn at random"); });
}

}  // namespace study
