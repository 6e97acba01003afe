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

#include "study/frames.h"
#include "study/timeline.h"

namespace study {

nlohmann::json optional_json(const std::optional<int>& value);
nlohmann::json optional_json(const std::optional<std::string>& value);

nlohmann::json schedule_json(const Timeline& timeline,
                             const std::vector<ProcessFigures>& processes);
nlohmann::json paging_json(const PagingRun& run);

// The JSON as text (indented when indent >= 0). A name is the bytes a program
// read, which need not be UTF-8: such bytes become U+FFFD, never an error.
std::string json_text(const nlohmann::json& json, int indent = -1);

// Texts as the "steps" list ([{"text": ...}, ...]).
nlohmann::json steps_json(const std::vector<std::string>& texts);

}  // namespace study
