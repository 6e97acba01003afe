// sched_multi.cpp: several CPUs sharing one ready queue, a unit of time at a
// time, under fcfs, sjf, srtf, priority, priority-preemptive and rr. At each
// moment the ready jobs, best first (rr: in queue order), go to the idle CPUs,
// the lowest-numbered first, or with affinity to the CPU a job last ran on
// when that one is idle; a preemptive policy then gives the CPU of the worst
// running job (the highest-numbered among equals) to a strictly better ready
// job. A context switch is a dispatch on a CPU directly after another job ran
// on it.
#include <algorithm>
#include <deque>
#include <tuple>

#include "study/policies/sched_engines.h"

namespace study {
namespace {

class MultiRun {
 public:
  MultiRun(SchedPolicy policy, const std::vector<Job>& jobs, const SchedOptions& options)
      : policy_(policy),
        jobs_(jobs),
        options_(options),
        running_(options.cpus, -1),
        last_(options.cpus, -1),
        slice_(options.cpus, 0),
        lines_(options.cpus),
        remaining_(jobs.size()),
        start_(jobs.size(), -1),
        finish_(jobs.size(), -1),
        last_cpu_(jobs.size(), -1) {
    for (size_t j = 0; j < jobs.size(); ++j) remaining_[j] = jobs[j].burst;
  }

  Schedule run() {
    size_t done = 0;
    std::vector<int> by_arrival(jobs_.size());
    for (size_t j = 0; j < jobs_.size(); ++j) by_arrival[j] = int(j);
    std::stable_sort(by_arrival.begin(), by_arrival.end(),
                     [&](int a, int b) { return jobs_[a].arrival < jobs_[b].arrival; });
    size_t next = 0;
    std::vector<int> sliced;  // rr: the jobs whose slice ended now
    for (long long now = 0; done < jobs_.size(); ++now) {
      if (options_.preempted_first) requeue(sliced);
      for (; next < by_arrival.size() && jobs_[by_arrival[next]].arrival <= now; ++next)
        ready_.push_back(by_arrival[next]);
      if (!options_.preempted_first) requeue(sliced);
      dispatch();
      for (size_t cpu = 0; cpu < running_.size(); ++cpu)
        if (running_[cpu] < 0) idled_[cpu] = true;
      for (size_t cpu = 0; cpu < running_.size(); ++cpu) {
        const int job = running_[cpu];
        if (job < 0) continue;
        append(cpu, job, now);
        if (start_[job] < 0) start_[job] = now;
        ++slice_[cpu];
        if (--remaining_[job] == 0) {
          finish_[job] = now + 1;
          ++done;
          running_[cpu] = -1;
        } else if (policy_ == SchedPolicy::rr && slice_[cpu] == options_.quantum) {
          sliced.push_back(job);
          running_[cpu] = -1;
        }
      }
    }
    return result();
  }

 private:
  bool preemptive() const {
    return policy_ == SchedPolicy::srtf || policy_ == SchedPolicy::priority_preemptive;
  }
  long long key(int job) const {
    switch (policy_) {
      case SchedPolicy::sjf:
        return jobs_[job].burst;
      case SchedPolicy::srtf:
        return remaining_[job];
      case SchedPolicy::priority:
      case SchedPolicy::priority_preemptive:
        return jobs_[job].priority;
      default:
        return 0;
    }
  }
  bool better(int a, int b) const {
    return std::tuple(key(a), jobs_[a].arrival, a) < std::tuple(key(b), jobs_[b].arrival, b);
  }
  void requeue(std::vector<int>& sliced) {
    for (int job : sliced) ready_.push_back(job);
    sliced.clear();
  }
  // The idle CPU a job goes to, or -1.
  int idle_cpu_for(int job) const {
    if (options_.affinity && last_cpu_[job] >= 0 && running_[last_cpu_[job]] < 0)
      return last_cpu_[job];
    for (size_t cpu = 0; cpu < running_.size(); ++cpu)
      if (running_[cpu] < 0) return int(cpu);
    return -1;
  }
  void put(int job, int cpu) {
    running_[cpu] = job;
    slice_[cpu] = 0;
    last_cpu_[job] = cpu;
    if (last_[cpu] >= 0 && last_[cpu] != job && !idled_[cpu]) ++switches_;
    last_[cpu] = job;
    idled_[cpu] = false;
  }
  void dispatch() {
    if (policy_ != SchedPolicy::rr)
      std::stable_sort(ready_.begin(), ready_.end(), [&](int a, int b) { return better(a, b); });
    while (!ready_.empty()) {
      const int job = ready_.front();
      int cpu = idle_cpu_for(job);
      if (cpu < 0 && preemptive()) cpu = worst_running_beaten_by(job);
      if (cpu < 0) return;
      ready_.pop_front();
      if (running_[cpu] >= 0) {
        const int preempted = running_[cpu];
        ready_.insert(std::upper_bound(ready_.begin(), ready_.end(), preempted,
                                       [&](int a, int b) { return better(a, b); }),
                      preempted);
        running_[cpu] = -1;
      }
      put(job, cpu);
    }
  }
  int worst_running_beaten_by(int job) const {
    int worst = -1;
    for (size_t cpu = 0; cpu < running_.size(); ++cpu)
      if (worst < 0 || !better(running_[cpu], running_[worst])) worst = int(cpu);
    return key(job) < key(running_[worst]) ? worst : -1;
  }
  void append(size_t cpu, int job, long long now) {
    Timeline& line = lines_[cpu];
    if (!line.empty() && line.back().end == now && line.back().process == jobs_[job].name) {
      ++line.back().end;
      return;
    }
    line.push_back({jobs_[job].name, now, now + 1});
  }
  Schedule result() {
    Schedule out;
    out.policy = policy_;
    out.context_switches = switches_;
    out.jobs.resize(jobs_.size());
    for (size_t j = 0; j < jobs_.size(); ++j) {
      JobFigures& f = out.jobs[j];
      f.start = start_[j];
      f.finish = finish_[j];
      f.response = f.start - jobs_[j].arrival;
      f.turnaround = f.finish - jobs_[j].arrival;
      f.waiting = f.turnaround - jobs_[j].burst;
      out.busy += jobs_[j].burst;
      out.last_finish = std::max(out.last_finish, f.finish);
    }
    for (Timeline& line : lines_) {
      if (line.empty() || line.front().start > 0)
        line.insert(line.begin(),
                    {std::nullopt, 0, line.empty() ? out.last_finish : line.front().start});
      if (line.back().end < out.last_finish)
        line.push_back({std::nullopt, line.back().end, out.last_finish});
    }
    out.cpus = std::move(lines_);
    return out;
  }

  SchedPolicy policy_;
  const std::vector<Job>& jobs_;
  const SchedOptions& options_;
  std::deque<int> ready_;
  std::vector<int> running_;
  std::vector<int> last_;                                                // each CPU's last job
  std::vector<bool> idled_ = std::vector<bool>(running_.size(), false);  // since its last job
  std::vector<long long> slice_;
  std::vector<Timeline> lines_;
  std::vector<long long> remaining_;
  std::vector<long long> start_;
  std::vector<long long> finish_;
  std::vector<int> last_cpu_;
  long long switches_ = 0;
};

}  // namespace

Schedule several_cpus(SchedPolicy policy, const std::vector<Job>& jobs,
                      const SchedOptions& options) {
  return MultiRun(policy, jobs, options).run();
}

}  // namespace study
