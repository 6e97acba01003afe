// scheduler_run.h: what a scheduler engine records of a run: the schedule,
// each process's figures as the program prints them, the decisions in time
// order with the ready list after each, how each figure comes about, and the
// places where the program's rule is not the common textbook one.
#pragma once

#include <string>
#include <vector>

#include "study/timeline.h"

namespace study {

// A process as typed into one of the programs (a textbook policy's job is a
// Job, of schedule.h): burst times are 16-bit values, arrival 0 where the
// program has no arrival times.
struct TypedJob {
  std::string name;
  int arrival = 0;
  int burst = 0;
};

struct SchedulerEvent {
  long long time = 0;
  std::string text;                // who runs and why, in the program's terms
  std::vector<std::string> ready;  // the ready list after the decision
};

struct SchedulerRun {
  Timeline timeline;
  std::vector<ProcessFigures> processes;  // in the order of the program's table
  std::vector<SchedulerEvent> events;
  std::vector<std::string> figures;  // "P2 waits 6 = ..." one per process, then the totals
  std::vector<std::string> notes;
};

}  // namespace study
