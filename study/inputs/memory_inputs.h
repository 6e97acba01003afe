// memory_inputs.h: the inputs of the memory families: sizes ("4K", "1M",
// "0x1000", "4096"), addresses (decimal or 0x hex), page tables, segment
// tables, and allocation requests. Bad input throws InputError naming the
// line (or argument) and field.
//
//   page table:     "page frame [valid]" a line (valid 1 or 0), "page -" for
//                   an invalid entry; pages not listed are invalid
//   segment table:  "name base limit [grows-down]" a line
//   requests:       "SIZE", "NAME SIZE", "alloc NAME SIZE" or "free NAME" a line
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "study/inputs/input_error.h"
#include "study/inputs/line_reader.h"
#include "study/policies/alloc.h"
#include "study/policies/translate.h"

namespace study {

// A size from low to high: decimal or 0x hex, with K (×1024) or M (×1024²).
long long size_value(std::string_view text, long long low, long long high, const FieldPlace& place);
// An address from 0 to high, decimal or 0x hex.
std::uint64_t address_value(std::string_view text, std::uint64_t high, const FieldPlace& place);

// Sizes separated by commas or spaces (an option's value, as "--holes").
std::vector<long long> sizes_of_list(const std::string& text, std::string_view option,
                                     long long high);

// A page table of 2^page_bits pages: the frame of each page, -1 if invalid.
std::vector<std::int32_t> parse_page_table(LineReader& lines, int page_bits);

// Each segment at most 2^offset_bits bytes; physical addresses below 2^62.
std::vector<SegmentEntry> parse_segment_table(LineReader& lines, int offset_bits);

struct AllocInput {
  std::vector<std::string> names;  // a request's name is its position here
  std::vector<AllocRequest> requests;
};

// Requests one a line; unnamed ones are called P1, P2, ... in order. A free
// names a block allocated before and not freed since.
AllocInput parse_alloc_requests(LineReader& lines, long long largest);
// Process sizes as arguments (P1, P2, ... in order), several to an argument
// when separated by commas.
AllocInput alloc_requests_of_arguments(const std::vector<std::string>& arguments,
                                       long long largest);

}  // namespace study
