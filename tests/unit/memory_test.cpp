// The memory families: address translation and contiguous allocation,
// checked on the textbooks' worked examples and against brute-force
// references on small random inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <set>

#include "study/compare/alloc_compare.h"
#include "study/compare/compare.h"
#include "study/compare/translate_compare.h"
#include "study/policies/seeded.h"

using namespace study;

namespace {

// Sizes in bytes. A hole's position in this list is the index the expected pairs below give, so
// 500K is hole 1 and 600K hole 4; reordering the list breaks them.
const std::vector<long long> holes = {100 << 10, 500 << 10, 200 << 10, 300 << 10, 600 << 10};
const std::vector<long long> processes = {212 << 10, 417 << 10, 112 << 10, 426 << 10};

std::vector<AllocRequest> allocations_of(const std::vector<long long>& sizes) {
  std::vector<AllocRequest> requests;
  for (size_t n = 0; n < sizes.size(); ++n) requests.push_back({false, int(n), sizes[n]});
  return requests;
}

// Each request's hole (-1: it waits) and the free space it was placed in.
std::vector<std::pair<int, long long>> placements(AllocPolicy policy) {
  AllocSetup setup{AllocForm::holes, holes, 0, 1};
  std::vector<std::pair<int, long long>> out;
  // Here taken_from is the size of the hole before the request was cut from it, so 112K placed in
  // what 212K left of 500K shows 288. A request that waits has neither value and comes out as (-1,
  // 0).
  for (const AllocStep& step : run_alloc(policy, setup, allocations_of(processes), false).steps)
    out.emplace_back(step.hole.value_or(-1), step.taken_from.value_or(0) >> 10);
  return out;
}

}  // namespace

TEST(Alloc, TheTextbookHolesGetTheirPublishedPlacements) {
  using P = std::vector<std::pair<int, long long>>;
  // first: 212K in 500K, 417K in 600K, 112K in the 288K left of 500K, 426K waits.
  EXPECT_EQ(placements(AllocPolicy::first), (P{{1, 500}, {4, 600}, {1, 288}, {-1, 0}}));
  // Best fit places all four: 212K leaves 88K of 300K, 417K leaves 83K of 500K, 112K is too large
  // for those and for 100K and takes 200K, and 600K is still whole for 426K.
  EXPECT_EQ(placements(AllocPolicy::best), (P{{3, 300}, {1, 500}, {2, 200}, {4, 600}}));
  // worst: 112K in the 388K left of 600K.
  EXPECT_EQ(placements(AllocPolicy::worst), (P{{4, 600}, {1, 500}, {4, 388}, {-1, 0}}));
  // next fit goes on from the 600K hole where 417K went.
  EXPECT_EQ(placements(AllocPolicy::next), (P{{1, 500}, {4, 600}, {4, 183}, {-1, 0}}));
}

TEST(Alloc, FixedPartitionsCountWhatIsLeftOfEachAsInternal) {
  AllocSetup setup{AllocForm::partitions, holes, 0, 1};
  const AllocRun run = run_alloc(AllocPolicy::best, setup, allocations_of(processes), false);
  // 212K in 300K, 417K in 500K, 112K in 200K, 426K in 600K.
  EXPECT_EQ(run.fragmentation.internal, (88 + 83 + 88 + 174) << 10);
  EXPECT_EQ(run.fragmentation.free, 100 << 10);
  EXPECT_EQ(run.fragmentation.holes, 1);
}

TEST(Alloc, TheBuddySystemSplitsDownAndMergesBack) {
  // 256K: 21K takes a 32K block, 60K a 64K block beside the split halves.
  AllocSetup setup{AllocForm::memory, {}, 256 << 10, 1 << 10};
  // The frees come in an order that holds merging back: freeing 0 leaves its buddy 2 in use,
  // freeing 2 joins the two 32K halves while 1 still holds the next 64K, and only freeing 1 lets
  // the blocks join up to 256K.
  std::vector<AllocRequest> requests = {{false, 0, 21 << 10}, {false, 1, 60 << 10},
                                        {false, 2, 30 << 10}, {true, 0, 0},
                                        {true, 2, 0},         {true, 1, 0}};
  const AllocRun run = run_alloc(AllocPolicy::buddy, setup, requests, true);
  EXPECT_EQ(run.steps[0].block, 32 << 10);
  EXPECT_EQ(run.steps[0].at, 0);
  EXPECT_EQ(run.steps[1].at, 64 << 10);
  EXPECT_EQ(run.steps[2].at, 32 << 10);
  EXPECT_EQ(run.steps[2].map.size(), 4u);
  EXPECT_EQ(run.steps[2].taken_from, 32 << 10);
  ASSERT_EQ(run.map.size(), 1u);
  EXPECT_EQ(run.map[0].size, 256 << 10);
}

namespace {

// The scan-everything allocator: memory as one owner a unit, holes found
// afresh each time as the runs of free units.
struct Runs {
  // The name of the request holding each unit, or -1 when it is free. holes() takes a negative
  // value as free, so names must be 0 or more.
  std::vector<int> owner;
  // The unit just past the latest placement. place() moves it under each policy, but only next fit
  // reads it, and freeing a block leaves it where it is.
  long long rover = 0;

  // Lists the free runs as (start, length) in address order. Owners -1 -1 3 -1 give (0, 2) and (3,
  // 1). Neighbouring freed blocks need no merging, since a run is read off the units themselves.
  std::vector<std::pair<long long, long long>> holes() const {
    std::vector<std::pair<long long, long long>> out;
    for (long long at = 0; at < long(owner.size());) {
      if (owner[size_t(at)] >= 0) {
        ++at;
        continue;
      }
      long long end = at;
      while (end < long(owner.size()) && owner[size_t(end)] < 0) ++end;
      out.emplace_back(at, end - at);
      at = end;
    }
    return out;
  }

  // Marks the low end of the chosen hole with the name and returns its start, or changes nothing
  // and returns nothing when no hole is large enough. The name must not already hold a block, or a
  // free by name would release both.
  std::optional<long long> place(AllocPolicy policy, int name, long long size) {
    const auto all = holes();
    // The chosen hole's index in `all`; all.size() while none is.
    size_t chosen = all.size();
    for (size_t h = 0; h < all.size(); ++h) {
      if (all[h].second < size) continue;
      // The first hole that fits is taken whatever the policy; later ones replace it only if
      // strictly smaller for best or strictly larger for worst. Equal holes therefore go to the
      // lowest address, a tie rule the allocator under test must share.
      const bool better = chosen == all.size() ||
                          (policy == AllocPolicy::best && all[h].second < all[chosen].second) ||
                          (policy == AllocPolicy::worst && all[h].second > all[chosen].second);
      if (better) chosen = h;
    }
    // Next fit discards the choice above and looks twice: first among holes that end beyond the
    // rover, then from the start of memory. With the rover at 8, a hole of units 6 to 9 counts as
    // ahead, and the block goes at 6; a hole ending exactly at 8 waits for the second pass.
    if (policy == AllocPolicy::next) {
      chosen = all.size();
      for (int pass = 0; pass < 2 && chosen == all.size(); ++pass)
        for (size_t h = 0; h < all.size(); ++h)
          if (all[h].second >= size && (pass == 1 || all[h].first + all[h].second > rover)) {
            chosen = h;
            break;
          }
    }
    if (chosen == all.size()) return std::nullopt;
    const long long start = all[chosen].first;
    for (long long at = start; at < start + size; ++at) owner[size_t(at)] = name;
    rover = start + size;
    return start;
  }
};

// Requests alternate for each name between allocating and freeing, so a name is never allocated
// twice without a free between. An allocation may fail in a full memory and its free still
// follows, so the callers must handle a free for a name that holds nothing. Sizes run from 1 to 12
// units.
std::vector<AllocRequest> random_requests(Seeded& random, int count, int names) {
  std::vector<AllocRequest> requests;
  std::vector<bool> live(static_cast<size_t>(names));
  for (int n = 0; n < count; ++n) {
    const int name = int(random.below(std::uint64_t(names)));
    if (live[size_t(name)])
      requests.push_back({true, name, 0});
    else
      requests.push_back({false, name, 1 + long(random.below(12))});
    live[size_t(name)] = !live[size_t(name)];
  }
  return requests;
}

}  // namespace

TEST(Alloc, TheFitsAgreeWithAScanOfEveryUnit) {
  Seeded random(31);
  for (int trial = 0; trial < 300; ++trial) {
    const long long memory = 8 + random.below(40);
    const auto requests = random_requests(random, 30, 6);
    for (AllocPolicy policy :
         {AllocPolicy::first, AllocPolicy::best, AllocPolicy::worst, AllocPolicy::next}) {
      const AllocRun run = run_alloc(policy, {AllocForm::memory, {}, memory, 1}, requests, false);
      Runs reference{std::vector<int>(size_t(memory), -1)};
      for (size_t n = 0; n < requests.size(); ++n) {
        const AllocRequest& r = requests[n];
        std::optional<long long> at;
        if (!r.free) {
          at = reference.place(policy, r.name, r.size);
        } else if (std::count(reference.owner.begin(), reference.owner.end(), r.name) > 0) {
          at = std::find(reference.owner.begin(), reference.owner.end(), r.name) -
               reference.owner.begin();
          std::replace(reference.owner.begin(), reference.owner.end(), r.name, -1);
        }
        ASSERT_EQ(run.steps[n].at, at)
            << policy_name(policy) << " trial " << trial << " step " << n;
      }
      const auto left = reference.holes();
      long long largest = 0;
      for (const auto& hole : left) largest = std::max(largest, hole.second);
      EXPECT_EQ(run.fragmentation.holes, long(left.size()));
      EXPECT_EQ(run.fragmentation.largest, largest);
    }
  }
}

namespace {

// The buddy system as a tree of every block, searched whole at each request.
struct BuddyTree {
  // state per node: 0 free leaf, 1 split, 2 used; node k's children 2k+1, 2k+2.
  std::vector<int> state;
  int depth;
  // Depth 3 gives 15 nodes, for blocks from 8 units down to 1. They begin in state 3, a node that
  // is not a block at present because it lies inside a larger one, and only the root is opened as
  // a free leaf.
  explicit BuddyTree(int levels) : state(size_t(2 << levels) - 1, 3), depth(levels) {
    state[0] = 0;
  }

  // The node's place within its level times the block size there. With depth 3, node 5 is third on
  // level 2, so (5 - 3) << 1 gives unit 4.
  long long start(size_t node, int level) const {
    return long((node - ((size_t(1) << level) - 1)) << (depth - level));
  }
  // Records the chosen node in used under its start address, where the caller finds it for
  // release(). An old entry under the same address is overwritten.
  std::optional<long long> allocate(long long size, std::map<long long, size_t>& used) {
    // Finds the deepest level whose blocks are large enough. With depth 4 and size 5, blocks of 1,
    // 2 and 4 fall short and want stops at level 1, blocks of 8.
    int want = depth;
    while (want > 0 && (1LL << (depth - want)) < size) --want;
    if ((1LL << (depth - want)) < size) return std::nullopt;
    for (int level = want; level >= 0; --level)
      for (size_t node = (size_t(1) << level) - 1; node < (size_t(2) << level) - 1; ++node) {
        if (state[node] != 0) continue;
        // Splits down the left edge, leaving each right half free. For 2 units in an empty memory
        // of 8, nodes 0 and 1 become split, node 3 used, and nodes 4 and 2 stay free for later
        // requests.
        size_t at = node;
        for (int l = level; l < want; ++l) {
          state[at] = 1;
          state[2 * at + 1] = 0;
          state[2 * at + 2] = 0;
          at = 2 * at + 1;
        }
        state[at] = 2;
        used[start(at, want)] = at;
        return start(at, want);
      }
    return std::nullopt;
  }
  // Frees a node and merges upwards while both halves of the parent are free leaves. A buddy that
  // is used or split ends the climb. The merged halves go back to state 3, as otherwise allocate()
  // could find them free inside a block that is itself handed out.
  void release(size_t node) {
    state[node] = 0;
    while (node > 0) {
      const size_t parent = (node - 1) / 2;
      if (state[2 * parent + 1] != 0 || state[2 * parent + 2] != 0) break;
      state[2 * parent + 1] = state[2 * parent + 2] = 3;
      state[parent] = 0;
      node = parent;
    }
  }
};

}  // namespace

TEST(Alloc, TheBuddySystemAgreesWithASearchOfTheWholeTree) {
  Seeded random(7);
  for (int trial = 0; trial < 300; ++trial) {
    const int levels = 3 + int(random.below(4));
    const auto requests = random_requests(random, 30, 6);
    const AllocRun run =
        run_alloc(AllocPolicy::buddy, {AllocForm::memory, {}, 1LL << levels, 1}, requests, false);
    BuddyTree tree(levels);
    std::map<long long, size_t> used;
    std::map<int, long long> held;
    for (size_t n = 0; n < requests.size(); ++n) {
      const AllocRequest& r = requests[n];
      std::optional<long long> at;
      if (!r.free) {
        at = tree.allocate(r.size, used);
        // Recorded only on success, so the free that follows a failed allocation finds no entry
        // and expects no address.
        if (at) held[r.name] = *at;
      } else if (held.count(r.name)) {
        at = held[r.name];
        tree.release(used[*at]);
        held.erase(r.name);
      }
      ASSERT_EQ(run.steps[n].at, at) << "trial " << trial << " step " << n;
    }
  }
}

namespace {

TranslateComparison translated(TranslateOptions options, const std::vector<std::string>& args) {
  TranslateComparison c = translate_setup(options);
  translate_arguments(c, args);
  return c;
}

}  // namespace

TEST(Translate, TheTextbookSmallPageTable) {
  // Pages of 4 bytes, 16-byte logical memory: pages 0-3 in frames 5, 6, 1, 2.
  TranslateOptions o;
  o.page_size = "4";
  o.address_bits = 4;
  o.table = "0 5\n1 6\n2 1\n3 2\n";
  const auto c = translated(o, {"0", "3", "4", "13"});
  std::vector<long long> physical;
  for (size_t n = 0; n < 4; ++n) physical.push_back(c.at(n).physical.value_or(-1));
  EXPECT_EQ(physical, (std::vector<long long>{20, 23, 24, 9}));
  EXPECT_EQ(c.at(3).page, 3);
  EXPECT_EQ(c.at(3).offset, 1);
}

TEST(Translate, TheTextbookSegmentsGrowingBothWays) {
  // 14-bit addresses; code at 32K (2K), heap at 34K (3K), stack at 28K (2K)
  // growing down, as segment 3.
  TranslateOptions o;
  o.address_bits = 14;
  o.segmented = true;
  o.segments = "code 32K 2K\nheap 34K 3K\nunused 0 0\nstack 28K 2K grows-down\n";
  // 4200 is segment 1, offset 104. 15360 is segment 3, offset 3072, which counts back from 4096
  // for a segment growing down: 28672 - 1024 = 27648.
  const auto c = translated(o, {"100", "4200", "15360", "7000", "heap:3072", "stack:1024"});
  EXPECT_EQ(c.at(0).physical, 32868);
  EXPECT_EQ(c.at(1).physical, 34920);
  EXPECT_EQ(c.at(2).physical, 27648);
  EXPECT_EQ(c.at(3).physical, 34816 + 2904);  // heap, offset 7000 - 4096
  EXPECT_NE(c.at(4).fault.find("beyond the limit 3072 of segment heap"), std::string::npos);
  EXPECT_NE(c.at(5).fault.find("grows down"), std::string::npos);
}

TEST(Translate, TheTextbookEffectiveAccessTime) {
  // 80% hits, a 20 ns TLB and 100 ns memory: 0.8 * 120 + 0.2 * 220 = 140 ns.
  EXPECT_DOUBLE_EQ(effective_access_ns(0.8, 1, {100, 20, 0, 0}), 140);
  // With one level a miss reads memory twice, once for the table entry and once for the data; the
  // second figure checked below has two levels and so three reads, 20 + 3 * 100 = 320.
  EXPECT_EQ(effective_access_formula(0.8, 1, {100, 20, 0, 0}),
            "0.8 * (20 + 100) + 0.2 * (20 + 2 * 100) = 140.00 ns");
  // 0.98 * 120 + 0.02 * 320 + 0.001 * 8000000.
  EXPECT_DOUBLE_EQ(effective_access_ns(0.98, 2, {100, 20, 0.001, 8000000}), 117.6 + 6.4 + 8000);
}

namespace {

// The bit-by-bit translator: the page number and each level's index built
// one bit at a time; an upper entry's table found by scanning every page.
struct BitWalk {
  std::vector<long long> indexes;
  std::vector<std::optional<long long>> entries;
  std::optional<long long> physical;
};

// With 6 address bits, 2 offset bits and levels of 2 and 2 bits, address 101101 gives indexes 2
// and 3, page 11 and offset 1. The level widths must add up to address_bits - offset_bits, or page
// would not index frames.
BitWalk walk_bits(std::uint64_t address, int address_bits, int offset_bits,
                  const std::vector<int>& levels, const std::vector<std::int32_t>& frames) {
  BitWalk walk;
  long long offset = 0, page = 0;
  for (int bit = 0; bit < offset_bits; ++bit) offset |= long(address >> bit & 1) << bit;
  int bit = address_bits - 1, prefix_bits = 0;
  long long prefix = 0;
  for (size_t level = 0; level < levels.size(); ++level) {
    long long index = 0;
    for (int k = 0; k < levels[level]; ++k, --bit) {
      index = index << 1 | long(address >> bit & 1);
      prefix = prefix << 1 | long(address >> bit & 1);
    }
    prefix_bits += levels[level];
    walk.indexes.push_back(index);
    page = prefix;
    std::optional<long long> entry;
    if (level + 1 == levels.size()) {
      if (frames[size_t(page)] >= 0) entry = frames[size_t(page)];
    } else {
      const int below = address_bits - offset_bits - prefix_bits;
      std::set<long long> prefixes;  // those with a valid page under them
      for (long long p = 0; p < long(frames.size()); ++p)
        if (frames[size_t(p)] >= 0) prefixes.insert(p >> below);
      // Inner tables are numbered in ascending order of the prefixes that have a valid page. If
      // pages 1 and 14 of 16 are valid under levels of 2 and 2 bits, the prefixes are 0 and 3, and
      // prefix 3 gets entry 1.
      if (prefixes.count(prefix)) entry = std::distance(prefixes.begin(), prefixes.find(prefix));
    }
    walk.entries.push_back(entry);
    if (!entry) return walk;
  }
  walk.physical = frames[size_t(page)] * (1LL << offset_bits) + offset;
  return walk;
}

}  // namespace

TEST(Translate, TheWalkAgreesWithABitByBitTranslator) {
  Seeded random(3);
  for (int trial = 0; trial < 200; ++trial) {
    const int address_bits = 6 + int(random.below(8));
    const int offset_bits = 1 + int(random.below(3));
    const int page_bits = address_bits - offset_bits;
    const int level_count = 1 + int(random.below(3));
    // Each level starts with one bit and the rest are dealt out at random. page_bits is at least 3
    // and there are at most 3 levels, so the spare count is never negative and the widths add up
    // exactly.
    std::vector<int> levels(size_t(level_count), 1);
    for (int spare = page_bits - level_count; spare > 0; --spare)
      ++levels[random.below(std::uint64_t(level_count))];
    const auto frames = seeded_frames(page_bits, random.next());
    const PageTables tables(address_bits, offset_bits, levels, frames);
    for (int n = 0; n < 20; ++n) {
      const std::uint64_t address = random.below(1ULL << address_bits);
      const Translation t = tables.translate(address);
      const BitWalk expected = walk_bits(address, address_bits, offset_bits, levels, frames);
      ASSERT_EQ(t.walk_length, int(expected.indexes.size()));
      for (int k = 0; k < t.walk_length; ++k) {
        EXPECT_EQ(t.walk[k].index, expected.indexes[size_t(k)]);
        EXPECT_EQ(t.walk[k].entry, expected.entries[size_t(k)]);
      }
      EXPECT_EQ(t.physical, expected.physical) << "trial " << trial << " address " << address;
    }
  }
}

TEST(Translate, TheTlbAgreesWithAListKeptInOrder) {
  Seeded random(5);
  for (int trial = 0; trial < 200; ++trial) {
    const auto frames = seeded_frames(4, random.next());
    const PageTables tables(8, 4, {4}, frames);
    std::vector<std::uint64_t> addresses;
    for (int n = 0; n < 40; ++n) addresses.push_back(random.below(256));
    for (bool fifo : {false, true}) {
      const int entries = 1 + int(random.below(4));
      std::vector<TlbResult> each;
      const TlbFigures figures = run_tlb(tables, addresses, entries, fifo, &each);
      std::list<std::uint64_t> kept;  // the entry to replace first at the front
      long long hits = 0;
      for (size_t n = 0; n < addresses.size(); ++n) {
        const std::uint64_t page = addresses[n] >> 4;
        const auto found = std::find(kept.begin(), kept.end(), page);
        const bool hit = found != kept.end();
        EXPECT_EQ(each[n], hit ? TlbResult::hit : TlbResult::miss);
        hits += hit;
        // LRU moves a used entry to the back, FIFO leaves it where it was loaded; that is the only
        // difference between the two here.
        if (hit && !fifo) kept.splice(kept.end(), kept, found);
        // A page without a frame counts as a miss but is not loaded, so it pushes nothing out.
        if (hit || frames[page] < 0) continue;
        if (int(kept.size()) == entries) kept.pop_front();
        kept.push_back(page);
      }
      EXPECT_EQ(figures.hits, hits);
    }
  }
}

TEST(Translate, ATwoLevelTableTakesOnlyTheTablesItNeeds) {
  // 32-bit addresses, 4K pages, 10 + 10 bits: two pages far apart need the
  // outer table and two inner tables of 4K each.
  TranslateOptions o;
  o.address_bits = 32;
  o.levels = 2;
  o.table = "0 7\n1048575 9\n";
  const auto c = translated(o, {"0x00000abc", "0xfffff123", "0x00400000"});
  // 1024 entries of 4 bytes fill 4096 bytes, three times; a linear table would need 2^20 such
  // entries, 4 MB.
  EXPECT_EQ(c.tables->table_bytes(), 3 * 4096);
  EXPECT_EQ(c.tables->linear_table_bytes(), 4 << 20);
  EXPECT_EQ(c.at(0).physical, 7 * 4096 + 0xabc);
  EXPECT_EQ(c.at(1).walk[1].entry, 9);
  EXPECT_EQ(c.at(1).walk[0].entry, 1);  // the second inner table
  EXPECT_EQ(c.at(2).walk_length, 1);    // stops at the outer table
  EXPECT_EQ(c.at(2).fault, "level 1 entry 1 is invalid: a page fault");
}

TEST(Memory, BadInputIsNamedByItsPlace) {
  struct Case {
    Family family;
    std::string input;
    std::function<void(CompareOptions&)> set;
    std::string message;
  };
  const std::vector<Case> cases = {
      {Family::translate, "0x10000", [](CompareOptions&) {},
       "line 1, field 1 (address): '0x10000' is not an address from 0 to 65535"},
      {Family::translate, "1", [](CompareOptions& o) { o.translate.table = "0 1\n0 2\n"; },
       "the page table, line 2, field 1 (page): page 0 is listed twice"},
      {Family::translate, "1", [](CompareOptions& o) { o.translate.table = "0 x\n"; },
       "the page table, line 1, field 2 (frame): 'x' is not a whole number"},
      {Family::translate, "1", [](CompareOptions& o) { o.translate.page_size = "3K"; },
       "--page-size: 3072 is not a power of two"},
      {Family::translate, "1",
       [](CompareOptions& o) {
         o.translate.level_bits = "2,1";
         o.translate.levels = 2;
       },
       "--level-bits: the levels take 3 bits, the page number has 4"},
      {Family::translate, "1",
       [](CompareOptions& o) {
         // Two segments take one of the 16 address bits, so a segment can hold at most 32768
         // bytes; 40K is 40960.
         o.translate.segmented = true;
         o.translate.segments = "code 0 1K\nheap 2K 40K\n";
       },
       "the segment table, line 2, field 3 (limit): '40K' is not a size from 0 to 32768"},
      {Family::translate, "nope:1",
       [](CompareOptions& o) {
         o.translate.segmented = true;
         o.translate.segments = "code 0 1K\n";
       },
       "line 1, field 1 (address): 'nope' is not a segment of the table"},
      {Family::alloc, "alloc A 1K\nalloc A 2K\n", [](CompareOptions& o) { o.alloc.memory = "1M"; },
       "line 2, field 2 (name): 'A' already holds a block"},
      {Family::alloc, "free A\n", [](CompareOptions& o) { o.alloc.memory = "1M"; },
       "line 1, field 2 (name): 'A' holds no block to free"},
      {Family::alloc, "alloc A\n", [](CompareOptions& o) { o.alloc.memory = "1M"; },
       "line 1: a request is"},
      {Family::alloc, "12Q\n", [](CompareOptions& o) { o.alloc.holes = "1K"; },
       "line 1, field 1 (size): '12Q' is not a size"},
      {Family::alloc, "1K\n", [](CompareOptions& o) { o.alloc.holes = "1K,x"; },
       "--holes, field 2 (size): 'x' is not a size"},
      {Family::alloc, "1K\n",
       [](CompareOptions& o) {
         o.alloc.holes = "1K";
         o.policies = {"buddy"};
       },
       "--policies: buddy needs --memory"},
      {Family::alloc, "1K\n",
       [](CompareOptions& o) {
         o.alloc.memory = "3K";
         o.alloc.min_block = "2K";
       },
       "--memory: buddy needs a multiple of --min-block (2K)"},
  };
  for (const Case& c : cases) {
    CompareOptions options;
    c.set(options);
    try {
      compare_text(c.family, c.input, options);
      ADD_FAILURE() << "accepted: " << c.input;
    } catch (const InputError& error) {
      // rfind from position 0 returns 0 only if the text starts with the message, so a case may
      // give just the beginning. An exception of another type is not caught here and fails the
      // test.
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
  }
}
