// paging_cells.cpp: a frame's page or "-" for an empty frame, in frame order.
#include "study/mistakes/paging_cells.h"

#include <algorithm>

#include "study/mistakes/answers.h"

namespace practice {
namespace {

// Turns a paging run into the cells, explanation and wrong-rule values of a problem. values_of
// sets the order that the rest relies on: a frames text for each step, then the faults, then the
// ratio. add_paging_cells appends its cells in that order and the wrong rules carry their values
// in it, so values are matched to cells by position and a change to one must be made in the other.
// The remaining functions draw reference strings, write them out and run a policy on them.
std::string frames_text(const std::vector<std::optional<int>>& frames) {
  std::string text;
  for (const auto& page : frames) add_to_list(text, " ", page ? std::to_string(*page) : "-");
  return text;
}

std::string step_text(const study::PagingStep& step, size_t at) {
  std::string text =
      "reference " + std::to_string(at + 1) + ", page " + std::to_string(step.reference) + ": ";
  if (!step.fault) return text + "a hit, nothing changes";
  // The victim is tested before it is dereferenced below; a fault without one filled an empty
  // frame.
  if (!step.victim) return text + "a fault, loaded into an empty frame";
  return text + "a fault, replaces page " + std::to_string(*step.victim) + " (" + step.why + ")";
}

}  // namespace

std::vector<std::string> values_of(const study::PagingRun& run, long long faults) {
  std::vector<std::string> values;
  for (const auto& step : run.steps) values.push_back(frames_text(step.frames));
  values.push_back(std::to_string(faults));
  // The run needs at least one step, or this divides by zero. With 9 faults in 12 steps the text
  // is "0.75".
  values.push_back(decimal_text(double(faults) / double(run.steps.size())));
  return values;
}

void add_paging_cells(Problem& problem, const study::PagingRun& right, AnswerKind frames_kind) {
  const auto values = values_of(right, right.faults);
  const size_t count = right.steps.size();
  for (size_t at = 0; at < count; at++) {
    const std::string step = step_text(right.steps[at], at) + "; frames " + values[at];
    problem.cells.push_back({"reference " + std::to_string(at + 1) + " (page " +
                                 std::to_string(right.steps[at].reference) + ")",
                             "frames", frames_kind, values[at], step});
    problem.explanation.push_back(step);
  }
  const std::string faults =
      std::to_string(right.faults) + " faults in " + std::to_string(count) + " references";
  // values[count] holds the faults and values[count + 1] the ratio, right after the count frames
  // texts.
  const std::string ratio = "fault ratio = " + faults + " = " + values[count + 1];
  problem.cells.push_back({"total", "faults", AnswerKind::whole, values[count], faults});
  problem.cells.push_back({"total", "fault ratio", AnswerKind::decimal, values[count + 1], ratio});
  problem.explanation.push_back(ratio);
  problem.paging = right;
}

study::References references_of(const std::vector<int>& pages) {
  study::References refs;
  for (int page : pages) {
    const auto known = std::find(refs.pages.begin(), refs.pages.end(), page);
    // A page not met before has known at the end, so its id is the size of refs.pages before the
    // page is added; the id must be stored first. The pages 7 1 7 give ids 0 1 0 and pages 7 1.
    refs.ids.push_back(static_cast<std::uint32_t>(known - refs.pages.begin()));
    if (known == refs.pages.end()) refs.pages.push_back(page);
  }
  return refs;
}

study::PagingRun policy_run(study::PagingPolicy policy, const std::vector<int>& pages, int frames) {
  return study::paging_steps(policy, references_of(pages), frames, {});
}

WrongRule first_loads_not_counted(const study::PagingRun& right) {
  long long loads = 0;
  // Adds 1 for each fault that replaced nothing. With three frames and the pages 1 2 3 4 there are
  // four faults and three such loads, so the rule counts 1 and its ratio is 0.25, while the frames
  // texts stay those of the right run.
  for (const auto& step : right.steps) loads += step.fault && !step.victim;
  return {"the first loads into empty frames not counted as faults",
          values_of(right, right.faults - loads)};
}

WrongRule as_run(const std::string& mistake, const study::PagingRun& run) {
  return {mistake, values_of(run, run.faults)};
}

std::vector<int> draw_references(Random& random, int length, int low, int high) {
  std::vector<int> set;
  // The min keeps the loop finite: from 1 to 3 there are only three distinct pages, and a set of
  // five would never fill. With high below low the set stays empty, leaving pick nothing to choose
  // from.
  while (static_cast<int>(set.size()) < std::min(5, high - low + 1)) {
    const int page = random.between(low, high);
    if (std::find(set.begin(), set.end(), page) == set.end()) set.push_back(page);
  }
  std::vector<int> pages;
  for (int i = 0; i < length; i++) {
    // The draw over the whole range can also land on a page of the set.
    const int page = random.chance(85) ? random.pick(set) : random.between(low, high);
    pages.push_back(page);
  }
  return pages;
}

std::string pages_text(const std::vector<int>& pages) {
  std::string text;
  for (int page : pages) add_to_list(text, " ", std::to_string(page));
  return text;
}

}  // namespace practice
