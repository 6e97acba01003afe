// turnque.h: the engine of turnque, round robin with arrival times and a
// typed quantum, following the program's own turn rules:
// - the jobs are sorted by arrival time, exchanging entry i with every later
//   one that arrives earlier (equal arrivals may change order);
// - the earliest job stands in the ready list from time 0, whatever its
//   arrival; before each turn every job that has arrived by then is admitted
//   at the end of the list;
// - the turn position moves on by one after each turn; a position whose job
//   is done moves on once more; past the end of the list (position q) it
//   wraps to (position - 1) mod q; with only the first job in the list the
//   turn is that job's;
// - when those rules are stuck (the wrap would divide by 0, or n + 2 turns in
//   a row ran no job) the turn goes to the first admitted job with time left
//   from the position on, wrapping to 0; with none, the processor idles until
//   the next job arrives and that job gets the turn;
// - a turn runs min(quantum, time left); a job's end time is the clock after
//   its latest turn (0 if it never ran), turnaround = end - arrival, waiting =
//   end - burst - arrival.
#pragma once

#include <vector>

#include "study/engines/sched/scheduler_run.h"

namespace study {

SchedulerRun run_turnque(const std::vector<TypedJob>& jobs, int quantum);

}  // namespace study
