// sched_round_robin.cpp: round robin with a fixed quantum. A job arriving at
// the moment a slice ends enters the queue before the job whose slice ended,
// unless the options put the preempted job first.
#include <algorithm>
#include <deque>

#include "study/policies/cpu_record.h"
#include "study/policies/sched_engines.h"

namespace study {

Schedule round_robin(const std::vector<Job>& jobs, const SchedOptions& options) {
  CpuRecord cpu(jobs, options);
  Arrivals& arrivals = cpu.arrivals();
  std::deque<int> queue;
  auto enter = [&](int j) { queue.push_back(j); };
  long long now = 0;
  while (!cpu.all_finished()) {
    arrivals.admit(now, enter);
    if (queue.empty()) {
      now = arrivals.next_time();
      continue;
    }
    if (cpu.owes_switch(queue.front(), now)) {
      now = cpu.pay_switch(now);
      continue;
    }
    const int job = queue.front();
    queue.pop_front();
    const long long end = now + std::min(options.quantum, cpu.remaining(job));
    cpu.run(job, now, end);
    now = end;
    if (cpu.burst_ended(job)) continue;
    arrivals.admit(now, enter, !options.preempted_first);
    queue.push_back(job);
  }
  return cpu.result(SchedPolicy::rr);
}

}  // namespace study
