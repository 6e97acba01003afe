// explain_schedulers.cpp: inorder, burstord, slicer and turnque explained.
#include "fcfs_sjf.h"
#include "json.h"
#include "programs.h"
#include "slicer.h"
#include "turnque.h"

namespace study {

namespace {

std::vector<TypedJob> named_jobs(ScanRecord& record, int count, bool with_arrival) {
  std::vector<TypedJob> jobs;
  for (int i = 0; i < count; i++) {
    TypedJob job;
    job.name = need_word(record);
    if (with_arrival) job.arrival = need_number(record);
    job.burst = need_number(record);
    jobs.push_back(job);
  }
  return jobs;
}

SchedulerRun scheduled(const std::string& program, ScanRecord& record) {
  int count = need_number(record);
  if (program == "inorder") return run_inorder(named_jobs(record, count, false));
  if (program == "slicer") return run_slicer(named_jobs(record, count, false));
  if (program == "turnque") {
    std::vector<TypedJob> jobs = named_jobs(record, count, true);
    return run_turnque(jobs, need_number(record));
  }
  std::vector<int> bursts;
  for (int i = 0; i < count; i++) bursts.push_back(need_number(record));
  return run_burstord(bursts);
}

std::string step_text(const SchedulerEvent& event) {
  std::string text = "at " + std::to_string(event.time) + ": " + event.text;
  std::string ready;
  for (const std::string& entry : event.ready) ready += (ready.empty() ? "" : ", ") + entry;
  return text + "\nready: " + (ready.empty() ? "nobody" : ready);
}

}  // namespace

Explained explain_scheduler(const RunFacts& facts, ScanRecord& record) {
  SchedulerRun run = scheduled(facts.program, record);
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
