// workload.h: a scheduling workload, one process a line: "name arrival burst
// [priority]", fields separated by spaces or commas, "#" starting a comment;
// or periodic tasks for the real-time policies, "name period burst
// [deadline]", the deadline the period when not given.
#pragma once

#include <vector>

#include "study/inputs/line_reader.h"
#include "study/policies/realtime.h"
#include "study/policies/schedule.h"

namespace study {

inline constexpr long long longest_time = 1000000000;      // arrival, burst
inline constexpr long long largest_priority = 1000000000;  // either sign
inline constexpr long long most_jobs = 10000000;
inline constexpr long long most_tasks = 1000;

std::vector<Job> parse_workload(LineReader& lines);
std::vector<PeriodicTask> parse_tasks(LineReader& lines);

}  // namespace study
