// explain_schedulers.cpp: inorder, burstord, slicer and turnque explained.
#include "study/engines/sched/fcfs_sjf.h"
#include "study/engines/sched/slicer.h"
#include "study/engines/sched/turnque.h"
#include "study/explain/programs.h"
#include "study/render/json.h"

namespace study {

namespace {

std::vector<TypedJob> named_jobs(ScanRecord& record, int count, bool with_arrival) {
  std::vector<TypedJob> jobs;
  for (int i = 0; i < count && !record.ran_short(); i++) {
    TypedJob job;
    job.name = record.need_word();
    if (with_arrival) job.arrival = record.need_number();
    job.burst = record.need_number();
    jobs.push_back(job);
  }
  return jobs;
}

// The run of the program's engine; nothing when the record runs short.
SchedulerRun scheduled(const std::string& program, ScanRecord& record) {
  int count = record.need_number();
  if (program == "burstord") {
    std::vector<int> bursts;
    for (int i = 0; i < count && !record.ran_short(); i++) bursts.push_back(record.need_number());
    return record.ran_short() ? SchedulerRun{} : run_burstord(bursts);
  }
  std::vector<TypedJob> jobs = named_jobs(record, count, program == "turnque");
  int quantum = program == "turnque" ? record.need_number() : 0;
  if (record.ran_short()) return {};
  if (program == "inorder") return run_inorder(jobs);
  if (program == "slicer") return run_slicer(jobs);
  return run_turnque(jobs, quantum);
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
