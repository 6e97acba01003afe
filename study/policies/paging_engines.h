// paging_engines.h: one engine per page-replacement policy, each a loop over
// the references that reports every step to a recorder (NoSteps for speed).
#pragma once

#include <algorithm>
#include <string>

#include "study/policies/paging.h"
#include "study/policies/paging_slots.h"
#include "study/policies/seeded.h"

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
    // Most references hit once the frames hold the working set: laid out
    // as the straight path, a hit takes no jump but the loop's own.
    if (held >= 0) [[likely]] {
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
           " and found frame " + std::to_string(f + 1) + "'s clear";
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
