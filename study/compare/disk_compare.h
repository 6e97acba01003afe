// disk_compare.h: one queue of disk requests under several policies, and the
// comparison as terminal text, JSON, CSV and SVG.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "study/policies/disk.h"
#include "study/render/chart_style.h"

namespace study {

inline constexpr long long most_cylinders = 1000000000;

struct DiskComparison {
  std::vector<long long> requests;
  DiskOptions options;
  std::vector<DiskRun> runs;
};

DiskComparison compare_disk(std::vector<long long> requests,
                            const std::vector<DiskPolicy>& policies, const DiskOptions& options);

std::string disk_text(const DiskComparison& comparison, const ChartStyle& style);
nlohmann::ordered_json disk_json(const DiskComparison& comparison);
std::string disk_csv(const DiskComparison& comparison);
std::string disk_svg(const DiskComparison& comparison);

}  // namespace study
