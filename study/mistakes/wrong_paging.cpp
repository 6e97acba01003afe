// wrong_paging.cpp: the wrong rules' engine, one reference at a time.
#include "study/mistakes/wrong_paging.h"

#include <algorithm>

namespace practice {
namespace {

// Runs a reference string with a replaceable choice of victim. rule_of turns a WrongVictim into a
// function that picks a frame, and wrong_paging_run does the rest the same way for every rule:
// hits, empty frames, loading and recording. Memory's vectors are parallel, one entry a frame, and
// load() resets them together. The rule is asked only once every frame is full, which is why it
// may read the pages without checking for empty ones.
int frame_of(const Memory& memory, int page) {
  const auto found = std::find(memory.pages.begin(), memory.pages.end(), page);
  return found == memory.pages.end() ? -1 : static_cast<int>(found - memory.pages.begin());
}

// The load counts as the first use, so the count starts at 1 and both times are set to this
// reference.
void load(Memory& memory, int frame, int page, size_t at, bool set_bit) {
  memory.pages[frame] = page;
  memory.loaded_at[frame] = memory.used_at[frame] = at;
  memory.uses[frame] = 1;
  memory.bits[frame] = set_bit;
}

// The strict comparison keeps the lowest frame on a tie. There must be at least one frame.
template <typename Key>
int frame_with_least(const Memory& memory, Key key) {
  int best = 0;
  for (int f = 1; f < static_cast<int>(memory.pages.size()); f++)
    if (key(f) < key(best)) best = f;
  return best;
}

size_t next_use(const std::vector<int>& pages, size_t at, int page) {
  for (size_t later = at + 1; later < pages.size(); later++)
    if (pages[later] == page) return later;
  // A page never used again gets a position past the end, so it ranks farthest away.
  return pages.size();
}

WrongPaging rule_of(WrongVictim victim, const std::vector<int>& pages) {
  WrongPaging rule;
  // Negated, the latest time becomes the least key: of loads at 2 and 5, -5 wins. The cast comes
  // first because size_t is unsigned.
  auto neg = [](size_t value) { return -static_cast<long long>(value); };
  if (victim == WrongVictim::loaded_last)
    rule.victim = [=](Memory& m, size_t) {
      return frame_with_least(m, [&](int f) { return neg(m.loaded_at[f]); });
    };
  if (victim == WrongVictim::used_last)
    rule.victim = [=](Memory& m, size_t) {
      return frame_with_least(m, [&](int f) { return neg(m.used_at[f]); });
    };
  // The references are captured by reference, so they have to outlive the rule; the caller's do.
  if (victim == WrongVictim::nearest_next_use)
    rule.victim = [=, &pages](Memory& m, size_t at) {
      return frame_with_least(m, [&](int f) { return next_use(pages, at, *m.pages[f]); });
    };
  if (victim == WrongVictim::fewest_uses_overall)
    rule.victim = [=, &pages](Memory& m, size_t at) {
      return frame_with_least(m, [&](int f) {
        // Counts the references before the current one, including those from before the page's
        // latest load; ties go to the page loaded first.
        const auto uses = std::count(pages.begin(), pages.begin() + long(at), *m.pages[f]);
        return std::pair(uses, m.loaded_at[f]);
      });
    };
  if (victim == WrongVictim::fewest_uses_loaded_last)
    rule.victim = [=](Memory& m, size_t) {
      return frame_with_least(m, [&](int f) { return std::pair(m.uses[f], neg(m.loaded_at[f])); });
    };
  if (victim == WrongVictim::clock_clear_on_load) {
    // A loaded page starts with its bit clear, so only a later hit spares it from the hand.
    rule.load_sets_bit = false;
    rule.victim = [](Memory& m, size_t) {
      const int frames = static_cast<int>(m.pages.size());
      // Each set bit is cleared in passing, so the loop ends within one lap. With the hand at 0
      // and bits 1, 0, 0, frame 1 is replaced and the hand moves on to 2.
      while (m.bits[m.hand]) {
        m.bits[m.hand] = false;
        m.hand = (m.hand + 1) % frames;
      }
      const int frame = m.hand;
      m.hand = (m.hand + 1) % frames;
      return frame;
    };
  }
  return rule;
}

}  // namespace

study::PagingRun wrong_paging_run(const std::vector<int>& references, int frames,
                                  WrongVictim victim) {
  const WrongPaging rule = rule_of(victim, references);
  Memory memory;
  memory.pages.assign(frames, std::nullopt);
  memory.loaded_at.assign(frames, 0);
  memory.used_at.assign(frames, 0);
  memory.uses.assign(frames, 0);
  memory.bits.assign(frames, false);
  study::PagingRun run;
  run.frame_count = frames;
  for (size_t at = 0; at < references.size(); at++) {
    const int page = references[at];
    study::PagingStep step;
    step.reference = page;
    // A hit leaves loaded_at alone, which keeps the rules based on load order apart from those
    // based on use.
    if (const int held = frame_of(memory, page); held >= 0) {
      memory.used_at[held] = at;
      memory.uses[held]++;
      memory.bits[held] = true;
    } else {
      step.fault = true;
      run.faults++;
      int frame = 0;
      const auto empty = std::find(memory.pages.begin(), memory.pages.end(), std::nullopt);
      if (empty != memory.pages.end()) {
        frame = static_cast<int>(empty - memory.pages.begin());
      } else {
        frame = rule.victim(memory, at);
        // Taken before load() overwrites the frame with the new page.
        step.victim = memory.pages[frame];
      }
      load(memory, frame, page, at, rule.load_sets_bit);
    }
    step.frames = memory.pages;
    run.steps.push_back(step);
  }
  return run;
}

}  // namespace practice
