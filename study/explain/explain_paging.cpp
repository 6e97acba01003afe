// explain_paging.cpp: agedpg, stalepg, farsight, rarepg and rarepg2 explained.
#include "study/engines/paging/paging_engines.h"
#include "study/explain/programs.h"
#include "study/render/json.h"

namespace study {

namespace {

std::vector<int> references(ScanRecord& record, int count) {
  std::vector<int> pages;
  for (int i = 0; i < count && !record.ran_short(); i++) pages.push_back(record.need_number());
  return pages;
}

// The run of the program's engine; nothing when the record runs short.
PagingExplanation simulated(const std::string& program, ScanRecord& record) {
  int count = record.need_number();
  int frames = program == "farsight" ? record.need_number() : 0;
  std::vector<int> pages = references(record, count);
  if (program == "rarepg" || program == "rarepg2") frames = record.need_number();
  if (record.ran_short()) return {};
  if (program == "agedpg") return run_agedpg(pages);
  if (program == "stalepg") return run_stalepg(pages);
  if (program == "farsight") return run_farsight(pages, frames);
  return run_rarepg(pages, frames);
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
