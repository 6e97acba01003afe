// sched_feedback.cpp: the multilevel feedback queue. One level per quantum; a
// job starts at the top; using up its quantum at a level moves it down one
// (the last level is round robin); a higher level preempts a lower one, the
// preempted job going to the back of its level keeping the time it used
// there; a boost moves every job to the top with its time used cleared.
#include <algorithm>
#include <deque>
#include <limits>
#include <utility>

#include "cpu_record.h"
#include "sched_engines.h"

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

}  // namespace

Schedule feedback_queues(const std::vector<Job>& jobs, const SchedOptions& options) {
  CpuRecord cpu(jobs, options.switch_cost);
  Levels levels(jobs.size(), options.mlfq_quanta);
  Arrivals arrivals(jobs);
  const long long period = options.mlfq_boost;
  long long next_boost = period > 0 ? period : never;
  size_t done = 0;
  int current = -1;
  auto admit = [&](long long now) { arrivals.admit(now, [&](int j) { levels.arrive(j); }); };
  auto boost_due = [&](long long now) {
    if (next_boost > now) return;
    levels.boost(current);
    next_boost = (now / period + 1) * period;
  };
  long long now = 0;
  while (done < jobs.size()) {
    if (current < 0) {
      admit(now);
      boost_due(now);
      if (levels.front() < 0) {
        now = arrivals.next_time();
        continue;
      }
      if (cpu.owes_switch(levels.front())) {
        now = cpu.pay_switch(now);
        continue;
      }
      current = levels.front();
      levels.pop_front();
    }
    const long long stop =
        std::min({now + cpu.remaining(current), now + levels.quantum_left(current),
                  arrivals.next_time(), next_boost});
    cpu.run(current, now, stop);
    levels.use(current, stop - now);
    now = stop;
    int expired = -1;
    if (cpu.remaining(current) == 0) {
      ++done;
      current = -1;
    } else if (levels.quantum_left(current) == 0) {
      levels.demote(current);
      expired = std::exchange(current, -1);
    }
    if (expired >= 0 && options.preempted_first) levels.back_of_level(expired);
    admit(now);
    if (expired >= 0 && !options.preempted_first) levels.back_of_level(expired);
    boost_due(now);
    if (current >= 0 && levels.higher_waiting(current)) {
      levels.back_of_level(current);
      current = -1;
    }
  }
  return cpu.result(SchedPolicy::mlfq);
}

}  // namespace study
