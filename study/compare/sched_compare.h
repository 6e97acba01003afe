// sched_compare.h: one workload under several scheduling policies, and the
// comparison as terminal text, JSON, CSV and SVG.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "study/policies/schedule.h"
#include "study/render/chart_style.h"

namespace study {

struct SchedComparison {
  std::vector<Job> jobs;
  SchedOptions options;
  std::vector<Schedule> schedules;  // one per policy, in the order asked
};

SchedComparison compare_sched(std::vector<Job> jobs, const std::vector<SchedPolicy>& policies,
                              const SchedOptions& options);

std::string sched_text(const SchedComparison& comparison, const ChartStyle& style);
nlohmann::ordered_json sched_json(const SchedComparison& comparison);
std::string sched_csv(const SchedComparison& comparison);
std::string sched_svg(const SchedComparison& comparison);

}  // namespace study
