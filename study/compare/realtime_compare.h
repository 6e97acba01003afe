// realtime_compare.h: periodic tasks under rm and edf over one hyperperiod,
// each with its utilisation bound test, as terminal text, JSON, CSV and SVG.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "study/policies/realtime.h"
#include "study/render/chart_style.h"

namespace study {

struct RtComparison {
  std::vector<PeriodicTask> tasks;
  std::vector<RtSchedule> schedules;  // one per policy, in the order asked
};

RtComparison compare_realtime(std::vector<PeriodicTask> tasks,
                              const std::vector<RtPolicy>& policies);

std::string realtime_text(const RtComparison& comparison, const ChartStyle& style);
nlohmann::ordered_json realtime_json(const RtComparison& comparison);
std::string realtime_csv(const RtComparison& comparison);
std::string realtime_svg(const RtComparison& comparison);

}  // namespace study
