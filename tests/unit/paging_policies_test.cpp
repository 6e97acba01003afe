// The page-replacement engines: Belady's string, the recorded steps, and a
// plain scan-everything reference on small random strings and, victim by
// victim, on longer ones with many frames.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "study/policies/paging.h"
#include "study/policies/seeded.h"

namespace {

using study::PagingPolicy;

// Numbers pages in order of first appearance and keeps the page behind each number: 7 0 1 2 0 3
// gives ids 0 1 2 3 1 4 and pages 7 0 1 2 3. The steps checked below nevertheless name pages, not
// ids.
study::References references_of(const std::vector<std::uint64_t>& pages) {
  study::References refs;
  std::vector<std::uint64_t> seen;
  for (std::uint64_t page : pages) {
    size_t id = 0;
    while (id < seen.size() && seen[id] != page) ++id;
    if (id == seen.size()) seen.push_back(page);
    refs.ids.push_back(std::uint32_t(id));
  }
  refs.pages = seen;
  return refs;
}

TEST(PagingPolicies, BeladysStringFaultsMoreUnderFifoWithFourFramesThanThree) {
  const study::References refs = references_of({1, 2, 3, 4, 1, 2, 5, 1, 2, 3, 4, 5});
  EXPECT_EQ(study::count_faults(PagingPolicy::fifo, refs, 3, {}), 9);
  EXPECT_EQ(study::count_faults(PagingPolicy::fifo, refs, 4, {}), 10);
  EXPECT_EQ(study::count_faults(PagingPolicy::lru, refs, 3, {}), 10);
  EXPECT_EQ(study::count_faults(PagingPolicy::lru, refs, 4, {}), 8);
  EXPECT_EQ(study::count_faults(PagingPolicy::opt, refs, 3, {}), 7);
  EXPECT_EQ(study::count_faults(PagingPolicy::opt, refs, 4, {}), 6);
}

TEST(PagingPolicies, StepsShowTheFramesTheVictimAndWhy) {
  const study::References refs = references_of({7, 0, 1, 2, 0, 3});
  const study::PagingRun run = study::paging_steps(PagingPolicy::opt, refs, 3, {});
  ASSERT_EQ(run.steps.size(), 6u);
  EXPECT_EQ(run.faults, 5);
  const study::PagingStep& replace = run.steps[3];
  EXPECT_TRUE(replace.fault);
  EXPECT_EQ(replace.victim, 7);
  // The new page takes over its victim's frame, so 2 stands where 7 was.
  EXPECT_EQ(replace.frames, (std::vector<std::optional<int>>{2, 0, 1}));
  EXPECT_EQ(replace.why, "it is not used again (loaded earliest)");
  EXPECT_FALSE(run.steps[4].fault);
  // None of 0, 1 and 2 is used again; 0 was loaded earliest.
  EXPECT_EQ(run.steps[5].victim, 0);
  EXPECT_EQ(run.steps[5].why, "it is not used again (loaded earliest)");
  // A page is loaded with its bit set, so at the first replacement the hand clears all three bits
  // and comes round to the first frame.
  EXPECT_EQ(study::paging_steps(PagingPolicy::clock, refs, 3, {}).steps[3].why,
            "the hand cleared 3 bits and found frame 1's clear");
  // Page 0 has been used twice by then, while 1 and 2 have one use each.
  EXPECT_EQ(study::paging_steps(PagingPolicy::lfu, refs, 3, {}).steps[5].why,
            "it was used fewest times since loaded (1 time)");
  const study::PagingRun early = study::paging_steps(PagingPolicy::fifo, refs, 3, {});
  EXPECT_EQ(early.steps[0].frames,
            (std::vector<std::optional<int>>{7, std::nullopt, std::nullopt}));
}

// A victim is recorded only when a page is replaced, so filling empty frames adds to faults but
// not to victims.
struct ReferenceRun {
  long long faults = 0;
  std::vector<int> victims;
};

// Every frame scanned for every decision, as on paper.
ReferenceRun reference_run(PagingPolicy policy, const std::vector<int>& refs, int frames,
                           std::uint64_t seed) {
  // loaded and used are positions in the reference string, so two frames cannot tie on either;
  // uses counts from the loading reference, starting at 1.
  struct Frame {
    int page;
    size_t loaded, used, uses;
    bool bit;
  };
  std::vector<Frame> held;
  // Draws once for each replacement, from the same seed as the engine, so random's victims agree
  // only as long as the engine draws at the same moments.
  study::Seeded draw(seed);
  size_t hand = 0;
  ReferenceRun run;
  for (size_t at = 0; at < refs.size(); ++at) {
    bool hit = false;
    for (Frame& f : held)
      if (f.page == refs[at]) f.used = at, ++f.uses, f.bit = true, hit = true;
    if (hit) continue;
    ++run.faults;
    const Frame loaded{refs[at], at, at, 1, true};
    if (int(held.size()) < frames) {
      held.push_back(loaded);
      continue;
    }
    // Returns the string's length for a page not used again, which ranks it after each real next
    // use.
    auto next_use = [&](int page) {
      for (size_t later = at + 1; later < refs.size(); ++later)
        if (refs[later] == page) return later;
      return refs.size();
    };
    size_t victim = 0;
    for (size_t f = 1; f < held.size(); ++f) {
      // True when frame f should go rather than the best so far. opt and lfu break ties by the
      // earliest loading. The last branch also runs for clock and random, whose choice is then
      // replaced below.
      const Frame &a = held[f], &b = held[victim];
      const bool better = policy == PagingPolicy::fifo  ? a.loaded < b.loaded
                          : policy == PagingPolicy::lru ? a.used < b.used
                          : policy == PagingPolicy::opt
                              ? next_use(a.page) > next_use(b.page) ||
                                    (next_use(a.page) == next_use(b.page) && a.loaded < b.loaded)
                              : a.uses < b.uses || (a.uses == b.uses && a.loaded < b.loaded);
      if (better) victim = f;
    }
    // Set bits are cleared until a clear one turns up, at the latest after one full turn. With
    // three set bits and the hand on 0, it clears frames 0, 1 and 2, takes 0 and rests on 1. It
    // stays put on hits and while frames fill.
    if (policy == PagingPolicy::clock) {
      while (held[hand].bit) held[hand].bit = false, hand = (hand + 1) % frames;
      victim = hand;
      hand = (hand + 1) % frames;
    }
    if (policy == PagingPolicy::random) victim = draw.below(frames);
    run.victims.push_back(held[victim].page);
    held[victim] = loaded;
  }
  return run;
}

long long reference_faults(PagingPolicy policy, const std::vector<int>& refs, int frames,
                           std::uint64_t seed) {
  return reference_run(policy, refs, frames, seed).faults;
}

TEST(PagingPolicies, AgreeWithAScanningReferenceOnRandomStrings) {
  std::mt19937 random(11);
  for (int round = 0; round < 400; ++round) {
    std::vector<int> pages(1 + random() % 30);
    const int distinct = 1 + int(random() % 8);
    // Multiples of 3 make page numbers differ from most ids, so a mix-up of the two would show.
    for (int& page : pages) page = int(random() % distinct) * 3;
    std::vector<std::uint64_t> wide(pages.begin(), pages.end());
    const study::References refs = references_of(wide);
    const int frames = 1 + int(random() % 6);
    for (PagingPolicy policy : study::all_paging_policies) {
      study::PagingOptions options;
      options.seed = round;
      ASSERT_EQ(study::count_faults(policy, refs, frames, options),
                reference_faults(policy, pages, frames, options.seed))
          << study::policy_name(policy) << " round " << round << " frames " << frames;
      ASSERT_EQ(study::paging_steps(policy, refs, frames, options).faults,
                reference_faults(policy, pages, frames, options.seed));
    }
  }
}

// Frame counts that leave the engines' blocks of frames uneven, on strings
// long enough to fault many times with every frame full.
TEST(PagingPolicies, ChooseTheReferencesVictimsWithManyFrames) {
  std::mt19937 random(23);
  for (int round = 0; round < 12; ++round) {
    const int frames = 7 + int(random() % 300);
    // At least one page more than there are frames, so replacement can go on after the frames are
    // full.
    const int distinct = frames + 1 + int(random() % 80);
    std::vector<int> pages(2000);
    for (int& page : pages) page = int(random() % distinct);
    const study::References refs = references_of({pages.begin(), pages.end()});
    for (PagingPolicy policy : study::all_paging_policies) {
      const ReferenceRun expected = reference_run(policy, pages, frames, round);
      std::vector<int> victims;
      // Steps without a victim, hits and loads into empty frames, are skipped, as in the
      // reference.
      for (const study::PagingStep& step :
           study::paging_steps(policy, refs, frames, {std::uint64_t(round)}).steps)
        if (step.victim) victims.push_back(*step.victim);
      ASSERT_EQ(study::count_faults(policy, refs, frames, {std::uint64_t(round)}), expected.faults);
      ASSERT_EQ(victims, expected.victims)
          << study::policy_name(policy) << " round " << round << " frames " << frames;
    }
  }
}

// Next uses 65534, 65535 and 65536 references ahead, a near one and none:
// read back in order, each is where the page comes next.
TEST(PagingPolicies, NextUsesNearAndFarReadBackInOrder) {
  std::vector<std::uint64_t> pages;
  // Each 7 is followed by gap - 1 eights, which puts the next 7 exactly gap references ahead.
  for (size_t gap : {65534, 65535, 65536, 2}) {
    pages.push_back(7);
    pages.insert(pages.end(), gap - 1, 8);
  }
  pages.push_back(7);
  const study::References refs = references_of(pages);
  const study::NextUses next = study::next_uses(refs);
  std::vector<std::uint32_t> expected(pages.size(), study::no_next_use);
  for (size_t at = 0; at < pages.size(); ++at)
    for (size_t later = at + 1; later < pages.size(); ++later)
      if (pages[later] == pages[at]) {
        expected[at] = std::uint32_t(later);
        break;
      }
  std::vector<std::uint32_t> read;
  // ahead holds short distances directly; the value far sends the reader to far_uses, whose
  // entries are absolute positions in the order the marks occur. at() throws if there are too few,
  // and the count afterwards shows any left over.
  size_t far = 0;
  for (size_t at = 0; at < next.ahead.size(); ++at)
    read.push_back(next.ahead[at] != study::NextUses::far ? std::uint32_t(at + next.ahead[at])
                                                          : next.far_uses.at(far++));
  EXPECT_EQ(far, next.far_uses.size());
  EXPECT_EQ(read, expected);
}

// Runs of one page up to 100000 long, so next uses lie near and far: opt
// still chooses the reference's victims.
TEST(PagingPolicies, OptChoosesTheReferencesVictimsAcrossLongRuns) {
  std::mt19937 random(31);
  for (int round = 0; round < 4; ++round) {
    std::vector<int> pages;
    while (pages.size() < 300000) pages.insert(pages.end(), 1 + random() % 100000, random() % 5);
    const study::References refs = references_of({pages.begin(), pages.end()});
    for (int frames : {2, 3}) {
      const ReferenceRun expected = reference_run(PagingPolicy::opt, pages, frames, 0);
      std::vector<int> victims;
      for (const study::PagingStep& step :
           study::paging_steps(PagingPolicy::opt, refs, frames, {}).steps)
        if (step.victim) victims.push_back(*step.victim);
      EXPECT_EQ(victims, expected.victims) << "round " << round << " frames " << frames;
      const study::NextUses next = study::next_uses(refs);
      // Passing next uses worked out beforehand must give the same count as the reference.
      EXPECT_EQ(study::count_faults(PagingPolicy::opt, refs, frames, {}, &next), expected.faults);
    }
  }
}

// A frame number must fit below opt's keys' rank.
TEST(PagingPolicies, OptRefusesMoreFramesThanItsKeysHold) {
  const study::References refs = references_of({1, 2, 3});
  // 2^21 frames are still accepted, and the three pages fault once each; one frame more is refused
  // with an exception.
  EXPECT_EQ(study::count_faults(PagingPolicy::opt, refs, 1 << 21, {}), 3);
  EXPECT_THROW(study::count_faults(PagingPolicy::opt, refs, (1 << 21) + 1, {}), std::length_error);
}

}  // namespace
