// disk.cpp: each policy moving up from the head; moving down runs the same
// rules on the mirrored cylinders and mirrors the result back.
#include "study/policies/disk.h"

#include <algorithm>

#include "study/policies/named.h"

namespace study {
namespace {

// Turns a queue of cylinder requests into the order served, the head's path and the distance
// crossed. serve() settles the direction, serve_up() picks the order, and a Head gathers both
// lists as it goes; run() sums the movement from the finished path, so it comes last.
constexpr Named<DiskPolicy> names[] = {{DiskPolicy::fcfs, "fcfs"}, {DiskPolicy::sstf, "sstf"},
                                       {DiskPolicy::scan, "scan"}, {DiskPolicy::cscan, "cscan"},
                                       {DiskPolicy::look, "look"}, {DiskPolicy::clook, "clook"}};

class Head {
 public:
  explicit Head(long long start) : path_{start} {}
  void serve(long long cylinder) {
    order_.push_back(cylinder);
    move_to(cylinder);
  }
  // The constructor puts the start in path_, so back() is valid. A stop where the head already
  // stands is dropped: a request repeated in a row shows twice in the order but once in the path.
  void move_to(long long cylinder) {
    if (cylinder != path_.back()) path_.push_back(cylinder);
  }
  DiskRun run(DiskPolicy policy) const {
    DiskRun out{policy, order_, path_, 0};
    for (size_t i = 1; i < path_.size(); ++i) out.movement += std::llabs(path_[i] - path_[i - 1]);
    return out;
  }

 private:
  std::vector<long long> order_;
  std::vector<long long> path_;
};

void shortest_first(Head& head, const std::vector<long long>& sorted, long long start) {
  // The served requests are always one stretch of the sorted queue.
  auto above = std::lower_bound(sorted.begin(), sorted.end(), start) - sorted.begin();
  // Becomes -1 when no request lies below the start, so these indexes must stay signed.
  auto below = above - 1;
  long long at = start;
  const auto count = static_cast<decltype(above)>(sorted.size());
  while (below >= 0 || above < count) {
    // An exhausted side is ruled out before its element is read. The <= settles ties downwards: at
    // 50 with 40 and 60 waiting, 40 goes first.
    const bool lower = above >= count || (below >= 0 && at - sorted[below] <= sorted[above] - at);
    at = lower ? sorted[below--] : sorted[above++];
    head.serve(at);
  }
}

DiskRun serve_up(DiskPolicy policy, const std::vector<long long>& requests, long long start,
                 long long last) {
  Head head(start);
  if (policy == DiskPolicy::fcfs) {
    for (long long r : requests) head.serve(r);
    return head.run(policy);
  }
  std::vector<long long> sorted(requests);
  std::sort(sorted.begin(), sorted.end());
  if (policy == DiskPolicy::sstf) {
    shortest_first(head, sorted, start);
    return head.run(policy);
  }
  // A request on the start itself falls in the upper part and is served first, without movement.
  const auto split = std::lower_bound(sorted.begin(), sorted.end(), start);
  for (auto r = split; r != sorted.end(); ++r) head.serve(*r);
  if (split == sorted.begin()) return head.run(policy);
  const bool circular = policy == DiskPolicy::cscan || policy == DiskPolicy::clook;
  // From 50 with requests 40 and 60 and last at 199, scan goes 50, 60, 199, 40 and crosses 308
  // cylinders; look goes 50, 60, 40 and crosses 30.
  if (policy == DiskPolicy::scan || policy == DiskPolicy::cscan) head.move_to(last);
  if (policy == DiskPolicy::cscan) head.move_to(0);
  if (circular) {
    for (auto r = sorted.begin(); r != split; ++r) head.serve(*r);
  } else {
    for (auto r = split; r != sorted.begin();) head.serve(*--r);
  }
  return head.run(policy);
}

}  // namespace

std::string_view policy_name(DiskPolicy policy) {
  return name_in(names, policy);
}

DiskRun serve(DiskPolicy policy, const std::vector<long long>& requests,
              const DiskOptions& options) {
  const long long last = options.cylinders - 1;
  if (!options.down) return serve_up(policy, requests, options.head, last);
  auto mirror = [&](long long c) { return last - c; };
  std::vector<long long> mirrored(requests.size());
  std::transform(requests.begin(), requests.end(), mirrored.begin(), mirror);
  DiskRun run = serve_up(policy, mirrored, mirror(options.head), last);
  // Mirroring twice gives back the cylinder and keeps distances, so the movement already summed
  // still holds.
  std::transform(run.order.begin(), run.order.end(), run.order.begin(), mirror);
  std::transform(run.path.begin(), run.path.end(), run.path.begin(), mirror);
  return run;
}

}  // namespace study
