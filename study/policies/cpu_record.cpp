// cpu_record.cpp: the record every scheduling engine keeps, and the figures
// derived from it.
#include "study/policies/cpu_record.h"

#include <algorithm>
#include <utility>

namespace study {
namespace {

// Turns the run and pay_switch calls of a scheduling loop into a timeline, and at the end into
// each job's figures. A job whose CPU burst runs out either finishes or goes to start_io, which
// hands its return time to the Arrivals that the loop asks for the next event. Calls must come in
// time order, because a gap between the last recorded moment and the next run is entered as idle
// time. Idle stretches carry -1 as their job and switches this -2, both outside the job indices.
constexpr int switching = -2;

}  // namespace

CpuRecord::CpuRecord(const std::vector<Job>& jobs, const SchedOptions& options)
    : jobs_(jobs),
      switch_cost_(options.switch_cost),
      io_parallel_(options.io_parallel),
      arrivals_(jobs),
      remaining_(jobs.size()),
      stage_(jobs.size(), 0),
      ready_at_(jobs.size()),
      in_io_(jobs.size(), 0),
      start_(jobs.size(), -1),
      finish_(jobs.size(), -1) {
  for (size_t j = 0; j < jobs.size(); ++j) {
    remaining_[j] = cpu_burst(jobs[j], 0);
    ready_at_[j] = jobs[j].arrival;
  }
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
  // A burst of no time (a typed workload may hold one) ends as it is dispatched.
  if (to <= from && remaining_[job] > 0) return;
  if (to > from) {
    if (from > now_) {
      append(-1, now_, from);
      // Clearing last_ means that the first job after an idle gap is not counted as a switch.
      last_ = -1;
    }
    // A switch that pay_switch charged was counted there, so the flag keeps it from being counted
    // twice.
    if (last_ != -1 && last_ != job && !switch_paid_) ++switches_;
    switch_paid_ = false;
    append(job, from, to);
    remaining_[job] -= to - from;
    last_ = job;
    now_ = to;
  }
  if (start_[job] < 0) start_[job] = from;
  ended_ = remaining_[job] <= 0 ? job : -1;
  if (remaining_[job] > 0) return;
  if (stage_[job] + 1 < cpu_bursts(jobs_[job])) return start_io(job, std::max(from, to));
  finish_[job] = std::max(from, to);
  ++finished_;
}

// The device serves one I/O burst at a time, first come first served, unless
// every process has its own.
void CpuRecord::start_io(int job, long long now) {
  const long long begin = io_parallel_ ? now : std::max(now, device_free_);
  const long long end = begin + io_burst(jobs_[job], stage_[job]);
  if (!io_parallel_) device_free_ = end;
  io_stretches_.push_back({job, begin, end});
  // The time is taken from `now`, not `begin`, so queueing for the device counts as I/O. A burst
  // of 5 asked for at 10 while the device is busy until 14 runs from 14 to 19 and adds 9.
  in_io_[job] += end - now;
  ++stage_[job];
  remaining_[job] = cpu_burst(jobs_[job], stage_[job]);
  ready_at_[job] = end;
  arrivals_.back_from_io(job, end);
}

void CpuRecord::append(int job, long long start, long long end) {
  // A job that carries on where its last stretch ended extends that stretch, so a stop that
  // changed nothing leaves no seam in the timeline.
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
  for (const Stretch& s : io_stretches_) {
    out.io.push_back({jobs_[s.job].name, s.start, s.end});
    out.io_busy += s.end - s.start;
  }
  out.jobs.resize(jobs_.size());
  for (size_t j = 0; j < jobs_.size(); ++j) {
    JobFigures& f = out.jobs[j];
    f.start = start_[j];
    f.finish = finish_[j];
    f.response = f.start - jobs_[j].arrival;
    f.turnaround = f.finish - jobs_[j].arrival;
    // Waiting is what remains after CPU and I/O time: a turnaround of 20 with a burst of 8 and 9
    // in I/O leaves 3. The figures hold once each job has finished, since start and finish are -1
    // until set.
    f.waiting = f.turnaround - jobs_[j].burst - in_io_[j];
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
  // Pairs compare by arrival and then by index, so jobs arriving together keep the order of their
  // lines.
  if (!std::is_sorted(by_arrival.begin(), by_arrival.end()))
    std::sort(by_arrival.begin(), by_arrival.end());
  for (size_t j = 0; j < jobs.size(); ++j) order_[j] = by_arrival[j].second;
}

long long Arrivals::next_time() const {
  // LLONG_MAX stands for no further event, so taking the minimum with it leaves the other time as
  // it is.
  const long long arrival = next_ < order_.size() ? jobs_[order_[next_]].arrival : LLONG_MAX;
  return std::min(arrival, returns_.empty() ? LLONG_MAX : returns_.top().time);
}

}  // namespace study
