// realtime.h: periodic tasks under rate-monotonic and earliest-deadline-first
// scheduling over one hyperperiod (the least common multiple of the periods).
// Every task releases a job at 0 and at each period after; a job must finish
// by its release + the task's deadline. Both policies preempt only for a
// strictly better job: rm by the shorter period (a fixed priority), edf by
// the earlier absolute deadline; ties go to the earlier line. A job still
// unfinished at its deadline has missed it and is given up then.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/timeline.h"

namespace study {

struct PeriodicTask {
  std::string name;
  long long period = 1;
  long long burst = 1;
  long long deadline = 1;  // relative to each release; at most the period
};

enum class RtPolicy { rm, edf };
inline constexpr RtPolicy all_rt_policies[] = {RtPolicy::rm, RtPolicy::edf};

std::string_view policy_name(RtPolicy policy);
std::optional<RtPolicy> rt_policy_named(std::string_view name);

struct MissedDeadline {
  int task;
  long long release;
  long long deadline;
};

// The utilisation bound test: the tasks are surely schedulable when the
// utilisation (the sum of burst / period) is at most the limit,
// n(2^(1/n) - 1) for rm and 1 for edf. Past rm's limit the test cannot tell.
struct BoundTest {
  double utilisation = 0;
  double limit = 0;
};
BoundTest bound_test(RtPolicy policy, const std::vector<PeriodicTask>& tasks);

struct RtSchedule {
  RtPolicy policy = RtPolicy::rm;
  Timeline timeline;
  std::vector<MissedDeadline> missed;  // by deadline, then line
  std::vector<long long> jobs;         // each task's jobs released
  long long hyperperiod = 0;
  long long busy = 0;
  long long context_switches = 0;
};

// The least common multiple of the periods, or 0 past `most`.
long long hyperperiod_of(const std::vector<PeriodicTask>& tasks, long long most);

RtSchedule schedule_periodic(RtPolicy policy, const std::vector<PeriodicTask>& tasks);

}  // namespace study
