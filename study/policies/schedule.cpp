// schedule.cpp: the policies' names, the engine each one runs on, and the
// figures averaged over the jobs.
#include "study/policies/schedule.h"

#include <algorithm>

#include "study/policies/named.h"
#include "study/policies/sched_engines.h"

namespace study {
namespace {

// Sends a workload to the engine that fits its policy and options, and derives averages and rates
// from the Schedule that engine returns. The dispatcher looks at the options before the policy, so
// one policy can reach different engines. The averages and rates are computed from the Schedule on
// each call and stored nowhere, and they give 0 for an empty result instead of dividing by zero.
constexpr Named<SchedPolicy> names[] = {{SchedPolicy::fcfs, "fcfs"},
                                        {SchedPolicy::sjf, "sjf"},
                                        {SchedPolicy::srtf, "srtf"},
                                        {SchedPolicy::priority, "priority"},
                                        {SchedPolicy::priority_preemptive, "priority-preemptive"},
                                        {SchedPolicy::rr, "rr"},
                                        {SchedPolicy::mlfq, "mlfq"},
                                        {SchedPolicy::hrrn, "hrrn"},
                                        {SchedPolicy::lottery, "lottery"},
                                        {SchedPolicy::stride, "stride"}};

// The field is a pointer to a JobFigures member, so one loop serves waiting, turnaround and
// response.
template <typename Field>
double average(const Schedule& s, Field field) {
  if (s.jobs.empty()) return 0;
  long long sum = 0;
  for (const JobFigures& job : s.jobs) sum += job.*field;
  // Converting before the division keeps the fraction: waits of 3 and 4 average 3.5.
  return double(sum) / double(s.jobs.size());
}

}  // namespace

std::string_view policy_name(SchedPolicy policy) {
  return name_in(names, policy);
}

double Schedule::average_waiting() const {
  return average(*this, &JobFigures::waiting);
}
double Schedule::average_turnaround() const {
  return average(*this, &JobFigures::turnaround);
}
double Schedule::average_response() const {
  return average(*this, &JobFigures::response);
}
double Schedule::utilisation() const {
  // The per-CPU list is empty on a single CPU, hence the floor of 1. Two CPUs busy for 12 units in
  // all, with the last finish at 8, give 12 / 16 = 0.75.
  const double cpu_time = double(last_finish) * double(std::max<size_t>(1, cpus.size()));
  return last_finish > 0 ? double(busy) / cpu_time : 0;
}
double Schedule::io_utilisation() const {
  return last_finish > 0 ? double(io_busy) / double(last_finish) : 0;
}
double Schedule::throughput() const {
  return last_finish > 0 ? double(jobs.size()) / double(last_finish) : 0;
}

Schedule schedule(SchedPolicy policy, const std::vector<Job>& jobs, const SchedOptions& options) {
  const bool by_priority =
      policy == SchedPolicy::priority || policy == SchedPolicy::priority_preemptive;
  // This test must stay first: with 2 CPUs even an aged priority policy goes to several_cpus.
  if (options.cpus > 1) return several_cpus(policy, jobs, options);
  if (by_priority && options.aging > 0) return aged_priority(policy, jobs, options);
  if (policy == SchedPolicy::rr) return round_robin(jobs, options);
  if (policy == SchedPolicy::mlfq) return feedback_queues(jobs, options);
  if (policy == SchedPolicy::hrrn) return highest_ratio(jobs, options);
  if (policy == SchedPolicy::lottery || policy == SchedPolicy::stride)
    return proportional_share(policy, jobs, options);
  // Left here are fcfs, sjf, srtf and the two priority policies without aging.
  return best_first(policy, jobs, options);
}

}  // namespace study
