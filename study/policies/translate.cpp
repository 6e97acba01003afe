// translate.cpp: the page tables' walks, the TLB, and segments.
#include "study/policies/translate.h"

#include <algorithm>
#include <cstdio>

#include "study/policies/seeded.h"

namespace study {

// Turns virtual addresses into physical ones through page tables or segments, and works out what
// the translation costs. The PageTables constructor derives the upper levels from a flat
// page-to-frame list, which itself serves as the last level, so both stay in agreement as long as
// neither changes afterwards. A translation walks those levels and stops at the first invalid
// entry, leaving a fault text in place of a physical address. The TLB run looks pages up in the
// flat list directly, without a walk, and the time formulas take a hit ratio from their caller.
PageTables::PageTables(int address_bits, int offset_bits, std::vector<int> level_bits,
                       std::vector<std::int32_t> frame_of)
    : address_bits_(address_bits),
      offset_bits_(offset_bits),
      level_bits_(std::move(level_bits)),
      frame_of_(std::move(frame_of)) {
  const int page_bits = address_bits_ - offset_bits_;
  int prefix = 0;
  // The last level is left out, so a linear table builds nothing here.
  for (size_t level = 0; level + 1 < level_bits_.size(); ++level) {
    prefix += level_bits_[level];
    // The page bits under this prefix: each region covers 2^below pages. With 4 page bits split 2
    // and 2, region 3 covers pages 12 to 15, so frame_of_ must hold an entry for every page.
    const int below = page_bits - prefix;
    std::vector<std::int32_t> table(std::size_t(1) << prefix, -1);
    // Only regions with a valid page take a number: valid, empty, valid gives 0, -1, 1.
    std::int32_t next = 0;
    for (std::size_t region = 0; region < table.size(); ++region) {
      const auto first = frame_of_.begin() + std::ptrdiff_t(region << below);
      const auto last = first + (std::ptrdiff_t(1) << below);
      if (std::any_of(first, last, [](std::int32_t frame) { return frame >= 0; }))
        table[region] = next++;
    }
    tables_.push_back(std::move(table));
  }
}

Translation PageTables::translate(std::uint64_t address) const {
  const int page_bits = address_bits_ - offset_bits_;
  Translation t;
  t.address = address;
  const std::uint64_t page = address >> offset_bits_;
  t.page = static_cast<long long>(page);
  t.offset = static_cast<long long>(address & ((std::uint64_t(1) << offset_bits_) - 1));
  int consumed = 0;
  const int levels = int(level_bits_.size());
  for (int level = 0; level < levels; ++level) {
    consumed += level_bits_[level];
    // The prefix holds the indexes of every level so far and selects directly in the flattened
    // tables; the index is this level's part alone. Page 13 (binary 1101) split 2 and 2 has prefix
    // 3 and index 3 at level 1, then prefix 13 and index 1 at level 2.
    const std::uint64_t prefix = page >> (page_bits - consumed);
    const long long index = static_cast<long long>(prefix & ((1u << level_bits_[level]) - 1));
    const std::int32_t entry = level + 1 < levels ? tables_[level][prefix] : frame_of_[page];
    // The step is recorded before the validity test so that a faulting walk still shows the entry
    // that stopped it. The walk array has most_levels places, which bounds the number of levels.
    WalkStep& step = t.walk[t.walk_length++];
    step = {level + 1, index, std::nullopt, entry >= 0};
    if (entry < 0) {
      t.fault = levels == 1 ? "page " + std::to_string(page) + " is invalid: a page fault"
                            : "level " + std::to_string(level + 1) + " entry " +
                                  std::to_string(index) + " is invalid: a page fault";
      return t;
    }
    step.entry = entry;
  }
  t.frame = frame_of_[page];
  // Frame 5 with 12 offset bits and offset 52 gives 5 * 4096 + 52 = 20532.
  t.physical = (*t.frame << offset_bits_) | t.offset;
  return t;
}

long long PageTables::table_bytes() const {
  // The top table is counted even when no page is valid. Each valid upper entry then adds one
  // table of the next level: split 2 and 2 with two regions in use, 16 + 2 * 16 = 48 bytes against
  // 64 for a linear table.
  long long bytes = (1LL << level_bits_[0]) * table_entry_bytes;
  for (size_t level = 1; level < level_bits_.size(); ++level) {
    const auto& upper = tables_[level - 1];
    const long long present =
        std::count_if(upper.begin(), upper.end(), [](std::int32_t table) { return table >= 0; });
    bytes += present * (1LL << level_bits_[level]) * table_entry_bytes;
  }
  return bytes;
}

long long PageTables::linear_table_bytes() const {
  return (1LL << (address_bits_ - offset_bits_)) * table_entry_bytes;
}

std::vector<std::int32_t> seeded_frames(int page_bits, std::uint64_t seed) {
  const std::size_t pages = std::size_t(1) << page_bits;
  Seeded random(seed);
  std::vector<std::int32_t> frames(pages);
  for (std::size_t page = 0; page < pages; ++page) frames[page] = std::int32_t(page);
  // A shuffle from the top down, each place swapping with one at or below it. Frames stay distinct
  // because they are only permuted.
  for (std::size_t page = pages; page > 1; --page)
    std::swap(frames[page - 1], frames[random.below(page)]);
  const std::uint64_t longest_run = std::max<std::size_t>(1, pages / 8);
  for (std::size_t page = 0; page < pages;) {
    // The order of the draws, shuffle first, then length and validity for each run, is part of
    // what a seed means; changing it changes every table. With 64 pages a run is 1 to 8 long.
    const std::size_t run = 1 + random.below(longest_run);
    const bool invalid = random.below(3) == 0;
    for (std::size_t end = std::min(pages, page + run); page < end; ++page)
      if (invalid) frames[page] = -1;
  }
  return frames;
}

// The three vectors are parallel, one slot per entry, and must change together. Replacement needs
// a slot to evict, so entries must be at least 1.
TlbFigures run_tlb(const PageTables& tables, const std::vector<std::uint64_t>& addresses,
                   int entries, bool fifo, std::vector<TlbResult>* each) {
  TlbFigures figures{entries, fifo, 0, 0};
  std::vector<std::uint64_t> pages;  // the TLB's entries: the page, its frame, its last use
  std::vector<std::int32_t> frames;
  std::vector<std::uint64_t> used;
  pages.reserve(std::size_t(entries));
  std::size_t hand = 0;  // fifo: the entry loaded first
  const int offset_bits = tables.offset_bits();
  for (std::size_t n = 0; n < addresses.size(); ++n) {
    const std::uint64_t page = addresses[n] >> offset_bits;
    const auto found = std::find(pages.begin(), pages.end(), page);
    if (found != pages.end()) {
      ++figures.hits;
      // The position in the address list serves as the clock, so no two slots share a time and lru
      // has no ties.
      used[std::size_t(found - pages.begin())] = n;
      if (each) each->push_back(TlbResult::hit);
      continue;
    }
    ++figures.misses;
    const std::int32_t frame = tables.frame_of(page);
    if (each) each->push_back(TlbResult::miss);
    if (frame < 0) continue;
    if (pages.size() < std::size_t(entries)) {
      pages.push_back(page);
      frames.push_back(frame);
      used.push_back(n);
      continue;
    }
    // Slots fill in order, so slot 0 is the oldest once the TLB is full, and after each
    // replacement the next slot is. Hits do not move the hand.
    std::size_t victim = hand;
    if (fifo)
      hand = hand + 1 == pages.size() ? 0 : hand + 1;
    else
      victim = std::size_t(std::min_element(used.begin(), used.end()) - used.begin());
    pages[victim] = page;
    frames[victim] = frame;
    used[victim] = n;
  }
  return figures;
}

double effective_access_ns(double hit_ratio, int levels, const AccessCosts& c) {
  const double hit = c.tlb_ns + c.memory_ns;
  // A miss reads one entry per level and then the data. With a hit ratio of 0.8, two levels and
  // costs of 20 and 100, that is 0.8 * 120 + 0.2 * 320 = 160 ns.
  const double miss = c.tlb_ns + (levels + 1) * c.memory_ns;
  return hit_ratio * hit + (1 - hit_ratio) * miss + c.fault_rate * c.fault_ns;
}

namespace {

// A figure as short as it reads: "100", "0.8", "0.0001".
std::string figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

std::string effective_access_formula(double hit_ratio, int levels, const AccessCosts& c) {
  const std::string tlb = figure(c.tlb_ns), memory = figure(c.memory_ns);
  std::string sum = figure(hit_ratio) + " * (" + tlb + " + " + memory + ") + " +
                    figure(1 - hit_ratio) + " * (" + tlb + " + " + std::to_string(levels + 1) +
                    " * " + memory + ")";
  if (c.fault_rate > 0) sum += " + " + figure(c.fault_rate) + " * " + figure(c.fault_ns);
  char total[64];
  // The total comes from the unrounded values, not from the shortened figures printed in the sum.
  std::snprintf(total, sizeof total, " = %.2f ns", effective_access_ns(hit_ratio, levels, c));
  return sum + total;
}

Translation translate_segment(const std::vector<SegmentEntry>& segments, long long segment,
                              long long offset, int offset_bits) {
  Translation t;
  // The segment number sits above the offset bits: segment 2, offset 5 with 12 bits is 8197.
  t.address = (std::uint64_t(segment) << offset_bits) | std::uint64_t(offset);
  t.offset = offset;
  if (segment < 0 || segment >= static_cast<long long>(segments.size())) {
    t.fault = "segment " + std::to_string(segment) + " is not in the table: a segmentation fault";
    return t;
  }
  t.segment = int(segment);
  const SegmentEntry& s = segments[std::size_t(segment)];
  if (!s.grows_down) {
    // The limit is a size, so an offset equal to it already faults.
    if (offset >= s.limit)
      t.fault = "offset " + std::to_string(offset) + " is beyond the limit " +
                std::to_string(s.limit) + " of segment " + s.name + ": a segmentation fault";
    else
      t.physical = s.base + offset;
    return t;
  }
  // The distance down from the base: with 12 bits and base 8192, offset 4000 is 96 below, at 8096.
  // It starts at 1, so a distance equal to the limit is still valid.
  const long long below_base = (1LL << offset_bits) - offset;
  if (below_base > s.limit)
    t.fault = "offset " + std::to_string(offset) + " is " + std::to_string(below_base) +
              " below the base, beyond the limit " + std::to_string(s.limit) + " of segment " +
              s.name + " (it grows down): a segmentation fault";
  else
    t.physical = s.base - below_base;
  return t;
}

}  // namespace study
