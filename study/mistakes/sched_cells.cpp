// sched_cells.cpp: averages as the key gives them, to two places.
#include "study/mistakes/sched_cells.h"

#include <numeric>

#include "study/mistakes/answers.h"

namespace practice {
namespace {

// Turns waiting and turnaround times into the text of cells, workings and explanation. values_of
// fixes the layout: the waits in order, then the average wait, then the average turnaround.
// add_sched_cells reads the averages back by those positions, and wrong rules pass through
// values_of too, so their values fall on the same cells. The lists must not be empty, as the
// averages divide by their size.
double average(const std::vector<long long>& values, bool whole_division) {
  // The 0LL makes the sum a long long; a plain 0 would add up in int.
  const long long sum = std::accumulate(values.begin(), values.end(), 0LL);
  const auto count = static_cast<long long>(values.size());
  // A sum of 7 over 2 jobs gives 3 by whole-number division and 3.5 otherwise.
  return whole_division ? double(sum / count) : double(sum) / double(count);
}

std::string sum_text(const std::vector<long long>& values) {
  std::string text;
  for (long long value : values) add_to_list(text, " + ", std::to_string(value));
  return "(" + text + ") / " + std::to_string(values.size());
}

}  // namespace

Figures figures_of(const std::vector<study::ProcessFigures>& processes) {
  Figures figures;
  for (const auto& process : processes) {
    figures.waiting.push_back(process.waiting);
    figures.turnaround.push_back(process.turnaround);
  }
  return figures;
}

std::vector<std::string> values_of(const Figures& figures) {
  std::vector<std::string> values;
  for (long long waiting : figures.waiting) values.push_back(std::to_string(waiting));
  values.push_back(decimal_text(average(figures.waiting, figures.whole_division)));
  values.push_back(decimal_text(average(figures.turnaround, figures.whole_division)));
  return values;
}

void add_sched_cells(Problem& problem, const std::vector<std::string>& names, const Figures& right,
                     const std::vector<std::string>& steps) {
  // The names, steps and both columns of figures have to be equally long and in one order, because
  // they are read by the same index and the averages are found right after the last name.
  const auto values = values_of(right);
  for (size_t i = 0; i < names.size(); i++) {
    problem.cells.push_back({names[i], "waiting time", AnswerKind::whole, values[i], steps[i]});
    problem.explanation.push_back(steps[i]);
  }
  const std::string waits =
      "average waiting time = " + sum_text(right.waiting) + " = " + values[names.size()];
  const std::string turns =
      "average turnaround time (finish - arrival) = " + sum_text(right.turnaround) + " = " +
      values[names.size() + 1];
  // Turnarounds go into the workings, not the cells, so the number of cells still matches what
  // values_of returns.
  for (size_t i = 0; i < names.size(); i++)
    problem.workings.push_back(
        {names[i], "turnaround time", AnswerKind::whole, std::to_string(right.turnaround[i]),
         names[i] + "'s turnaround is " + std::to_string(right.turnaround[i])});
  problem.cells.push_back(
      {"average", "waiting time", AnswerKind::decimal, values[names.size()], waits});
  problem.cells.push_back(
      {"average", "turnaround time", AnswerKind::decimal, values[names.size() + 1], turns});
  problem.explanation.push_back(waits);
  problem.explanation.push_back(turns);
}

// Segments are listed in timeline order; a name with no segment gives an empty text.
std::string runs_of(const study::Timeline& timeline, const std::string& name) {
  std::string text;
  for (const auto& segment : timeline)
    if (segment.process == name)
      add_to_list(text, ", ", std::to_string(segment.start) + "-" + std::to_string(segment.end));
  return text;
}

}  // namespace practice
