// schedule.h: the textbook CPU-scheduling policies on one workload. Each
// policy is a small engine that records who ran when (a Timeline) and the
// figures of every job; the rules that decide ties are the ones stated to the
// student by `osdemo compare sched`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/timeline.h"

namespace study {

// One process of a workload; a lower priority number is the higher priority.
struct Job {
  std::string name;
  long long arrival = 0;
  long long burst = 1;  // all its CPU time
  long long priority = 0;
  // With I/O, the bursts in turn: CPU, I/O, CPU, ..., CPU (their CPU bursts
  // add up to `burst`); empty: one CPU burst.
  std::vector<long long> bursts{};
};

inline size_t cpu_bursts(const Job& job) {
  return job.bursts.empty() ? 1 : (job.bursts.size() + 1) / 2;
}
inline long long cpu_burst(const Job& job, size_t k) {
  return job.bursts.empty() ? job.burst : job.bursts[2 * k];
}
inline long long io_burst(const Job& job, size_t k) {
  return job.bursts[2 * k + 1];
}

enum class SchedPolicy {
  fcfs,
  sjf,
  srtf,
  priority,
  priority_preemptive,
  rr,
  mlfq,
  hrrn,
  lottery,
  stride
};

inline constexpr SchedPolicy all_sched_policies[] = {SchedPolicy::fcfs,
                                                     SchedPolicy::sjf,
                                                     SchedPolicy::srtf,
                                                     SchedPolicy::priority,
                                                     SchedPolicy::priority_preemptive,
                                                     SchedPolicy::rr,
                                                     SchedPolicy::mlfq,
                                                     SchedPolicy::hrrn,
                                                     SchedPolicy::lottery,
                                                     SchedPolicy::stride};

// The quantum of an mlfq level that is first come, first served.
inline constexpr long long unlimited_quantum = 4000000000000000000LL;

std::string_view policy_name(SchedPolicy policy);

struct SchedOptions {
  long long quantum = 4;
  // In round robin, whether the job whose slice ended enters the queue before
  // a job arriving at that moment.
  bool preempted_first = false;
  std::vector<long long> mlfq_quanta{2, 4, 8};
  long long mlfq_boost = 0;   // every job to the top level every so many units; 0: never
  long long aging = 0;        // priority number down by one per so many units waited; 0: none
  long long switch_cost = 0;  // units spent on each context switch
  bool io_parallel = false;
  // CPUs sharing one ready queue (fcfs, sjf, srtf, the priority policies and
  // rr), and whether a job goes back to the CPU it last ran on when that one
  // is idle.
  int cpus = 1;
  bool affinity = false;  // every process its own I/O device; one device otherwise
  // Lottery and stride: each process's tickets in line order (empty: one
  // each), the seed of lottery's draws, and the number stride divides by.
  std::vector<long long> tickets;
  std::uint64_t seed = 1;
  long long stride_constant = 10000;
};

struct JobFigures {
  long long start = 0;  // first run
  long long finish = 0;
  long long response = 0;
  long long turnaround = 0;
  long long waiting = 0;
};

struct Schedule {
  SchedPolicy policy = SchedPolicy::fcfs;
  Timeline timeline;             // idle stretches (and switches) have no process
  Timeline io;                   // the I/O bursts, by the time each began
  std::vector<Timeline> cpus;    // with several CPUs, each one's (and `timeline` empty)
  std::vector<JobFigures> jobs;  // in the workload's order
  long long context_switches = 0;
  long long busy = 0;
  long long io_busy = 0;  // the units of I/O bursts
  long long last_finish = 0;
  // What decided each dispatch, in time order, where the policy's choice is
  // not plain from the chart (hrrn's ratios, lottery's draws, stride's passes).
  std::vector<std::string> choices;

  double average_waiting() const;
  double average_turnaround() const;
  double average_response() const;
  double utilisation() const;     // busy time / last finish
  double io_utilisation() const;  // I/O time / last finish
  double throughput() const;      // jobs / last finish
};

// The schedule of `jobs` (in line order) under one policy.
Schedule schedule(SchedPolicy policy, const std::vector<Job>& jobs, const SchedOptions& options);

}  // namespace study
