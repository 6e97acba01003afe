// sched_engines.h: the scheduling engines behind schedule(), one per family
// of rules.
#pragma once

#include <vector>

#include "study/policies/schedule.h"

namespace study {

// fcfs, sjf, srtf, priority and priority-preemptive: the ready job with the
// smallest key runs; ties go to the earlier arrival, then the earlier line.
Schedule best_first(SchedPolicy policy, const std::vector<Job>& jobs, const SchedOptions& options);
// priority and priority-preemptive with aging.
Schedule aged_priority(SchedPolicy policy, const std::vector<Job>& jobs,
                       const SchedOptions& options);
Schedule round_robin(const std::vector<Job>& jobs, const SchedOptions& options);
Schedule feedback_queues(const std::vector<Job>& jobs, const SchedOptions& options);
// Highest response ratio next, not preemptive: (waiting + burst) / burst.
Schedule highest_ratio(const std::vector<Job>& jobs, const SchedOptions& options);
// fcfs, sjf, srtf, the priority policies and rr on several CPUs.
Schedule several_cpus(SchedPolicy policy, const std::vector<Job>& jobs,
                      const SchedOptions& options);
// lottery and stride: a quantum at a time, to the job the tickets choose.
Schedule proportional_share(SchedPolicy policy, const std::vector<Job>& jobs,
                            const SchedOptions& options);

}  // namespace study
