// translate_compare.h: addresses translated through a page table (linear or
// of two or three levels), a TLB, or a segment table, and the translations
// as terminal text, JSON, CSV and SVG.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "study/inputs/line_reader.h"
#include "study/policies/translate.h"
#include "study/render/chart_style.h"

namespace study {

inline constexpr size_t most_shown_addresses = 1000;  // in the text, one a line

enum class TranslateMode { paging, multilevel, tlb, segmentation };

struct TranslateOptions {
  std::string page_size = "4K";  // as typed: a power of two, with K or M
  int address_bits = 16;
  int levels = 1;
  std::string level_bits;  // "4,6": each level's index bits; empty: split evenly
  int tlb = 0;             // TLB entries; 0: none
  std::string tlb_policy = "lru";
  AccessCosts costs;
  std::uint64_t seed = 1;  // draws the page table when none is given
  std::string table;       // a page table file's text
  std::string segments;    // a segment table file's text: segmentation
  bool segmented = false;
  int segment_bits = 0;  // 0: as few as number the segments
};

struct TranslateComparison {
  TranslateMode mode = TranslateMode::paging;
  int address_bits = 16;
  int offset_bits = 12;
  std::optional<PageTables> tables;
  std::vector<SegmentEntry> segments;
  AccessCosts costs;
  std::vector<std::uint64_t> addresses;  // virtual: segment and offset packed alike
  std::vector<TlbResult> tlb;            // per address, with a TLB
  std::optional<TlbFigures> tlb_figures;
  long long faults = 0;

  Translation at(size_t n) const;
  int levels() const { return tables ? int(tables->level_bits().size()) : 0; }
};

// The options checked and the tables built; bad options throw OptionError.
TranslateComparison translate_setup(const TranslateOptions& options);
// The addresses of a file (any number a line) or of the command's
// arguments, then every one translated.
void translate_addresses(TranslateComparison& comparison, LineReader& lines);
void translate_arguments(TranslateComparison& comparison, const std::vector<std::string>& args);

std::string translate_text(const TranslateComparison& comparison, const ChartStyle& style);
nlohmann::ordered_json translate_json(const TranslateComparison& comparison);
std::string translate_csv(const TranslateComparison& comparison);
std::string translate_svg(const TranslateComparison& comparison);

}  // namespace study
