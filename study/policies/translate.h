// translate.h: virtual addresses translated as the textbooks do it: through
// a linear page table, a table of two or three levels, a TLB in front of
// either, or a segment table.
//
// A page table of L levels splits the page number into L indexes, the first
// level's highest. The entry of an upper level names the next level's table
// (tables are numbered in address order at each level) and is invalid when
// no page under it is valid; the last level's entry is the frame. The TLB
// keeps the frames of valid translations only (a fault is a miss and loads
// nothing); when full, it replaces its least recently used entry (lru) or
// the one loaded first (fifo).
//
// A segment's offset counts up from its base, or down from it when the
// segment grows down: offset o of a segment of at most 2^k bytes is then
// o - 2^k, and valid when -(o - 2^k) is at most the limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace study {

inline constexpr int most_levels = 3;
inline constexpr int most_address_bits = 40;
inline constexpr int most_page_bits = 22;  // 4 Mi entries in a linear table
inline constexpr long long table_entry_bytes = 4;

struct WalkStep {
  int level = 1;  // from 1
  long long index = 0;
  std::optional<long long> entry;  // the next table, or the frame; none when invalid
  bool valid = false;
};

enum class TlbResult { none, hit, miss };

struct Translation {
  std::uint64_t address = 0;
  std::optional<long long> page;  // paging only
  long long offset = 0;
  std::optional<int> segment;  // segmentation only: its position in the table
  std::optional<long long> frame;
  std::optional<long long> physical;
  std::string fault;  // empty when the address translates
  TlbResult tlb = TlbResult::none;
  int walk_length = 0;
  WalkStep walk[most_levels];
};

// The page table in the shape of its levels, and each address's walk.
class PageTables {
 public:
  // frame_of[page] is the page's frame, or -1 when the page is not valid;
  // level_bits the index bits of each level (one level: a linear table).
  PageTables(int address_bits, int offset_bits, std::vector<int> level_bits,
             std::vector<std::int32_t> frame_of);

  Translation translate(std::uint64_t address) const;
  // The frame of a page, or -1.
  std::int32_t frame_of(std::uint64_t page) const { return frame_of_[page]; }

  int address_bits() const { return address_bits_; }
  int offset_bits() const { return offset_bits_; }
  const std::vector<int>& level_bits() const { return level_bits_; }
  // The bytes the tables of this shape take (only the tables that exist),
  // and those of one linear table of the same pages.
  long long table_bytes() const;
  long long linear_table_bytes() const;

 private:
  int address_bits_, offset_bits_;
  std::vector<int> level_bits_;
  std::vector<std::int32_t> frame_of_;
  // Per upper level, for each index prefix, the number of the next level's
  // table under it, or -1 when it holds no valid page.
  std::vector<std::vector<std::int32_t>> tables_;
};

// A page table drawn from a seed: a third of the pages invalid, in runs so
// that whole upper-level regions may be empty, the others in distinct
// frames.
std::vector<std::int32_t> seeded_frames(int page_bits, std::uint64_t seed);

struct TlbFigures {
  int entries = 0;
  bool fifo = false;
  long long hits = 0;
  long long misses = 0;
};

// Each address through a TLB of `entries` entries in front of the tables:
// the figures, and whether each address hit into `each` when given.
TlbFigures run_tlb(const PageTables& tables, const std::vector<std::uint64_t>& addresses,
                   int entries, bool fifo, std::vector<TlbResult>* each);

// The effective access time: a hit costs tlb_ns + memory_ns, a miss tlb_ns +
// (levels + 1) memory_ns; faults add fault_rate × fault_ns.
struct AccessCosts {
  double memory_ns = 100;
  double tlb_ns = 20;
  double fault_rate = 0;
  double fault_ns = 0;
};
double effective_access_ns(double hit_ratio, int levels, const AccessCosts& costs);
// The same sum written out with its numbers ("0.80 × (20 + 100) + ...").
std::string effective_access_formula(double hit_ratio, int levels, const AccessCosts& costs);

struct SegmentEntry {
  std::string name;
  long long base = 0;
  long long limit = 0;
  bool grows_down = false;
};

// Offset `offset` of segment `segment` (a position in the table), each
// segment at most 2^offset_bits bytes.
Translation translate_segment(const std::vector<SegmentEntry>& segments, long long segment,
                              long long offset, int offset_bits);

}  // namespace study
