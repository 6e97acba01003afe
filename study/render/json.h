// json.h: the parts of an explanation's JSON that every engine's output
// shares, in the layout scripts rely on:
//   schedule: {"segments": [{"process": "P1" or null, "start", "end"}, ...],
//              "processes": [{"name", "arrival", "burst", "finish",
//                             "turnaround", "waiting"}, ...]}
//   paging:   {"frames": k, "references": [...], "steps": [{"reference",
//              "frames": [page or null, ...], "fault", "victim"}, ...],
//              "faults": n}
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "frames.h"
#include "timeline.h"

namespace study {

nlohmann::json optional_json(const std::optional<int>& value);
nlohmann::json optional_json(const std::optional<std::string>& value);

nlohmann::json schedule_json(const Timeline& timeline,
                             const std::vector<ProcessFigures>& processes);
nlohmann::json paging_json(const PagingRun& run);

// Texts as the "steps" list ([{"text": ...}, ...]).
nlohmann::json steps_json(const std::vector<std::string>& texts);

}  // namespace study
