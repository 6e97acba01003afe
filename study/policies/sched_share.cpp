// sched_share.cpp: lottery and stride scheduling, a quantum at a time. Each
// process holds tickets. Lottery draws one of the ready jobs' tickets with
// osdemo's own generator (the same draws for a seed on every machine); stride
// runs the ready job with the smallest pass and then adds its stride (the
// stride constant / its tickets) to the pass. The chosen job is dispatched
// (paying a context switch to it if one is owed) and runs a quantum or to its
// end; jobs arriving meanwhile wait for the next choice.
#include <algorithm>
#include <string>
#include <tuple>

#include "study/policies/cpu_record.h"
#include "study/policies/sched_engines.h"
#include "study/policies/seeded.h"

namespace study {
namespace {

constexpr size_t most_noted_choices = 1000;
constexpr size_t most_noted_candidates = 20;

// The tail of a note listing `count` candidates, of which only the first are shown.
std::string more(size_t count) {
  return count > most_noted_candidates
             ? " and " + std::to_string(count - most_noted_candidates) + " more"
             : "";
}

long long tickets_of(const SchedOptions& options, size_t job) {
  return options.tickets.empty() ? 1 : options.tickets[job];
}

// The ready jobs in line order: the order lottery counts the tickets in.
class ReadyByLine {
 public:
  void enter(int job) { ready_.insert(std::upper_bound(ready_.begin(), ready_.end(), job), job); }
  void leave(int job) { ready_.erase(std::lower_bound(ready_.begin(), ready_.end(), job)); }
  bool empty() const { return ready_.empty(); }
  const std::vector<int>& jobs() const { return ready_; }

 private:
  std::vector<int> ready_;
};

class Lottery {
 public:
  Lottery(const std::vector<Job>& jobs, const SchedOptions& options)
      : jobs_(jobs), options_(options), draws_(options.seed) {}

  void enter(int, const ReadyByLine&) {}
  int choose(const ReadyByLine& ready, long long now, std::string* note) {
    long long total = 0;
    for (int job : ready.jobs()) total += tickets_of(options_, job);
    const long long drawn = draws_.below(std::uint64_t(total));
    long long first = 0;
    int winner = -1;
    std::string held;
    size_t listed = 0;
    for (int job : ready.jobs()) {
      const long long last = first + tickets_of(options_, job) - 1;
      if (winner < 0 && drawn <= last) winner = job;
      if (note && listed++ < most_noted_candidates)
        held += (held.empty() ? "" : ", ") + jobs_[job].name + " " + std::to_string(first) +
                (last > first ? "-" + std::to_string(last) : "");
      first = last + 1;
    }
    if (note)
      *note = "at " + std::to_string(now) + ": ticket " + std::to_string(drawn) + " drawn from 0-" +
              std::to_string(total - 1) + " (" + held + more(listed) + "); " + jobs_[winner].name +
              " runs";
    return winner;
  }
  void ran(int) {}

 private:
  const std::vector<Job>& jobs_;
  const SchedOptions& options_;
  Seeded draws_;
};

class Stride {
 public:
  Stride(const std::vector<Job>& jobs, const SchedOptions& options)
      : jobs_(jobs), options_(options), pass_(jobs.size(), 0) {}

  // A job arriving (or back from I/O) starts no lower than the ready job
  // furthest behind, so that it does not take the CPU for as long as it would
  // take to catch up.
  void enter(int job, const ReadyByLine& ready) {
    long long lowest = -1;
    for (int other : ready.jobs())
      if (other != job && (lowest < 0 || pass_[other] < lowest)) lowest = pass_[other];
    pass_[job] = std::max(pass_[job], lowest);
  }
  int choose(const ReadyByLine& ready, long long now, std::string* note) {
    const std::vector<int>& jobs = ready.jobs();
    const int winner = *std::min_element(jobs.begin(), jobs.end(), [&](int a, int b) {
      return std::tie(pass_[a], jobs_[a].arrival, a) < std::tie(pass_[b], jobs_[b].arrival, b);
    });
    if (note) {
      *note = "at " + std::to_string(now) + ": pass";
      for (size_t i = 0; i < jobs.size() && i < most_noted_candidates; ++i)
        *note += (i ? ", " : " ") + jobs_[jobs[i]].name + " " + std::to_string(pass_[jobs[i]]);
      *note += more(jobs.size());
      *note += "; " + jobs_[winner].name + " runs, its pass up by " +
               std::to_string(stride(winner)) + " to " +
               std::to_string(pass_[winner] + stride(winner));
    }
    return winner;
  }
  void ran(int job) { pass_[job] += stride(job); }

 private:
  long long stride(int job) const { return options_.stride_constant / tickets_of(options_, job); }

  const std::vector<Job>& jobs_;
  const SchedOptions& options_;
  std::vector<long long> pass_;
};

template <typename Chooser>
Schedule share_loop(SchedPolicy policy, const std::vector<Job>& jobs, const SchedOptions& options,
                    Chooser chooser) {
  CpuRecord cpu(jobs, options);
  Arrivals& arrivals = cpu.arrivals();
  ReadyByLine ready;
  std::vector<std::string> notes;
  auto enter = [&](int j) {
    ready.enter(j);
    chooser.enter(j, ready);
  };
  long long now = 0;
  while (!cpu.all_finished()) {
    arrivals.admit(now, enter);
    if (ready.empty()) {
      now = arrivals.next_time();
      continue;
    }
    std::string note;
    const int job = chooser.choose(ready, now, notes.size() < most_noted_choices ? &note : nullptr);
    if (!note.empty()) notes.push_back(std::move(note));
    if (cpu.owes_switch(job, now)) now = cpu.pay_switch(now);
    const long long end = now + std::min(options.quantum, cpu.remaining(job));
    cpu.run(job, now, end);
    chooser.ran(job);
    now = end;
    if (cpu.burst_ended(job)) ready.leave(job);
  }
  Schedule s = cpu.result(policy);
  s.choices = std::move(notes);
  return s;
}

}  // namespace

Schedule proportional_share(SchedPolicy policy, const std::vector<Job>& jobs,
                            const SchedOptions& options) {
  if (policy == SchedPolicy::lottery)
    return share_loop(policy, jobs, options, Lottery(jobs, options));
  return share_loop(policy, jobs, options, Stride(jobs, options));
}

}  // namespace study
