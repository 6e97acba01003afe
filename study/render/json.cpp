// json.cpp: the shared parts of an explanation's JSON.
#include "study/render/json.h"

#include "study/render/frame_table.h"

namespace study {

// Builds JSON values from timelines and paging runs, and turns finished values into text. Missing
// values become null instead of being left out, so each object keeps the same keys. Lists start as
// explicit arrays, so an empty input gives [] and not null.
nlohmann::json optional_json(const std::optional<int>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json optional_json(const std::optional<std::string>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// Segments are written as given: gaps are not filled with idle segments here, as they are for the
// charts.
nlohmann::json schedule_json(const Timeline& timeline,
                             const std::vector<ProcessFigures>& processes) {
  nlohmann::json segments = nlohmann::json::array();
  for (const Segment& segment : timeline)
    segments.push_back({{"process", optional_json(segment.process)},
                        {"start", segment.start},
                        {"end", segment.end}});
  nlohmann::json figures = nlohmann::json::array();
  for (const ProcessFigures& p : processes)
    figures.push_back({{"name", p.name},
                       {"arrival", p.arrival},
                       {"burst", p.burst},
                       {"finish", p.finish},
                       {"turnaround", p.turnaround},
                       {"waiting", p.waiting}});
  return {{"segments", segments}, {"processes", figures}};
}

nlohmann::json paging_json(const PagingRun& run) {
  nlohmann::json steps = nlohmann::json::array();
  for (const PagingStep& step : run.steps) {
    nlohmann::json frames = nlohmann::json::array();
    // Empty frames stay in the list as null, so a page's index remains its frame's index.
    for (const std::optional<int>& page : step.frames) frames.push_back(optional_json(page));
    steps.push_back({{"reference", step.reference},
                     {"frames", frames},
                     {"fault", step.fault},
                     {"victim", optional_json(step.victim)}});
  }
  return {{"frames", run.frame_count},
          {"references", references_of(run)},
          {"steps", steps},
          {"faults", run.faults}};
}

std::string json_text(const nlohmann::json& json, int indent) {
  return json.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json steps_json(const std::vector<std::string>& texts) {
  nlohmann::json steps = nlohmann::json::array();
  for (const std::string& text : texts) steps.push_back({{"text", text}});
  return steps;
}

}  // namespace study
