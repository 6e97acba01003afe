// fcfs_sjf.h: the engines of inorder and burstord, every process present at
// time 0 and each run to completion.
#pragma once

#include <vector>

#include "study/engines/sched/scheduler_run.h"

namespace study {

// inorder: the processes run in the order typed; each waits for the bursts of
// all those typed before it.
SchedulerRun run_inorder(const std::vector<TypedJob>& jobs);

// burstord: the bursts (typed without names; the engine calls them J1, J2 ...
// in the order typed) sorted by exchanging entry i with every later smaller
// one, then run in that order; a job waits until it starts.
SchedulerRun run_burstord(const std::vector<int>& bursts);

}  // namespace study
