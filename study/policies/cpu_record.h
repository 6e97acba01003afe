// cpu_record.h: what every scheduling engine records as it runs jobs: the
// timeline, each job's remaining time, first start and finish, and the
// context switches with the idle units they cost.
#pragma once

#include <climits>
#include <vector>

#include "study/policies/schedule.h"

namespace study {

class CpuRecord {
 public:
  CpuRecord(const std::vector<Job>& jobs, long long switch_cost);

  long long remaining(int job) const { return remaining_[job]; }
  // True when dispatching `job` at `now` switches away from another job that
  // ran until `now` (after idle time there is nothing to switch from), and the
  // switch costs time not yet spent.
  bool owes_switch(int job, long long now) const {
    return switch_cost_ > 0 && !switch_paid_ && last_ != -1 && last_ != job && now == now_;
  }
  // Spends the switch's units from `now`; the engine chooses afresh after
  // them. Returns the time the switch ends.
  long long pay_switch(long long now);
  // `job` runs from `from` to `to`; the CPU stood idle before `from` if it was
  // free earlier.
  void run(int job, long long from, long long to);
  Schedule result(SchedPolicy policy) const;

 private:
  struct Stretch {
    int job;  // -1: idle, -2: a context switch
    long long start;
    long long end;
  };
  void append(int job, long long start, long long end);

  const std::vector<Job>& jobs_;
  long long switch_cost_;
  int last_ = -1;  // the job that ran last, -1 after idle time
  bool switch_paid_ = false;
  long long now_ = 0;
  long long switches_ = 0;
  std::vector<long long> remaining_;
  std::vector<long long> start_;
  std::vector<long long> finish_;
  std::vector<Stretch> stretches_;
};

// The jobs not yet arrived, by arrival, then line.
class Arrivals {
 public:
  explicit Arrivals(const std::vector<Job>& jobs);
  bool none_left() const { return next_ == order_.size(); }
  long long next_time() const;  // LLONG_MAX when none are left
  // Hands each job arrived by `now` to `enter`; those arriving at `now` only
  // when `at_now`.
  template <typename Enter>
  void admit(long long now, Enter enter, bool at_now = true) {
    for (; next_ < order_.size(); ++next_) {
      const long long arrival = jobs_[order_[next_]].arrival;
      if (arrival > now || (arrival == now && !at_now)) break;
      enter(order_[next_]);
    }
  }

 private:
  const std::vector<Job>& jobs_;
  std::vector<int> order_;
  size_t next_ = 0;
};

}  // namespace study
