// deadlock_compare.h: a banker's state checked for safety, its requests
// decided, its waiting processes checked for deadlock; as terminal text,
// JSON, CSV and SVG.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "study/policies/banker.h"
#include "study/render/chart_style.h"

namespace study {

struct DeadlockComparison {
  BankerState state;
  BankerReport report;
};

DeadlockComparison compare_deadlock(BankerState state);

std::string deadlock_text(const DeadlockComparison& comparison, const ChartStyle& style);
nlohmann::ordered_json deadlock_json(const DeadlockComparison& comparison);
std::string deadlock_csv(const DeadlockComparison& comparison);
std::string deadlock_svg(const DeadlockComparison& comparison);

}  // namespace study
