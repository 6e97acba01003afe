// sched_feedback.cpp: the multilevel feedback queue. One level per quantum; a
// job starts at the top; using up its quantum at a level moves it down one
// (the last level is round robin); a higher level preempts a lower one, the
// preempted job going to the back of its level keeping the time it used
// there; a boost moves every job to the top with its time used cleared.
#include <algorithm>
#include <deque>
#include <limits>
#include <utility>

#include "study/policies/cpu_record.h"
#include "study/policies/sched_engines.h"

namespace study {
namespace {

constexpr long long never = std::numeric_limits<long long>::max();

class Levels {
 public:
  Levels(size_t jobs, const std::vector<long long>& quanta)
      : quanta_(quanta), queues_(quanta.size()), level_(jobs), used_(jobs) {}

  void arrive(int job) {
    level_[job] = 0;
    used_[job] = 0;
    queues_[0].push_back(job);
  }
  void back_of_level(int job) { queues_[level_[job]].push_back(job); }
  // A job that gave up the CPU for I/O keeps its level, its time used there
  // cleared.
  void back_from_io(int job) {
    used_[job] = 0;
    back_of_level(job);
  }
  long long quantum_left(int job) const { return quanta_[level_[job]] - used_[job]; }
  void use(int job, long long units) { used_[job] += units; }
  // After a full quantum: one level down (the last level keeps it), time cleared.
  void demote(int job) {
    level_[job] = std::min(level_[job] + 1, quanta_.size() - 1);
    used_[job] = 0;
  }
  void boost(int running) {
    for (size_t level = 1; level < queues_.size(); ++level) {
      for (int job : queues_[level]) queues_[0].push_back(job);
      queues_[level].clear();
    }
    for (int job : queues_[0]) level_[job] = 0, used_[job] = 0;
    if (running >= 0) level_[running] = 0, used_[running] = 0;
  }
  bool higher_waiting(int job) const {
    for (size_t level = 0; level < level_[job]; ++level)
      if (!queues_[level].empty()) return true;
    return false;
  }
  // The front job of the highest level holding one, or -1.
  int front() const {
    for (const std::deque<int>& queue : queues_)
      if (!queue.empty()) return queue.front();
    return -1;
  }
  void pop_front() {
    for (std::deque<int>& queue : queues_)
      if (!queue.empty()) return queue.pop_front();
  }

 private:
  const std::vector<long long>& quanta_;
  std::vector<std::deque<int>> queues_;
  std::vector<size_t> level_;
  std::vector<long long> used_;
};

// One run of the queues: the CPU, the levels, the arrivals and the boosts.
class FeedbackRun {
 public:
  FeedbackRun(const std::vector<Job>& jobs, const SchedOptions& options)
      : options_(options),
        cpu_(jobs, options),
        levels_(jobs.size(), options.mlfq_quanta),
        next_boost_(options.mlfq_boost > 0 ? options.mlfq_boost : never) {}

  Schedule run() {
    while (!cpu_.all_finished()) {
      if (current_ < 0 && !dispatch()) continue;
      const long long stop =
          std::min({now_ + cpu_.remaining(current_), now_ + levels_.quantum_left(current_),
                    arrivals_.next_time(), next_boost_});
      cpu_.run(current_, now_, stop);
      levels_.use(current_, stop - now_);
      now_ = stop;
      settle();
    }
    return cpu_.result(SchedPolicy::mlfq);
  }

 private:
  void admit() {
    arrivals_.admit(now_, [&](int j) {
      if (cpu_.back_from_io(j))
        levels_.back_from_io(j);
      else
        levels_.arrive(j);
    });
  }
  void boost_due() {
    if (next_boost_ > now_) return;
    levels_.boost(current_);
    next_boost_ = (now_ / options_.mlfq_boost + 1) * options_.mlfq_boost;
  }
  // Chooses the job to run; false when time moved on instead (idle, or a switch).
  bool dispatch() {
    admit();
    boost_due();
    if (levels_.front() < 0) {
      now_ = arrivals_.next_time();
      return false;
    }
    if (cpu_.owes_switch(levels_.front(), now_)) {
      now_ = cpu_.pay_switch(now_);
      return false;
    }
    current_ = levels_.front();
    levels_.pop_front();
    return true;
  }
  // After a stop: the job finished, or used up its quantum (down a level,
  // queued by --rr-order against the arrivals), or goes on unless a higher
  // level now holds a job.
  void settle() {
    int expired = -1;
    if (cpu_.burst_ended(current_)) {
      current_ = -1;
    } else if (levels_.quantum_left(current_) == 0) {
      levels_.demote(current_);
      expired = std::exchange(current_, -1);
    }
    if (expired >= 0 && options_.preempted_first) levels_.back_of_level(expired);
    admit();
    if (expired >= 0 && !options_.preempted_first) levels_.back_of_level(expired);
    boost_due();
    if (current_ >= 0 && levels_.higher_waiting(current_)) {
      levels_.back_of_level(current_);
      current_ = -1;
    }
  }

  const SchedOptions& options_;
  CpuRecord cpu_;
  Levels levels_;
  Arrivals& arrivals_ = cpu_.arrivals();
  long long next_boost_;
  long long now_ = 0;
  int current_ = -1;
};

}  // namespace

Schedule feedback_queues(const std::vector<Job>& jobs, const SchedOptions& options) {
  return FeedbackRun(jobs, options).run();
}

}  // namespace study
