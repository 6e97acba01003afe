// slicer.h: the engine of slicer, round robin with a quantum of 4 for
// processes all present at time 0, laid out as a list of slices.
#pragma once

#include <vector>

#include "study/engines/sched/scheduler_run.h"

namespace study {

constexpr int slicer_quantum = 4;

// Each process typed gets a first slice; a slice cut short by the quantum
// appends the rest of its process to the list. The slices run in list order;
// a process's waiting time is the start of its last slice less the quanta it
// ran before it (the start of its only slice when it has one).
SchedulerRun run_slicer(const std::vector<TypedJob>& jobs);

}  // namespace study
