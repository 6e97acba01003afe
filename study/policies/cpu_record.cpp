// cpu_record.cpp: the record every scheduling engine keeps, and the figures
// derived from it.
#include "study/policies/cpu_record.h"

#include <algorithm>
#include <utility>

namespace study {
namespace {

constexpr int switching = -2;

}  // namespace

CpuRecord::CpuRecord(const std::vector<Job>& jobs, long long switch_cost)
    : jobs_(jobs),
      switch_cost_(switch_cost),
      remaining_(jobs.size()),
      start_(jobs.size(), -1),
      finish_(jobs.size(), -1) {
  for (size_t j = 0; j < jobs.size(); ++j) remaining_[j] = jobs[j].burst;
  stretches_.reserve(2 * jobs.size() + 1);
}

long long CpuRecord::pay_switch(long long now) {
  ++switches_;
  switch_paid_ = true;
  append(switching, now, now + switch_cost_);
  now_ = now + switch_cost_;
  return now_;
}

void CpuRecord::run(int job, long long from, long long to) {
  if (to <= from) return;
  if (from > now_) {
    append(-1, now_, from);
    last_ = -1;
  }
  if (last_ != -1 && last_ != job && !switch_paid_) ++switches_;
  switch_paid_ = false;
  if (start_[job] < 0) start_[job] = from;
  append(job, from, to);
  remaining_[job] -= to - from;
  if (remaining_[job] == 0) finish_[job] = to;
  last_ = job;
  now_ = to;
}

void CpuRecord::append(int job, long long start, long long end) {
  if (!stretches_.empty() && stretches_.back().job == job && stretches_.back().end == start) {
    stretches_.back().end = end;
    return;
  }
  stretches_.push_back({job, start, end});
}

Schedule CpuRecord::result(SchedPolicy policy) const {
  Schedule out;
  out.policy = policy;
  out.context_switches = switches_;
  out.timeline.reserve(stretches_.size());
  for (const Stretch& s : stretches_) {
    std::optional<std::string> name;
    if (s.job >= 0) name = jobs_[s.job].name;
    out.timeline.push_back({std::move(name), s.start, s.end, s.job == switching});
  }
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
  return out;
}

Arrivals::Arrivals(const std::vector<Job>& jobs) : jobs_(jobs), order_(jobs.size()) {
  // Sorted as (arrival, line) pairs side by side, and only when the lines are
  // not in arrival order already, as they mostly are.
  std::vector<std::pair<long long, int>> by_arrival(jobs.size());
  for (size_t j = 0; j < jobs.size(); ++j) by_arrival[j] = {jobs[j].arrival, int(j)};
  if (!std::is_sorted(by_arrival.begin(), by_arrival.end()))
    std::sort(by_arrival.begin(), by_arrival.end());
  for (size_t j = 0; j < jobs.size(); ++j) order_[j] = by_arrival[j].second;
}

long long Arrivals::next_time() const {
  return none_left() ? LLONG_MAX : jobs_[order_[next_]].arrival;
}

}  // namespace study
