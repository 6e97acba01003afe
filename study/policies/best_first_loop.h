// best_first_loop.h: the loop of every policy that runs the best ready job.
// `Ready` keeps the waiting jobs: enter(job, now), empty(), best(now),
// take(job, now), better(job, than_running, now), and next_change(running,
// now), the first moment a waiting job may become better than the running
// one other than by an arrival. A preemptive policy gives up the CPU only to
// a strictly better job.
#pragma once

#include <algorithm>

#include "study/policies/cpu_record.h"

namespace study {

template <typename Ready>
Schedule best_first_loop(SchedPolicy policy, CpuRecord& cpu, Ready& ready, bool preemptive) {
  Arrivals& arrivals = cpu.arrivals();
  auto enter = [&](int j) { ready.enter(j, cpu.ready_at(j)); };
  long long now = 0;
  int current = -1;
  while (!cpu.all_finished()) {
    arrivals.admit(now, enter);
    if (current < 0) {
      if (ready.empty()) {
        now = arrivals.next_time();
        continue;
      }
      if (cpu.owes_switch(ready.best(now), now)) {
        now = cpu.pay_switch(now);
        continue;
      }
      current = ready.best(now);
      ready.take(current, now);
    }
    const long long end = now + cpu.remaining(current);
    const long long stop =
        preemptive ? std::min({end, arrivals.next_time(), ready.next_change(current, now)}) : end;
    cpu.run(current, now, stop);
    now = stop;
    if (stop == end) {
      current = -1;
      continue;
    }
    arrivals.admit(now, enter);
    if (ready.better(ready.best(now), current, now)) {
      ready.enter(current, now);
      current = -1;
    }
  }
  return cpu.result(policy);
}

}  // namespace study
