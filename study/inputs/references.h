// references.h: reference strings for the paging engines: page numbers
// (typed, or in a file), or a memory trace of a real program, one access a
// line ("I  0401ab70,3", " L 1ffefffe10,8", " S ...", " M ..."), mapped to
// pages by the page size. An access that spans pages references each of
// them; the trace's own "==" lines are skipped.
#pragma once

#include <cstdint>
#include <vector>

#include "study/inputs/line_reader.h"
#include "study/policies/paging.h"

namespace study {

// Page numbers to dense ids, in order of first use.
class PageIds {
 public:
  PageIds();
  std::uint32_t id_of(std::uint64_t page);
  std::vector<std::uint64_t> take_pages() { return std::move(pages_); }

 private:
  void grow();

  std::vector<std::uint64_t> keys_;
  std::vector<std::uint32_t> ids_;  // no_id marks an empty slot
  std::uint64_t mask_;
  std::vector<std::uint64_t> pages_;
};

References references_of(const std::vector<long long>& pages);

inline constexpr long long largest_page_size = 1LL << 40;
References parse_trace(LineReader& lines, long long page_size);

}  // namespace study
