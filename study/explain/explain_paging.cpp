// explain_paging.cpp: agedpg, stalepg, farsight, rarepg and rarepg2 explained.
#include "study/engines/paging/paging_engines.h"
#include "study/explain/programs.h"
#include "study/render/json.h"

namespace study {

namespace {

// The run of the program's engine on the reference string as typed.
PagingExplanation simulated(const std::string& program, const Answers& answers) {
  // The frame count is asked for on just two of the four paths: run_agedpg and run_stalepg take
  // the page list alone, so "frames" is not looked up for them.
  std::vector<int> pages = answers.numbers("page");
  if (program == "agedpg") return run_agedpg(pages);
  if (program == "stalepg") return run_stalepg(pages);
  if (program == "farsight") return run_farsight(pages, answers.number("frames"));
  // A name that matched none of the tests above ends here, so programs that differ only in name
  // can share this engine.
  return run_rarepg(pages, answers.number("frames"));
}

// The index counts from 0 and is shown from 1: index 0 with page 7 on a hit gives "reference 1,
// page 7: hit, it is in memory".
std::string step_text(const PagingStep& step, std::size_t index) {
  std::string text =
      "reference " + std::to_string(index + 1) + ", page " + std::to_string(step.reference) + ": ";
  if (!step.fault) return text + "hit, it is in memory";
  // This test must come before the last return, which dereferences the victim; a fault that
  // replaced no page has none.
  if (!step.victim) return text + "fault, " + step.why;
  return text + "fault, page " + std::to_string(*step.victim) + " replaced: " + step.why;
}

}  // namespace

Explained explain_paging(const RunFacts& facts, const ScanRecord&, const Answers& answers) {
  PagingExplanation simulation = simulated(facts.program, answers);
  // This refers into simulation, which therefore has to live until the copy into e.paging and the
  // last use of run below.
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
