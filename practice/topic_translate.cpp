// topic_translate.cpp: address translation: a linear page table, a
// two-level table, a TLB with its effective access time, and segments.
// Each problem gives a small table and four to ten addresses; the student
// gives each address's parts and its physical address, or "fault".
#include <algorithm>

#include "practice/topics.h"
#include "study/mistakes/answers.h"
#include "study/policies/translate.h"

namespace practice {
namespace {

using study::PageTables;
using study::Translation;

// The word "fault" is also what the wrong rules write, so right and wrong answers for a faulting
// address compare as equal text.
std::string physical_text(const std::optional<long long>& physical) {
  return physical ? std::to_string(*physical) : "fault";
}

// A page's entry as the table shows it: its frame and valid bit. An invalid
// entry still shows the frame the page last had.
struct Entry {
  long long frame;
  bool valid;
};

// Frames 0 to 31 (at most 16 pages), each differing from its page number,
// a valid bit each.
std::vector<Entry> draw_entries(Random& random, int pages, int valid_percent) {
  std::vector<long long> frames;
  // Twice as many frames as the largest table has pages, which leaves each page a spare to fall
  // back on.
  for (long long f = 0; f < 32; ++f) frames.push_back(f);
  random.shuffle(frames);
  std::vector<Entry> entries;
  for (int page = 0; page < pages; ++page) {
    long long frame = frames[size_t(page)];
    // If page 3 drew frame 3, it takes the one at index pages + 3 instead. That frame cannot also
    // be 3, since the shuffled numbers are distinct, and no other page uses that index, so frames
    // stay unique. With 16 pages the highest index is 31, the last one.
    if (frame == page) frame = frames[size_t(pages + page)];
    entries.push_back({frame, random.chance(valid_percent)});
  }
  return entries;
}

// Turns an invalid entry into -1 for PageTables. The frame number it still shows is lost here, so
// the rules that ignore a valid bit must read the entries instead.
std::vector<std::int32_t> frames_of(const std::vector<Entry>& entries) {
  std::vector<std::int32_t> frames;
  for (const Entry& e : entries) frames.push_back(e.valid ? std::int32_t(e.frame) : -1);
  return frames;
}

// Numbers the entries from 0 at `from`, so a second-level table shows its own indexes: with from
// 4, page 6 is listed as 2. The range must lie within the entries.
std::string entries_text(const std::vector<Entry>& entries, size_t from, size_t count) {
  std::string text;
  for (size_t page = from; page < from + count; ++page)
    add_to_list(text, ", ",
                std::to_string(page - from) + ": frame " + std::to_string(entries[page].frame) +
                    (entries[page].valid ? " (valid)" : " (invalid)"));
  return text;
}

// Addresses of 2^bits, one of them at least on an invalid page.
std::vector<std::uint64_t> draw_addresses(Random& random, int count, int bits, int offset_bits,
                                          const std::vector<Entry>& entries) {
  std::vector<std::uint64_t> addresses;
  for (int n = 0; n < count; ++n)
    addresses.push_back(std::uint64_t(random.between(0, (1 << bits) - 1)));
  // The first invalid page replaces one address at random, so a fault is sure to appear whenever
  // the table has an invalid entry. With all entries valid the addresses stay as drawn.
  for (size_t page = 0; page < entries.size(); ++page)
    if (!entries[page].valid) {
      // The shift binds tighter than the or. Page 5 with 6 offset bits gives an address from 320
      // to 383.
      addresses[size_t(random.between(0, count - 1))] =
          page << offset_bits | std::uint64_t(random.between(0, (1 << offset_bits) - 1));
      // Stopping after one replacement leaves the other addresses random.
      break;
    }
  return addresses;
}

std::string addresses_text(const std::vector<std::uint64_t>& addresses) {
  std::string text;
  for (std::uint64_t a : addresses) add_to_list(text, " ", std::to_string(a));
  return text;
}

// translate:paging ---------------------------------------------------------

struct PagingProblem {
  int offset_bits;
  // Sets the table size as well: make_paging draws 2^3 = 8 entries. One of the wrong rules also
  // uses it as the offset width.
  int page_bits = 3;
  std::vector<Entry> entries;
  std::vector<std::uint64_t> addresses;
};

// The values of the three cells of each address under a rule that splits
// the address and forms the physical address its own way.
template <typename Physical>
std::vector<std::string> paging_values(const PagingProblem& p, int offset_bits, Physical physical) {
  std::vector<std::string> values;
  for (std::uint64_t address : p.addresses) {
    // The page is not limited to the table here: with a narrower offset than the true one it can
    // exceed the last entry, so the callback has to cope.
    const long long page = long(address >> offset_bits);
    const long long offset = long(address & ((1u << offset_bits) - 1));
    // Page, offset, physical is the order in which make_paging adds its cells; the values are
    // matched to them by position.
    values.push_back(std::to_string(page));
    values.push_back(std::to_string(offset));
    values.push_back(physical(page, offset));
  }
  return values;
}

std::vector<WrongRule> paging_wrong_rules(const PagingProblem& p) {
  const long long size = 1LL << p.offset_bits;
  // Returns null for a page beyond the table, which happens when the split uses the wrong number
  // of bits. With 5 offset bits address 200 is page 6, offset 8; split at 3 bits it becomes page
  // 25, which has no entry.
  auto entry = [&](long long page) -> const Entry* {
    return page < long(p.entries.size()) ? &p.entries[size_t(page)] : nullptr;
  };
  // The correct translation, reused with a wrong split; a page without an entry and an invalid
  // entry both give a fault.
  auto right = [&](long long page, long long offset) {
    const Entry* e = entry(page);
    return e && e->valid ? std::to_string(e->frame * size + offset) : std::string("fault");
  };
  return {
      {"offset bits taken as page bits", paging_values(p, p.page_bits, right)},
      {"the page number used as the frame",
       paging_values(
           p, p.offset_bits,
           [&](long long page, long long offset) { return std::to_string(page * size + offset); })},
      {"a valid bit ignored", paging_values(p, p.offset_bits,
                                            [&](long long page, long long offset) {
                                              // No null test is needed: with the true offset width
                                              // an address has 3 page bits, so the page is at most
                                              // 7.
                                              return std::to_string(entry(page)->frame * size +
                                                                    offset);
                                            })},
      {"the offset added to the frame number, not to frame * page size",
       paging_values(p, p.offset_bits,
                     [&](long long page, long long offset) {
                       // Keeps the fault for an invalid entry, so this mistake shows on valid
                       // pages alone. Frame 9 with offset 13 gives 22 instead of 9 * page size +
                       // 13.
                       const Entry* e = entry(page);
                       return e->valid ? std::to_string(e->frame + offset) : std::string("fault");
                     })},
  };
}

// Draws the table first, because the addresses are aimed at one of its invalid pages, then lets
// PageTables give the right answers. The wrong rules work from the same entries and addresses.
Problem make_paging(const std::string& name, Random& random) {
  PagingProblem p;
  p.offset_bits = random.between(5, 10);
  p.entries = draw_entries(random, 1 << p.page_bits, 70);
  const int bits = p.page_bits + p.offset_bits;
  p.addresses = draw_addresses(random, 4, bits, p.offset_bits, p.entries);
  // The level widths and the offset width must add up to the address width, here 3 + offset_bits.
  const PageTables tables(bits, p.offset_bits, {p.page_bits}, frames_of(p.entries));
  Problem problem;
  problem.topic = name;
  const long long size = 1LL << p.offset_bits;
  problem.given = {
      "Rule: the page number is the address's high bits and the offset its low "
      "bits; physical = frame * page size + offset; an invalid entry is a fault.",
      std::to_string(bits) + "-bit addresses, pages of " + std::to_string(size) + " bytes.",
      "Page table (page: frame): " + entries_text(p.entries, 0, p.entries.size()) + ".",
      "Addresses: " + addresses_text(p.addresses) + "."};
  for (std::uint64_t address : p.addresses) {
    const Translation t = tables.translate(address);
    const std::string row = "address " + std::to_string(address);
    // Reads the page without testing it, so translate must set it for a faulting address as well.
    // The frame is read only when there is a physical address.
    const std::string split = std::to_string(address) + " = " + std::to_string(*t.page) + " * " +
                              std::to_string(size) + " + " + std::to_string(t.offset);
    // With pages of 64 bytes, 333 = 5 * 64 + 13; if page 5 is in frame 9, the step ends in 9 * 64
    // + 13 = 589. A fault ends in the reason given by the translation.
    const std::string step =
        t.physical ? split + "; page " + std::to_string(*t.page) + " is in frame " +
                         std::to_string(*t.frame) + ": " + std::to_string(*t.frame) + " * " +
                         std::to_string(size) + " + " + std::to_string(t.offset) + " = " +
                         std::to_string(*t.physical)
                   : split + "; " + t.fault;
    problem.cells.push_back({row, "page", AnswerKind::whole, std::to_string(*t.page), split});
    problem.cells.push_back({row, "offset", AnswerKind::whole, std::to_string(t.offset), split});
    // A name rather than a whole number, because the answer may be the word "fault".
    problem.cells.push_back(
        {row, "physical address (or fault)", AnswerKind::name, physical_text(t.physical), step});
    problem.explanation.push_back(step);
  }
  problem.wrong_rules = paging_wrong_rules(p);
  return problem;
}

// translate:multilevel -----------------------------------------------------

struct TwoLevelProblem {
  int offset_bits;
  std::vector<Entry> entries;  // 16 pages: 4 regions of 4
  std::vector<std::uint64_t> addresses;
};

// Each address's two indexes, its offset, and its physical address, under
// a rule that takes the indexes and the frame its own way.
template <typename Physical>
std::vector<std::string> two_level_values(const TwoLevelProblem& p, bool swapped,
                                          Physical physical) {
  std::vector<std::string> values;
  for (std::uint64_t address : p.addresses) {
    const long long page = long(address >> p.offset_bits);
    const long long offset = long(address & ((1u << p.offset_bits) - 1));
    // The 4-bit page number splits into two 2-bit indexes: page 6 is 1 and 2.
    const long long high = page >> 2, low = page & 3;
    // Swapping affects the index cells and the entry looked up: page 6 is answered as indexes 2
    // and 1, and so read from entry 2 * 4 + 1 = 9.
    const long long first = swapped ? low : high, second = swapped ? high : low;
    values.push_back(std::to_string(first));
    values.push_back(std::to_string(second));
    values.push_back(std::to_string(offset));
    values.push_back(physical(first * 4 + second, offset));
  }
  return values;
}

// A region with no valid page has no second-level table, and its first-level entry is invalid. The
// problem text and the wrong rules both ask here, so they agree on which regions those are. The
// region must be 0 to 3.
bool region_used(const TwoLevelProblem& p, long long region) {
  for (long long page = region * 4; page < region * 4 + 4; ++page)
    if (p.entries[size_t(page)].valid) return true;
  return false;
}

std::vector<WrongRule> two_level_wrong_rules(const TwoLevelProblem& p) {
  const long long size = 1LL << p.offset_bits;
  // Looks at the page's own entry alone. That suffices, since a region without a table has four
  // invalid entries and so faults too.
  auto right = [&](long long page, long long offset) {
    const Entry& e = p.entries[size_t(page)];
    return e.valid ? std::to_string(e.frame * size + offset) : std::string("fault");
  };
  return {
      {"the levels' indexes swapped (level 1 from the low bits)", two_level_values(p, true, right)},
      {"the page number used as the frame",
       two_level_values(
           p, false,
           [&](long long page, long long offset) { return std::to_string(page * size + offset); })},
      {"a valid bit ignored in the second level",
       two_level_values(p, false,
                        [&](long long page, long long offset) {
                          // The mistake concerns the second level, so a region without a table
                          // still faults: there is no table to read a frame from. Elsewhere the
                          // frame shown beside an invalid entry is used.
                          return region_used(p, page >> 2)
                                     ? std::to_string(p.entries[size_t(page)].frame * size + offset)
                                     : std::string("fault");
                        })},
  };
}

Problem make_multilevel(const std::string& name, Random& random) {
  TwoLevelProblem p;
  p.offset_bits = random.between(4, 8);
  p.entries = draw_entries(random, 16, 55);
  // Clearing a whole region guarantees an invalid first-level entry. It also guarantees
  // draw_addresses an invalid page to aim at, so this must come before the addresses and the page
  // tables are built.
  const long long empty_region = random.between(0, 3);
  for (long long page = empty_region * 4; page < empty_region * 4 + 4; ++page)
    p.entries[size_t(page)].valid = false;
  // Four page bits for the 16 entries, split 2 and 2 in the PageTables call below.
  const int bits = 4 + p.offset_bits;
  p.addresses = draw_addresses(random, 4, bits, p.offset_bits, p.entries);
  const PageTables tables(bits, p.offset_bits, {2, 2}, frames_of(p.entries));
  Problem problem;
  problem.topic = name;
  const long long size = 1LL << p.offset_bits;
  std::string outer;
  // Numbers the tables separately from the regions: if region 1 is empty, regions 0, 2 and 3 point
  // to tables 0, 1 and 2.
  int tables_made = 0;
  std::vector<std::string> inner;
  for (long long region = 0; region < 4; ++region) {
    if (!region_used(p, region)) {
      add_to_list(outer, ", ", std::to_string(region) + ": invalid");
      continue;
    }
    add_to_list(outer, ", ", std::to_string(region) + ": table " + std::to_string(tables_made));
    // The increment belongs here, after the first-level entry has used the same number; moving it
    // up would make the entry point to the wrong table.
    inner.push_back("Table " + std::to_string(tables_made++) +
                    " (index: frame): " + entries_text(p.entries, size_t(region * 4), 4) + ".");
  }
  problem.given = {
      "Rule: the page number's high 2 bits index the first level, its low 2 bits "
      "the second; physical = frame * page size + offset; an invalid entry at "
      "either level is a fault.",
      std::to_string(bits) + "-bit addresses, pages of " + std::to_string(size) +
          " bytes: 2 + 2 bits of page number, " + std::to_string(p.offset_bits) + " of offset.",
      "First level (index: entry): " + outer + "."};
  problem.given.insert(problem.given.end(), inner.begin(), inner.end());
  problem.given.push_back("Addresses: " + addresses_text(p.addresses) + ".");
  for (std::uint64_t address : p.addresses) {
    const Translation t = tables.translate(address);
    const std::string row = "address " + std::to_string(address);
    // Read without a test, so a page is needed for faulting addresses too.
    const long long page = *t.page;
    const std::string split = std::to_string(address) + " is page " + std::to_string(page) +
                              " (indexes " + std::to_string(page >> 2) + " and " +
                              std::to_string(page & 3) + "), offset " + std::to_string(t.offset);
    const std::string step = t.physical ? split + ": frame " + std::to_string(*t.frame) +
                                              ", physical " + std::to_string(*t.physical)
                                        : split + ": " + t.fault;
    // These four cells follow the order of two_level_values: both indexes, the offset, then the
    // physical address.
    problem.cells.push_back(
        {row, "level 1 index", AnswerKind::whole, std::to_string(page >> 2), split});
    problem.cells.push_back(
        {row, "level 2 index", AnswerKind::whole, std::to_string(page & 3), split});
    problem.cells.push_back({row, "offset", AnswerKind::whole, std::to_string(t.offset), split});
    problem.cells.push_back(
        {row, "physical address (or fault)", AnswerKind::name, physical_text(t.physical), step});
    problem.explanation.push_back(step);
  }
  problem.wrong_rules = two_level_wrong_rules(p);
  return problem;
}

// translate:tlb ------------------------------------------------------------

struct TlbProblem {
  // References are drawn from pages 0 to 4, so the problem text lists the valid bits of those five
  // alone.
  std::vector<Entry> entries;  // 8 pages of 4K
  std::vector<std::uint64_t> addresses;
  int tlb_entries;
  study::AccessCosts costs;
};

// Hit or miss for each address, the hits, the hit ratio and the effective
// access time, the TLB kept by `fifo` (else LRU), with the invalid pages
// made valid when `faults_cached`, and a miss costing `miss_accesses`.
std::vector<std::string> tlb_values(const TlbProblem& p, bool fifo, bool faults_cached,
                                    bool lookup_in_miss) {
  // A copy, so that marking pages valid for one wrong rule does not leak into the others.
  std::vector<Entry> entries = p.entries;
  if (faults_cached)
    for (Entry& e : entries) e.valid = true;
  // 15 address bits: 12 of offset for 4K pages and 3 for the single level of 8 entries.
  const PageTables tables(15, 12, {3}, frames_of(entries));
  std::vector<study::TlbResult> each;
  // Fills `each` with the outcome of each reference in order; the callers index the result by
  // reference number.
  const auto figures = study::run_tlb(tables, p.addresses, p.tlb_entries, fifo, &each);
  std::vector<std::string> values;
  for (study::TlbResult r : each) values.emplace_back(r == study::TlbResult::hit ? "hit" : "miss");
  // Needs at least one address; make_tlb draws 8 to 10.
  const double ratio = double(figures.hits) / double(p.addresses.size());
  study::AccessCosts costs = p.costs;
  double eat = study::effective_access_ns(ratio, 1, costs);
  // Takes the lookup out of the share of references that miss. With memory 100, lookup 20 and
  // ratio 0.75 the time is 0.75 * 120 + 0.25 * 220 = 145; dropping 0.25 * 20 gives 140.
  if (!lookup_in_miss) eat -= (1 - ratio) * costs.tlb_ns;
  // These three follow the outcomes, so they sit at positions n, n + 1 and n + 2 for n addresses.
  // make_tlb relies on that layout.
  values.push_back(std::to_string(figures.hits));
  values.push_back(decimal_text(ratio));
  values.push_back(decimal_text(eat));
  return values;
}

Problem make_tlb(const std::string& name, Random& random) {
  TlbProblem p;
  p.entries = draw_entries(random, 8, 85);
  // Forces an invalid page among the five that are referenced; the other entries may be invalid as
  // well.
  p.entries[size_t(random.between(0, 4))].valid = false;
  p.tlb_entries = random.between(2, 3);
  // Memory takes 50 to 200 ns in steps of 10, the lookup 5 to 30 ns in steps of 5.
  p.costs = {double(random.between(5, 20) * 10), double(random.between(1, 6) * 5), 0, 0};
  const int count = random.between(8, 10);
  // Finds the lowest invalid page. The search ends at page 4 at the latest, because one of pages 0
  // to 4 was just made invalid.
  int invalid_page = 0;
  while (p.entries[size_t(invalid_page)].valid) ++invalid_page;
  // After this loop one reference in each half is overwritten with the invalid page. With 9
  // references the halves are 0 to 3 and 4 to 8, so the two places always differ.
  for (int n = 0; n < count; ++n)
    p.addresses.push_back(std::uint64_t(random.between(0, 4)) << 12 |
                          std::uint64_t(random.between(0, 4095)));
  // The invalid page twice, so that caching its fault would show.
  for (int k = 0; k < 2; ++k)
    p.addresses[size_t(random.between(k * count / 2, (k + 1) * count / 2 - 1))] =
        std::uint64_t(invalid_page) << 12 | std::uint64_t(random.between(0, 4095));
  // The right answer: LRU, faults not cached, the lookup paid on a miss. The wrong rules at the
  // end each change one of these flags.
  const auto values = tlb_values(p, false, false, true);
  Problem problem;
  problem.topic = name;
  std::string hex;
  for (std::uint64_t a : p.addresses) {
    // Enough for "0x", four digits and the terminator, since the highest address is 0x4fff.
    char text[16];
    std::snprintf(text, sizeof text, "0x%04llx", static_cast<unsigned long long>(a));
    add_to_list(hex, " ", text);
  }
  std::string valid;
  for (size_t page = 0; page < 5; ++page)
    add_to_list(valid, ", ",
                std::to_string(page) + (p.entries[page].valid ? " valid" : " invalid"));
  const std::string memory = decimal_text(p.costs.memory_ns), tlb = decimal_text(p.costs.tlb_ns);
  problem.given = {
      "Rule: a TLB of " + std::to_string(p.tlb_entries) +
          " entries, empty at the start, replacing its least recently used entry; it keeps "
          "valid translations only, so a reference to an invalid page is a miss (and a fault) "
          "every time.",
      "Pages of 4K (0x1000 bytes) through a linear table; pages " + valid + ".",
      "A TLB lookup takes " + tlb + " ns and a memory access " + memory +
          " ns: a hit costs lookup + access, a miss lookup + 2 accesses (the table, then the "
          "data).",
      "Addresses: " + hex + "."};
  for (size_t n = 0; n < p.addresses.size(); ++n) {
    // Numbered by position as well as page, because the same page comes up repeatedly and the rows
    // must stay distinct.
    const std::string row = "reference " + std::to_string(n + 1) + " (page " +
                            std::to_string(p.addresses[n] >> 12) + ")";
    const std::string step = "page " + std::to_string(p.addresses[n] >> 12) +
                             (values[n] == "hit" ? " is in the TLB" : " is not in the TLB");
    problem.cells.push_back({row, "hit or miss", AnswerKind::name, values[n], step});
    problem.explanation.push_back(row + ": " + values[n]);
  }
  // Position of the hit count, just past the outcomes; the ratio and the access time follow it.
  const size_t at = p.addresses.size();
  const std::string ratio_step =
      values[at] + " hits of " + std::to_string(at) + " = " + values[at + 1];
  // Uses the ratio as printed, so the student can follow the same figures that stand in the cells.
  const std::string eat_step = "EAT = " + values[at + 1] + " * (" + tlb + " + " + memory +
                               ") + (1 - " + values[at + 1] + ") * (" + tlb + " + 2 * " + memory +
                               ") = " + values[at + 2] + " ns";
  problem.cells.push_back({"TLB", "hits", AnswerKind::whole, values[at], ratio_step});
  problem.cells.push_back({"TLB", "hit ratio", AnswerKind::decimal, values[at + 1], ratio_step});
  problem.cells.push_back(
      {"effective access time", "ns", AnswerKind::decimal, values[at + 2], eat_step});
  problem.explanation.push_back(ratio_step);
  problem.explanation.push_back(eat_step);
  // The whole answer is computed again for each mistake, so a changed outcome carries through to
  // hits, ratio and access time.
  problem.wrong_rules = {
      {"the TLB lookup time left out of a miss", tlb_values(p, false, false, false)},
      {"a fault counted as a hit (the invalid page put in the TLB)",
       tlb_values(p, false, true, true)},
      {"FIFO where LRU is asked (a hit does not renew the entry)",
       tlb_values(p, true, false, true)},
  };
  return problem;
}

// translate:segmentation ---------------------------------------------------

const char* const segment_names[] = {"code", "data", "heap", "stack"};

struct SegmentProblem {
  // The two bits above the offset choose among the four segments, so an address has offset_bits +
  // 2 bits.
  int offset_bits;
  std::vector<study::SegmentEntry> segments;
  std::vector<std::uint64_t> addresses;
};

template <typename Physical>
std::vector<std::string> segment_values(const SegmentProblem& p, bool whole_address,
                                        Physical physical) {
  std::vector<std::string> values;
  for (std::uint64_t address : p.addresses) {
    // The index stays within 0 to 3 because every address is built from a segment number and an
    // offset below 2^offset_bits.
    const study::SegmentEntry& s = p.segments[address >> p.offset_bits];
    // With 10 offset bits address 2148 is segment 2, offset 100; taken whole, the offset is 2148
    // while the segment is still 2.
    const long long offset =
        whole_address ? long(address) : long(address & ((1u << p.offset_bits) - 1));
    values.push_back(s.name);
    values.push_back(std::to_string(offset));
    values.push_back(physical(s, offset));
  }
  return values;
}

Problem make_segmentation(const std::string& name, Random& random) {
  SegmentProblem p;
  p.offset_bits = random.between(10, 12);
  // One past the largest offset, 1024 to 4096. Limits are multiples of 256 that stop at largest -
  // 256, so every segment leaves some offsets that fault.
  const long long largest = 1LL << p.offset_bits;
  for (const char* segment : segment_names)
    p.segments.push_back({segment, long(random.between(1, 60)) * 1024,
                          long(random.between(2, int(largest / 256) - 1)) * 256, false});
  // Offsets mostly within the limit, a few just past it.
  for (int n = 0; n < 4; ++n) {
    const int segment = random.between(0, 3);
    // A limit of 1024 gives offsets 0 to 1279, the last 256 of them past it. The cap at `largest`
    // keeps an offset from running into the segment bits.
    const long long reach = std::min(largest, p.segments[size_t(segment)].limit * 5 / 4);
    p.addresses.push_back(std::uint64_t(segment) << p.offset_bits |
                          std::uint64_t(random.between(0, int(reach) - 1)));
  }
  // One address at least past its limit, and one in a segment other than 0.
  const int beyond = random.between(0, 3), segment = random.between(1, 3);
  const study::SegmentEntry& s = p.segments[size_t(segment)];
  // Starts at the limit itself, which already faults, and ends at the last offset. The range is
  // never empty because each limit is below `largest`.
  p.addresses[size_t(beyond)] = std::uint64_t(segment) << p.offset_bits |
                                std::uint64_t(random.between(int(s.limit), int(largest) - 1));
  Problem problem;
  problem.topic = name;
  std::string table;
  for (size_t n = 0; n < p.segments.size(); ++n)
    add_to_list(table, ", ",
                std::to_string(n) + " " + p.segments[n].name + ": base " +
                    std::to_string(p.segments[n].base) + ", limit " +
                    std::to_string(p.segments[n].limit));
  problem.given = {
      "Rule: the high 2 bits of an address choose the segment, the rest is the "
      "offset; an offset at or past the limit is a segmentation fault, else "
      "physical = base + offset.",
      std::to_string(p.offset_bits + 2) + "-bit addresses; segments " + table + ".",
      "Addresses: " + addresses_text(p.addresses) + "."};
  for (std::uint64_t address : p.addresses) {
    // Masking with largest - 1 keeps the offset bits, as `largest` is a power of two.
    const Translation t = study::translate_segment(p.segments, long(address >> p.offset_bits),
                                                   long(address & (largest - 1)), p.offset_bits);
    // The segment is read even for a fault, so the translation must report it in both cases.
    const study::SegmentEntry& chosen = p.segments[size_t(*t.segment)];
    const std::string row = "address " + std::to_string(address);
    const std::string split = std::to_string(address) + " is segment " +
                              std::to_string(*t.segment) + " (" + chosen.name + "), offset " +
                              std::to_string(t.offset);
    const std::string step = t.physical ? split + ": " + std::to_string(chosen.base) + " + " +
                                              std::to_string(t.offset) + " = " +
                                              std::to_string(*t.physical)
                                        : split + ": " + t.fault;
    problem.cells.push_back({row, "segment", AnswerKind::name, chosen.name, split});
    problem.cells.push_back({row, "offset", AnswerKind::whole, std::to_string(t.offset), split});
    problem.cells.push_back(
        {row, "physical address (or fault)", AnswerKind::name, physical_text(t.physical), step});
    problem.explanation.push_back(step);
  }
  // The correct check, reused with a wrong offset. With the whole address as offset, segments 1 to
  // 3 always fault, since the address is then at least `largest` and above any limit.
  auto checked = [](const study::SegmentEntry& e, long long offset) {
    return offset < e.limit ? std::to_string(e.base + offset) : std::string("fault");
  };
  problem.wrong_rules = {
      {"the offset not checked against the limit",
       segment_values(p, false,
                      [](const study::SegmentEntry& e, long long offset) {
                        // Gives a number for every address, so it differs from the right answer
                        // exactly where that is a fault.
                        return std::to_string(e.base + offset);
                      })},
      {"the whole address taken as the offset (the segment bits left in)",
       segment_values(p, true, checked)},
      {"base and limit swapped", segment_values(p, false,
                                                [](const study::SegmentEntry& e, long long offset) {
                                                  // Both uses are exchanged, the check and the sum.
                                                  // With base 5120, limit 1024 and offset 700 the
                                                  // right answer is 5820; swapped, 700 passes the
                                                  // check against 5120 and gives 1724.
                                                  return offset < e.base
                                                             ? std::to_string(e.limit + offset)
                                                             : std::string("fault");
                                                })},
  };
  return problem;
}

}  // namespace

// Each topic has its own maker, which copies the name it is called with into the problem.
void add_translate_topics(std::vector<Topic>& list) {
  list.push_back({"translate:paging", "a linear page table", make_paging});
  list.push_back({"translate:multilevel", "a two-level page table", make_multilevel});
  list.push_back({"translate:tlb", "a TLB: hit ratio and effective access time", make_tlb});
  list.push_back({"translate:segmentation", "a segment table", make_segmentation});
}

}  // namespace practice
