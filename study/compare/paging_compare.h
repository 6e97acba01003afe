// paging_compare.h: one reference string under several page-replacement
// policies and frame counts, and the comparison as terminal text, JSON, CSV
// and SVG.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "study/policies/belady.h"
#include "study/policies/paging.h"
#include "study/render/chart_style.h"

namespace study {

inline constexpr int most_frames = 1 << 20;
inline constexpr size_t most_frame_counts = 1000;
inline constexpr size_t most_steps = 1000;  // references shown step by step

// "1-7", "3,4,8" or "1-3,8": the frame counts, ascending, each once.
std::vector<int> parse_frame_counts(const std::string& text);

struct PagingComparison {
  size_t references = 0;
  size_t pages = 0;
  std::vector<int> frames;
  std::vector<PagingPolicy> policies;
  PagingOptions options;
  std::vector<std::vector<long long>> faults;  // per policy, per frame count
  std::vector<BeladyCase> belady;
  std::vector<std::vector<PagingRun>> steps;  // per policy, per frame count, when asked
};

PagingComparison compare_paging(const References& references,
                                const std::vector<PagingPolicy>& policies,
                                const std::vector<int>& frames, const PagingOptions& options,
                                bool steps);

std::string paging_text(const PagingComparison& comparison, const ChartStyle& style);
nlohmann::ordered_json paging_json(const PagingComparison& comparison);
std::string paging_csv(const PagingComparison& comparison);
std::string paging_svg(const PagingComparison& comparison);

// A string found by find_belady, as the terminal shows it.
std::string belady_found_text(const BeladyFound& found, std::uint64_t seed);

}  // namespace study
