// text.cpp: the terminal forms, built on the study layer's charts.
#include "practice/text.h"

#include "study/render/frame_table.h"
#include "study/render/gantt.h"

namespace practice {

// The index is printed as given, so the first problem is passed as 1, not 0.
std::string problem_text(const Problem& problem, int index, int count) {
  std::string text = "Problem " + std::to_string(index) + " of " + std::to_string(count) + " (" +
                     problem.topic + ")\n";
  for (const auto& line : problem.given) text += line + "\n";
  return text;
}

std::string key_text(const Problem& problem) {
  std::string text = "Answers:\n";
  for (const Cell& cell : problem.cells)
    text += "  " + cell.row + ", " + cell.column + ": " + cell.value + "\n";
  return text;
}

std::string explanation_text(const Problem& problem, const study::ChartStyle& style) {
  std::string text = "Explanation:\n";
  // Both charts are optional: a problem with neither shows only its steps, and one with both would
  // show the Gantt chart first. The chart's text is added unchanged, with no line break put after
  // it here.
  if (problem.timeline) text += study::gantt_chart(*problem.timeline, style);
  if (problem.paging) text += study::frame_table(*problem.paging, style);
  for (const auto& step : problem.explanation) text += "  " + step + "\n";
  return text;
}

}  // namespace practice
