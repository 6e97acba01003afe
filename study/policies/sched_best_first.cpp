// sched_best_first.cpp: the policies that always run the ready job with the
// smallest key (nothing, the burst, the remaining time or the priority
// number), ties to the earlier arrival, then the earlier line.
#include <climits>
#include <queue>
#include <tuple>

#include "study/policies/best_first_loop.h"
#include "study/policies/sched_engines.h"

namespace study {
namespace {

struct Candidate {
  long long key;
  long long arrival;
  int job;
};

struct Later {
  bool operator()(const Candidate& a, const Candidate& b) const {
    return std::tie(a.key, a.arrival, a.job) > std::tie(b.key, b.arrival, b.job);
  }
};

// The waiting jobs in a heap by their key, which does not change while they wait.
class KeyedReady {
 public:
  KeyedReady(SchedPolicy policy, const std::vector<Job>& jobs, const CpuRecord& cpu)
      : policy_(policy), jobs_(jobs), cpu_(cpu) {}

  bool empty() const { return heap_.empty(); }
  void enter(int job, long long) { heap_.push({key(job), cpu_.ready_at(job), job}); }
  int best(long long) const { return heap_.top().job; }
  void take(int, long long) { heap_.pop(); }
  bool better(int job, int running, long long) const { return key(job) < key(running); }
  long long next_change(int, long long) const { return LLONG_MAX; }

 private:
  long long key(int job) const {
    switch (policy_) {
      case SchedPolicy::sjf:
        return cpu_.current_burst(job);
      case SchedPolicy::srtf:
        return cpu_.remaining(job);
      case SchedPolicy::priority:
      case SchedPolicy::priority_preemptive:
        return jobs_[job].priority;
      default:
        return 0;
    }
  }

  SchedPolicy policy_;
  const std::vector<Job>& jobs_;
  const CpuRecord& cpu_;
  std::priority_queue<Candidate, std::vector<Candidate>, Later> heap_;
};

}  // namespace

Schedule best_first(SchedPolicy policy, const std::vector<Job>& jobs, const SchedOptions& options) {
  CpuRecord cpu(jobs, options);
  KeyedReady ready(policy, jobs, cpu);
  const bool preemptive = policy == SchedPolicy::srtf || policy == SchedPolicy::priority_preemptive;
  return best_first_loop(policy, cpu, ready, preemptive);
}

}  // namespace study
