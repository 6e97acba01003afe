// explained.h: one run explained, as every program's explanation fills it,
// and its three forms: terminal text, the pinned JSON, and an SVG picture.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "study/frames.h"
#include "study/render/chart_style.h"
#include "study/render/table.h"
#include "study/timeline.h"

namespace study {

struct Explained {
  std::string program;
  std::optional<Timeline> timeline;  // drawn as a Gantt chart
  std::optional<PagingRun> paging;   // drawn as a frame table
  std::vector<Table> tables;         // shown after the chart or frame table
  std::vector<std::string> steps;    // what happened, in order
  std::vector<std::string> figures;  // how the program's figures come about
  std::vector<std::string> notes;    // where the rule is not the textbook's
  std::string detail_key;            // "schedule", "paging", "safety", "text", "copy", "directory"
  nlohmann::json detail;
  std::optional<std::string> stopped;  // the bad input the run ended on
};

// The terminal text, ending in a line feed.
std::string explained_text(const Explained& explained, const ChartStyle& style);

// {"program", "steps": [{"text"}], "notes", detail_key: detail}, and
// "stopped" when the run ended on bad input.
nlohmann::json explained_json(const Explained& explained);

// The chart, the frame table or the tables as one picture.
std::string explained_svg(const Explained& explained);

}  // namespace study
