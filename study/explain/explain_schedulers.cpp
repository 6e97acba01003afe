// explain_schedulers.cpp: inorder, burstord, slicer and turnque explained.
#include "study/engines/sched/fcfs_sjf.h"
#include "study/engines/sched/slicer.h"
#include "study/engines/sched/turnque.h"
#include "study/explain/programs.h"
#include "study/render/json.h"

namespace study {

namespace {

// The run of the program's engine on the jobs as typed.
SchedulerRun scheduled(const std::string& program, const Answers& answers) {
  // Here the bursts are one plain list of numbers with no "jobs" group, so this program has to
  // leave before the loop that reads names.
  if (program == "burstord") return run_burstord(answers.numbers("burst"));
  std::vector<TypedJob> jobs;
  for (const Answers& job : answers.each("jobs")) {
    TypedJob typed;
    typed.name = job.word("name");
    // Arrival is looked up for this program alone; for the others the field keeps the value a new
    // TypedJob has.
    if (program == "turnque") typed.arrival = job.number("arrival");
    typed.burst = job.number("burst");
    jobs.push_back(typed);
  }
  if (program == "inorder") return run_inorder(jobs);
  if (program == "slicer") return run_slicer(jobs);
  // The fallback for the remaining name, and the one place where "quantum" is read.
  return run_turnque(jobs, answers.number("quantum"));
}

// The result is two lines in one string, and section() in explained.cpp indents the second. A
// ready list of A and B ends in "ready: A, B"; an empty one ends in "ready: nobody".
std::string step_text(const SchedulerEvent& event) {
  std::string text = "at " + std::to_string(event.time) + ": " + event.text;
  std::string ready;
  for (const std::string& entry : event.ready) ready += (ready.empty() ? "" : ", ") + entry;
  return text + "\nready: " + (ready.empty() ? "nobody" : ready);
}

}  // namespace

Explained explain_scheduler(const RunFacts& facts, const ScanRecord&, const Answers& answers) {
  SchedulerRun run = scheduled(facts.program, answers);
  Explained e;
  e.program = facts.program;
  e.timeline = run.timeline;
  for (const SchedulerEvent& event : run.events) e.steps.push_back(step_text(event));
  e.figures = run.figures;
  e.notes = run.notes;
  e.detail_key = "schedule";
  e.detail = schedule_json(run.timeline, run.processes);
  return e;
}

}  // namespace study
