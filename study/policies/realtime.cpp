// realtime.cpp: the periodic tasks' schedule, event by event: a release, a
// job's end, a deadline or the end of the hyperperiod. At most one job of a
// task is active at a time, as a deadline is at most the period.
#include "study/policies/realtime.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <tuple>

#include "study/policies/named.h"

namespace study {
namespace {

constexpr Named<RtPolicy> names[] = {{RtPolicy::rm, "rm"}, {RtPolicy::edf, "edf"}};

// One slot per task, overwritten at each release; the other fields mean something only while
// active is set.
struct ActiveJob {
  bool active = false;
  long long release = 0;
  // Absolute time, unlike the task's own deadline, which is relative to the release.
  long long deadline = 0;
  long long remaining = 0;
};

class PeriodicRun {
 public:
  PeriodicRun(RtPolicy policy, const std::vector<PeriodicTask>& tasks)
      : policy_(policy), tasks_(tasks), jobs_(tasks.size()) {
    out_.policy = policy;
    out_.hyperperiod = hyperperiod_of(tasks, LLONG_MAX);
    out_.jobs.assign(tasks.size(), 0);
  }

  // Good for one call, as the result is moved out at the end. A hyperperiod of 0 (the periods'
  // multiple did not fit) ends the loop at once with an empty timeline.
  RtSchedule run() {
    long long now = 0;
    int running = -1;
    while (true) {
      // Comes before the break so that misses at the hyperperiod itself are recorded, and before
      // release(), which would overwrite a late job whose deadline is also its task's next
      // release.
      give_up_missed(now);
      if (now == out_.hyperperiod) break;
      release(now);
      running = chosen(running);
      const long long next = next_event(now, running);
      if (running < 0) append(std::nullopt, now, next);
      if (running >= 0) {
        append(tasks_[running].name, now, next);
        jobs_[running].remaining -= next - now;
        out_.busy += next - now;
        // Cleared before the next round's deadline check, so a job that ends exactly at its
        // deadline is not a miss.
        if (jobs_[running].remaining == 0) jobs_[running].active = false, running = -1;
      }
      now = next;
    }
    return std::move(out_);
  }

 private:
  void release(long long now) {
    for (size_t t = 0; t < tasks_.size(); ++t)
      if (now % tasks_[t].period == 0) {
        jobs_[t] = {true, now, now + tasks_[t].deadline, tasks_[t].burst};
        ++out_.jobs[t];
      }
  }
  // Testing for equality is enough because next_event() never steps past an active job's deadline.
  // Going by time, then by task, also leaves the misses in the order the header promises.
  void give_up_missed(long long now) {
    for (size_t t = 0; t < tasks_.size(); ++t)
      if (jobs_[t].active && jobs_[t].deadline == now) {
        out_.missed.push_back({int(t), jobs_[t].release, jobs_[t].deadline});
        jobs_[t].active = false;
      }
  }
  long long key(size_t t) const {
    return policy_ == RtPolicy::rm ? tasks_[t].period : jobs_[t].deadline;
  }
  // The best active job. rm's priorities are fixed and all different (the
  // period, then the line); under edf the running job keeps the CPU against
  // an equal deadline, and among the others the earlier line wins.
  int chosen(int running) const {
    int best = -1;
    for (size_t t = 0; t < tasks_.size(); ++t)
      if (jobs_[t].active && (best < 0 || key(t) < key(best))) best = int(t);
    // An active running job means best is set too, so key(best) is a valid lookup.
    const bool keeps = policy_ == RtPolicy::edf && running >= 0 && jobs_[running].active &&
                       key(running) == key(best);
    return keeps ? running : best;
  }
  long long next_event(long long now, int running) const {
    long long next = out_.hyperperiod;
    for (size_t t = 0; t < tasks_.size(); ++t) {
      // The first release strictly after now: with period 5, 7 gives 10 and 10 gives 15.
      next = std::min(next, (now / tasks_[t].period + 1) * tasks_[t].period);
      if (jobs_[t].active) next = std::min(next, jobs_[t].deadline);
    }
    if (running >= 0) next = std::min(next, now + jobs_[running].remaining);
    return next;
  }
  void append(const std::optional<std::string>& name, long long start, long long end) {
    Timeline& line = out_.timeline;
    // Events that change nothing extend the last entry, so an idle spell or a job cut by others'
    // releases stays in one piece.
    if (!line.empty() && line.back().end == start && line.back().process == name) {
      line.back().end = end;
      return;
    }
    // Only a task directly following another counts; going to or from idle does not.
    if (name && !line.empty() && line.back().process) ++out_.context_switches;
    line.push_back({name, start, end});
  }

  RtPolicy policy_;
  const std::vector<PeriodicTask>& tasks_;
  std::vector<ActiveJob> jobs_;
  RtSchedule out_;
};

}  // namespace

std::string_view policy_name(RtPolicy policy) {
  return name_in(names, policy);
}

std::optional<RtPolicy> rt_policy_named(std::string_view name) {
  return policy_in(names, name);
}

BoundTest bound_test(RtPolicy policy, const std::vector<PeriodicTask>& tasks) {
  BoundTest test;
  for (const PeriodicTask& task : tasks)
    test.utilisation += double(task.burst) / double(task.period);
  const double n = double(tasks.size());
  // For two tasks under rm this is 2 * (1.414 - 1), about 0.828.
  test.limit = policy == RtPolicy::rm ? n * (std::pow(2.0, 1.0 / n) - 1) : 1.0;
  return test;
}

long long hyperperiod_of(const std::vector<PeriodicTask>& tasks, long long most) {
  long long lcm = 1;
  for (const PeriodicTask& task : tasks) {
    const long long step = task.period / std::gcd(lcm, task.period);
    // Dividing tests lcm * step > most without overflowing. Periods 4 and 6 give step 3 and 12;
    // with most 10, 4 > 10 / 3 returns 0.
    if (lcm > most / step) return 0;
    lcm *= step;
  }
  return lcm;
}

RtSchedule schedule_periodic(RtPolicy policy, const std::vector<PeriodicTask>& tasks) {
  return PeriodicRun(policy, tasks).run();
}

}  // namespace study
