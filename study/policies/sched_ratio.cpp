// sched_ratio.cpp: highest response ratio next. At each dispatch the ready job
// with the highest (waiting + burst) / burst runs to its end; ties go to the
// earlier arrival, then the earlier line. Each choice is noted with every
// candidate's ratio.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <tuple>

#include "study/policies/best_first_loop.h"
#include "study/policies/sched_engines.h"

namespace study {
namespace {

// Past these a choice's note is cut short, and further choices go unnoted.
constexpr size_t most_noted_choices = 1000;
constexpr size_t most_noted_candidates = 20;

class RatioReady {
 public:
  RatioReady(const std::vector<Job>& jobs, const CpuRecord& cpu) : jobs_(jobs), cpu_(cpu) {}

  bool empty() const { return ready_.empty(); }
  void enter(int job, long long) { ready_.push_back(job); }
  int best(long long now) const {
    return *std::min_element(ready_.begin(), ready_.end(),
                             [&](int a, int b) { return before(a, b, now); });
  }
  void take(int job, long long now) {
    if (notes.size() < most_noted_choices) notes.push_back(note(job, now));
    ready_.erase(std::find(ready_.begin(), ready_.end(), job));
  }
  bool better(int, int, long long) const { return false; }
  long long next_change(int, long long) const { return LLONG_MAX; }

  std::vector<std::string> notes;

 private:
  // a's ratio above b's, compared exactly: (wa + ba) / ba > (wb + bb) / bb.
  bool before(int a, int b, long long now) const {
    const long long ba = cpu_.current_burst(a), bb = cpu_.current_burst(b);
    const long long ra = cpu_.ready_at(a), rb = cpu_.ready_at(b);
    // The products may pass 64 bits; the compiler's 128-bit integers hold them.
    __extension__ using wide = __int128;
    const wide left = wide(now - ra + ba) * bb;
    const wide right = wide(now - rb + bb) * ba;
    if (left != right) return left > right;
    return std::tie(ra, a) < std::tie(rb, b);
  }
  std::string note(int chosen, long long now) const {
    std::string text = "at " + std::to_string(now) + ":";
    for (size_t i = 0; i < ready_.size() && i < most_noted_candidates; ++i) {
      const int job = ready_[i];
      const long long waited = now - cpu_.ready_at(job), burst = cpu_.current_burst(job);
      char ratio[32];
      std::snprintf(ratio, sizeof ratio, "%.2f", double(waited + burst) / double(burst));
      text += (i ? ", " : " ") + jobs_[job].name + " (" + std::to_string(waited) + " + " +
              std::to_string(burst) + ") / " + std::to_string(burst) + " = " + ratio;
    }
    if (ready_.size() > most_noted_candidates)
      text += " and " + std::to_string(ready_.size() - most_noted_candidates) + " more";
    return text + "; " + jobs_[chosen].name + " runs";
  }

  const std::vector<Job>& jobs_;
  const CpuRecord& cpu_;
  std::vector<int> ready_;
};

}  // namespace

Schedule highest_ratio(const std::vector<Job>& jobs, const SchedOptions& options) {
  CpuRecord cpu(jobs, options);
  RatioReady ready(jobs, cpu);
  Schedule s = best_first_loop(SchedPolicy::hrrn, cpu, ready, false);
  s.choices = std::move(ready.notes);
  return s;
}

}  // namespace study
