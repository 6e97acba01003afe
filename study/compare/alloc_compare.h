// alloc_compare.h: one list of requests placed under several allocation
// policies, in holes, fixed partitions or a dynamic memory, and the
// comparison as terminal text, JSON, CSV and SVG.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "study/inputs/memory_inputs.h"
#include "study/policies/alloc.h"
#include "study/render/chart_style.h"

namespace study {

inline constexpr long long largest_memory = 1LL << 40;
inline constexpr size_t most_mapped_steps = 1000;  // the map after every step, up to these

struct AllocOptions {
  std::string holes;            // "100K,500K,...": the holes, in address order
  std::string partitions;       // the fixed partitions, in address order
  std::string memory;           // the dynamic memory's size
  std::string min_block = "1";  // buddy's smallest block
  bool compact = false;         // what compaction would free
};

struct AllocComparison {
  AllocSetup setup;
  AllocInput input;
  std::vector<AllocRun> runs;
  bool compact = false;
};

// The options checked: the form and its areas; bad options throw OptionError.
AllocSetup alloc_setup(const AllocOptions& options);
// The policies a form takes when none are named: buddy with --memory only.
std::vector<AllocPolicy> alloc_policies(const AllocSetup& setup,
                                        const std::vector<AllocPolicy>& named);

AllocComparison compare_alloc(const AllocSetup& setup, AllocInput input,
                              const std::vector<AllocPolicy>& policies, bool compact);

std::string alloc_text(const AllocComparison& comparison, const ChartStyle& style);
nlohmann::ordered_json alloc_json(const AllocComparison& comparison);
std::string alloc_csv(const AllocComparison& comparison);
std::string alloc_svg(const AllocComparison& comparison);

}  // namespace study
