// disk.h: the textbook disk-scheduling policies on one queue of requests.
// `sstf` breaks ties toward the lower cylinder; `scan` sweeps to the last
// cylinder before turning back and `cscan` to the last cylinder and then
// returns to cylinder 0 (the return counts as movement), each only when
// requests remain behind the head; `look` and `clook` turn at the farthest
// request (the `clook` jump to the lowest request counts). Moving down
// mirrors every rule.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace study {

enum class DiskPolicy { fcfs, sstf, scan, cscan, look, clook };

inline constexpr DiskPolicy all_disk_policies[] = {DiskPolicy::fcfs, DiskPolicy::sstf,
                                                   DiskPolicy::scan, DiskPolicy::cscan,
                                                   DiskPolicy::look, DiskPolicy::clook};

std::string_view policy_name(DiskPolicy policy);

struct DiskOptions {
  long long head = 0;
  long long cylinders = 200;  // cylinders 0 to cylinders - 1
  bool down = false;          // the head starts moving toward cylinder 0
};

struct DiskRun {
  DiskPolicy policy = DiskPolicy::fcfs;
  std::vector<long long> order;  // the requests in the order served
  std::vector<long long> path;   // every cylinder the head stops or turns at, from the start
  long long movement = 0;        // cylinders crossed, the returns included
};

DiskRun serve(DiskPolicy policy, const std::vector<long long>& requests,
              const DiskOptions& options);

}  // namespace study
