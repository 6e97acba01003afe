// explain_paging.cpp: agedpg, stalepg, farsight, rarepg and rarepg2 explained.
#include "json.h"
#include "paging_engines.h"
#include "programs.h"

namespace study {

namespace {

std::vector<int> references(ScanRecord& record, int count) {
  std::vector<int> pages;
  for (int i = 0; i < count; i++) pages.push_back(need_number(record));
  return pages;
}

PagingExplanation simulated(const std::string& program, ScanRecord& record) {
  int count = need_number(record);
  if (program == "agedpg") return run_agedpg(references(record, count));
  if (program == "stalepg") return run_stalepg(references(record, count));
  if (program == "farsight") {
    int frames = need_number(record);
    return run_farsight(references(record, count), frames);
  }
  std::vector<int> pages = references(record, count);
  return run_rarepg(pages, need_number(record));
}

std::string step_text(const PagingStep& step, std::size_t index) {
  std::string text =
      "reference " + std::to_string(index + 1) + ", page " + std::to_string(step.reference) + ": ";
  if (!step.fault) return text + "hit, it is in memory";
  if (!step.victim) return text + "fault, " + step.why;
  return text + "fault, page " + std::to_string(*step.victim) + " replaced: " + step.why;
}

}  // namespace

Explained explain_paging(const RunFacts& facts, ScanRecord& record) {
  PagingExplanation simulation = simulated(facts.program, record);
  const PagingRun& run = simulation.run;
  Explained e;
  e.program = facts.program;
  e.paging = run;
  for (std::size_t i = 0; i < run.steps.size(); i++) e.steps.push_back(step_text(run.steps[i], i));
  e.figures.push_back(std::to_string(run.faults) + " faults in " +
                      std::to_string(run.steps.size()) +
                      " references, one at every reference "
                      "whose page was in no frame");
  e.notes = simulation.notes;
  e.detail_key = "paging";
  e.detail = paging_json(run);
  return e;
}

}  // namespace study
