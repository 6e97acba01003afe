// cpu_record.h: what every scheduling engine records as it runs jobs: the
// timeline, each job's remaining time, first start and finish, the context
// switches with the time they cost, and each job's I/O bursts on the device.
#pragma once

#include <climits>
#include <compare>
#include <functional>
#include <queue>
#include <vector>

#include "study/policies/schedule.h"

namespace study {

// The jobs not yet arrived, by arrival, then line, and the jobs coming back
// from I/O, by the time their I/O ends, then line; the two merged in time.
class Arrivals {
 public:
  explicit Arrivals(const std::vector<Job>& jobs);
  long long next_time() const;  // LLONG_MAX when none are left
  // A job whose I/O ends at `time` enters the ready queue then.
  void back_from_io(int job, long long time) { returns_.push({time, job}); }
  // Hands each job arriving (or back from I/O) by `now` to `enter`; those at
  // `now` only when `at_now`.
  template <typename Enter>
  void admit(long long now, Enter enter, bool at_now = true) {
    while (true) {
      const bool first = next_ < order_.size();
      const Event arrival = first ? Event{jobs_[order_[next_]].arrival, order_[next_]} : none;
      const Event back = returns_.empty() ? none : returns_.top();
      const Event event = std::min(arrival, back);
      if (event.time > now || (event.time == now && !at_now)) return;
      if (event == arrival)
        ++next_;
      else
        returns_.pop();
      enter(event.job);
    }
  }

 private:
  struct Event {
    long long time;
    int job;
    auto operator<=>(const Event&) const = default;
  };
  static constexpr Event none{LLONG_MAX, INT_MAX};

  const std::vector<Job>& jobs_;
  std::vector<int> order_;
  size_t next_ = 0;
  std::priority_queue<Event, std::vector<Event>, std::greater<>> returns_;
};

class CpuRecord {
 public:
  CpuRecord(const std::vector<Job>& jobs, const SchedOptions& options);

  // The arrivals, and the jobs back from I/O, as the engine admits them.
  Arrivals& arrivals() { return arrivals_; }
  bool all_finished() const { return finished_ == jobs_.size(); }
  // The time left of the job's current CPU burst, and that burst's length.
  long long remaining(int job) const { return remaining_[job]; }
  long long current_burst(int job) const { return cpu_burst(jobs_[job], stage_[job]); }
  // When the job last entered the ready queue: its arrival, or its I/O's end.
  long long ready_at(int job) const { return ready_at_[job]; }
  // True once the job has had a CPU burst and an I/O burst already.
  bool back_from_io(int job) const { return stage_[job] > 0; }
  // True when the last run of `job` ended a CPU burst: the job finished, or
  // went to I/O.
  bool burst_ended(int job) const { return ended_ == job; }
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
  // free earlier. A CPU burst run to its end sends the job to I/O, if it has
  // more bursts, and to the ready queue when that I/O ends.
  void run(int job, long long from, long long to);
  Schedule result(SchedPolicy policy) const;

 private:
  struct Stretch {
    int job;  // -1: idle, -2: a context switch
    long long start;
    long long end;
  };
  void append(int job, long long start, long long end);
  void start_io(int job, long long now);

  const std::vector<Job>& jobs_;
  long long switch_cost_;
  bool io_parallel_;
  Arrivals arrivals_;
  int last_ = -1;  // the job that ran last, -1 after idle time
  int ended_ = -1;
  bool switch_paid_ = false;
  long long now_ = 0;
  long long switches_ = 0;
  long long device_free_ = 0;
  size_t finished_ = 0;
  std::vector<long long> remaining_;
  std::vector<size_t> stage_;  // the CPU burst the job is in, from 0
  std::vector<long long> ready_at_;
  std::vector<long long> in_io_;  // time from each I/O request to its end
  std::vector<long long> start_;
  std::vector<long long> finish_;
  std::vector<Stretch> stretches_;
  std::vector<Stretch> io_stretches_;
};

}  // namespace study
