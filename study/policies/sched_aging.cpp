// sched_aging.cpp: the priority policies with aging. A job's priority number
// falls by one for every N units it has waited in the ready queue since its
// arrival (in total); a running job keeps the number it was dispatched with.
// The ready jobs are scanned at each decision, as their order changes with time.
#include <algorithm>
#include <climits>
#include <tuple>

#include "study/policies/best_first_loop.h"
#include "study/policies/sched_engines.h"

namespace study {
namespace {

class AgedReady {
 public:
  AgedReady(const std::vector<Job>& jobs, const CpuRecord& cpu, long long aging)
      : jobs_(jobs), cpu_(cpu), aging_(aging), waited_(jobs.size()), since_(jobs.size()) {}

  bool empty() const { return ready_.empty(); }
  void enter(int job, long long now) {
    since_[job] = now;
    ready_.push_back(job);
  }
  void take(int job, long long now) {
    waited_[job] += now - since_[job];
    ready_.erase(std::find(ready_.begin(), ready_.end(), job));
  }
  int best(long long now) const {
    return *std::min_element(ready_.begin(), ready_.end(), [&](int a, int b) {
      return std::tuple(number(a, now), cpu_.ready_at(a), a) <
             std::tuple(number(b, now), cpu_.ready_at(b), b);
    });
  }
  bool better(int job, int running, long long now) const {
    return number(job, now) < running_number(running);
  }
  // The first moment a waiting job's number falls below the running one's.
  long long next_change(int running, long long now) const {
    long long first = LLONG_MAX;
    for (int job : ready_) {
      const long long drops = jobs_[job].priority - running_number(running) + 1;
      const long long at = since_[job] + std::max(0LL, drops * aging_ - waited_[job]);
      first = std::min(first, std::max(at, now));
    }
    return first;
  }

 private:
  long long number(int waiting, long long now) const {
    return jobs_[waiting].priority - (waited_[waiting] + now - since_[waiting]) / aging_;
  }
  long long running_number(int running) const {
    return jobs_[running].priority - waited_[running] / aging_;
  }

  const std::vector<Job>& jobs_;
  const CpuRecord& cpu_;
  long long aging_;
  std::vector<long long> waited_;
  std::vector<long long> since_;
  std::vector<int> ready_;
};

}  // namespace

Schedule aged_priority(SchedPolicy policy, const std::vector<Job>& jobs,
                       const SchedOptions& options) {
  CpuRecord cpu(jobs, options);
  AgedReady ready(jobs, cpu, options.aging);
  return best_first_loop(policy, cpu, ready, policy == SchedPolicy::priority_preemptive);
}

}  // namespace study
