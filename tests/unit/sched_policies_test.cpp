// The scheduling engines: textbook examples, the tie and switch rules, and a
// unit-by-unit reference simulation on small random workloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "study/policies/realtime.h"
#include "study/policies/schedule.h"

namespace {

using study::Job;
using study::SchedOptions;
using study::SchedPolicy;

// The timeline as "A0-2 B2-4 -4-5 ~5-6" (idle has no name; a switch is "~").
std::string chart(const study::Timeline& timeline) {
  // Name and start run together: "P10-1" is P1 from 0 to 1. The first segment is known by its
  // address, so equal segments later on still get their blank.
  std::ostringstream out;
  for (const study::Segment& seg : timeline)
    out << (&seg == &timeline.front() ? "" : " ") << seg.process.value_or(seg.switching ? "~" : "-")
        << seg.start << '-' << seg.end;
  return out.str();
}
std::string chart(const study::Schedule& s) {
  return chart(s.timeline);
}

TEST(SchedPolicies, ShortestRemainingTimeTextbookExample) {
  const std::vector<Job> jobs{{"P1", 0, 8, 0}, {"P2", 1, 4, 0}, {"P3", 2, 9, 0}, {"P4", 3, 5, 0}};
  const study::Schedule s = study::schedule(SchedPolicy::srtf, jobs, {});
  // At 1 P2 needs 4 against P1's remaining 7 and takes the CPU. The waits are 9, 0, 15 and 2,
  // which sum to 26 and average 6.5.
  EXPECT_EQ(chart(s), "P10-1 P21-5 P45-10 P110-17 P317-26");
  EXPECT_DOUBLE_EQ(s.average_waiting(), 6.5);
  EXPECT_EQ(s.context_switches, 4);
  EXPECT_DOUBLE_EQ(s.utilisation(), 1.0);
}

TEST(SchedPolicies, FeedbackQueuesDemoteAndPreemptKeepingTimeUsed) {
  const std::vector<Job> jobs{{"A", 0, 7, 0}, {"B", 1, 3, 0}, {"C", 2, 2, 0}, {"D", 7, 1, 0}};
  const study::Schedule s = study::schedule(SchedPolicy::mlfq, jobs, {});
  // D arrives at 7 on the top level and takes the CPU from A one unit into A's second turn. B,
  // already waiting, goes before A, which has its last 4 units from 9.
  EXPECT_EQ(chart(s), "A0-2 B2-4 C4-6 A6-7 D7-8 B8-9 A9-13");
  EXPECT_EQ(s.jobs[0].finish, 13);
  EXPECT_EQ(s.jobs[3].response, 0);
}

TEST(SchedPolicies, FeedbackBoostMovesEveryJobToTheTop) {
  SchedOptions options;
  options.mlfq_quanta = {2, 10};
  const std::vector<Job> jobs{{"A", 0, 6, 0}, {"B", 0, 6, 0}};
  EXPECT_EQ(chart(study::schedule(SchedPolicy::mlfq, jobs, options)), "A0-2 B2-4 A4-8 B8-12");
  // Boosts at 3, 6 and 9 give the running job a fresh top-level quantum.
  options.mlfq_boost = 3;
  // At 3 B has used one unit and starts a new quantum of 2, so it runs to 5; the same happens to A
  // at 6, which runs to 8, and to B at 9, which runs to 11.
  EXPECT_EQ(chart(study::schedule(SchedPolicy::mlfq, jobs, options)),
            "A0-2 B2-5 A5-8 B8-11 A11-12");
}

TEST(SchedPolicies, RoundRobinArrivalAtSliceEndGoesFirstUnlessAskedOtherwise) {
  const std::vector<Job> jobs{{"A", 0, 5, 0}, {"B", 0, 2, 0}, {"C", 2, 2, 0}};
  SchedOptions options;
  options.quantum = 2;
  // C arrives just as A's first slice ends and is queued ahead of it. From 6 A is alone, so the
  // end of its slice at 8 leaves no mark in the chart.
  EXPECT_EQ(chart(study::schedule(SchedPolicy::rr, jobs, options)), "A0-2 B2-4 C4-6 A6-9");
  const std::vector<Job> late{{"A", 0, 4, 0}, {"B", 2, 2, 0}};
  EXPECT_EQ(chart(study::schedule(SchedPolicy::rr, late, options)), "A0-2 B2-4 A4-6");
  // Now A is queued before B at 2, is picked again at once, and its two slices join into one
  // segment.
  options.preempted_first = true;
  EXPECT_EQ(chart(study::schedule(SchedPolicy::rr, late, options)), "A0-4 B4-6");
}

TEST(SchedPolicies, SwitchCostIsSwitchTimeAndTheChoiceIsMadeAfterIt) {
  SchedOptions options;
  options.switch_cost = 1;
  const std::vector<Job> jobs{{"A", 0, 2, 0}, {"B", 0, 3, 0}, {"C", 3, 1, 0}};
  const study::Schedule s = study::schedule(SchedPolicy::sjf, jobs, options);
  // After A, the switch runs to 3; C (arrived at 3) is then the shortest.
  EXPECT_EQ(chart(s), "A0-2 ~2-3 C3-4 ~4-5 B5-8");
  EXPECT_EQ(s.context_switches, 2);
  // Six units of work in eight: the two spent switching count as time but not as use.
  EXPECT_DOUBLE_EQ(s.utilisation(), 6.0 / 8.0);
}

TEST(SchedPolicies, ADispatchAfterIdleTimeIsNoSwitchAndCostsNothing) {
  SchedOptions options;
  options.switch_cost = 1;
  const std::vector<Job> jobs{{"A", 0, 3, 0}, {"B", 1, 2, 0}, {"C", 10, 2, 0}};
  for (SchedPolicy policy : {SchedPolicy::fcfs, SchedPolicy::rr, SchedPolicy::mlfq}) {
    // One level with a quantum of 8, longer than any burst here, so the feedback queues have no
    // cause to preempt and must give the same chart as the other two.
    options.mlfq_quanta = {8};
    const study::Schedule s = study::schedule(policy, jobs, options);
    EXPECT_EQ(chart(s), "A0-3 ~3-4 B4-6 -6-10 C10-12") << study::policy_name(policy);
    EXPECT_EQ(s.context_switches, 1);
  }
}

TEST(SchedPolicies, IdleUntilArrivalIsNoSwitch) {
  const std::vector<Job> jobs{{"A", 2, 1, 0}, {"B", 5, 1, 0}};
  const study::Schedule s = study::schedule(SchedPolicy::fcfs, jobs, {});
  EXPECT_EQ(chart(s), "-0-2 A2-3 -3-5 B5-6");
  EXPECT_EQ(s.context_switches, 0);
  // Idle time counts: two jobs over the whole 6 units, not over the 2 that were worked.
  EXPECT_DOUBLE_EQ(s.throughput(), 2.0 / 6.0);
}

TEST(SchedPolicies, AgingLiftsAWaitingJobPastTheRunningOne) {
  SchedOptions options;
  options.aging = 2;
  // B (priority 3) waits from 1; after 4 units waited it is at 1, better than A's 2.
  const std::vector<Job> jobs{{"A", 0, 10, 2}, {"B", 1, 2, 3}};
  // At 3 B has only risen to 2, level with A, and a tie does not preempt; that is why A keeps the
  // CPU until 5.
  EXPECT_EQ(chart(study::schedule(SchedPolicy::priority_preemptive, jobs, options)),
            "A0-5 B5-7 A7-12");
  options.aging = 0;
  EXPECT_EQ(chart(study::schedule(SchedPolicy::priority_preemptive, jobs, options)),
            "A0-10 B10-12");
}

// The five processes of the textbook's comparison of the policies.
const std::vector<Job> five{
    {"A", 0, 3, 0}, {"B", 2, 6, 0}, {"C", 4, 4, 0}, {"D", 6, 5, 0}, {"E", 8, 2, 0}};

TEST(SchedPolicies, HighestResponseRatioTextbookExampleWithTheRatiosOfEachChoice) {
  const study::Schedule s = study::schedule(SchedPolicy::hrrn, five, {});
  EXPECT_EQ(chart(s), "A0-3 B3-9 C9-13 E13-15 D15-20");
  // The turnarounds are 3, 7, 9, 14 and 7, 40 in all. The five choices expected below include
  // those at 0 and 3, where a single job was ready.
  EXPECT_DOUBLE_EQ(s.average_turnaround(), 8.0);
  ASSERT_EQ(s.choices.size(), 5u);
  EXPECT_EQ(s.choices[2],
            "at 9: C (5 + 4) / 4 = 2.25, D (3 + 5) / 5 = 1.60, E (1 + 2) / 2 = 1.50; C runs");
  EXPECT_EQ(s.choices[3], "at 13: D (7 + 5) / 5 = 2.40, E (5 + 2) / 2 = 3.50; E runs");
}

TEST(SchedPolicies, LotteryDrawsArePinnedBySeed) {
  SchedOptions options;
  options.quantum = 2;
  // Tickets go by the order of the jobs, A having 3 and C 2. They are numbered afresh from 0 among
  // the ready jobs at each draw, so at 9, with A and C finished, B, D and E hold 0, 1 and 2.
  options.tickets = {3, 1, 2, 1, 1};
  const study::Schedule s = study::schedule(SchedPolicy::lottery, five, options);
  // The chart holds for one sequence of draws: an added draw, or ready jobs numbered in another
  // order, changes it.
  EXPECT_EQ(chart(s), "A0-3 B3-5 C5-9 E9-11 D11-15 B15-17 D17-18 B18-20");
  EXPECT_EQ(s.choices[1], "at 2: ticket 2 drawn from 0-3 (A 0-2, B 3); A runs");
  EXPECT_EQ(s.choices[5], "at 9: ticket 2 drawn from 0-2 (B 0, D 1, E 2); E runs");
  options.seed = 7;
  // The same seed must repeat its chart, and this other seed must give one that differs from the
  // first.
  EXPECT_EQ(chart(study::schedule(SchedPolicy::lottery, five, options)),
            chart(study::schedule(SchedPolicy::lottery, five, options)));
  EXPECT_NE(chart(study::schedule(SchedPolicy::lottery, five, options)), chart(s));
}

TEST(SchedPolicies, StrideTextbookExampleRunsInProportionToTheTickets) {
  SchedOptions options;
  options.quantum = 1;
  options.tickets = {100, 50, 250};
  const std::vector<Job> jobs{{"A", 0, 4, 0}, {"B", 0, 2, 0}, {"C", 0, 10, 0}};
  // Strides 100, 200 and 40; a tie of passes goes to the earlier line.
  const study::Schedule s = study::schedule(SchedPolicy::stride, jobs, options);
  // After A and B have run once their passes are 100 and 200; C runs at 0, 40 and 80 and reaches
  // 120, so A is lowest at 5. At 8 all three stand at 200 and A, the first line, wins. The text is
  // cut inside the last segment compared.
  EXPECT_EQ(chart(s).substr(0, 46), "A0-1 B1-2 C2-5 A5-6 C6-8 A8-9 B9-10 C10-13 A13");
  // With a quantum of 1 there is a choice every unit, so choice 5 is the one at time 5, though the
  // chart joins C's three units into one segment.
  EXPECT_EQ(s.choices[5], "at 5: pass A 100, B 200, C 120; A runs, its pass up by 100 to 200");
}

TEST(SchedPolicies, FeedbackQueuesLastLevelFirstComeFirstServed) {
  SchedOptions options;
  options.mlfq_quanta = {2, study::unlimited_quantum};
  const std::vector<Job> jobs{{"A", 0, 10, 0}, {"B", 0, 10, 0}};
  // Once on the last level A runs its remaining 8 units without a break. With a quantum of 4
  // there, below, a job that uses it up goes to the back of the same level, and the two alternate.
  EXPECT_EQ(chart(study::schedule(SchedPolicy::mlfq, jobs, options)), "A0-2 B2-4 A4-12 B12-20");
  options.mlfq_quanta = {2, 4};
  EXPECT_EQ(chart(study::schedule(SchedPolicy::mlfq, jobs, options)),
            "A0-2 B2-4 A4-8 B8-12 A12-16 B16-20");
}

std::string chart(const study::RtSchedule& s) {
  return chart(s.timeline);
}

TEST(SchedPolicies, RateMonotonicMissesADeadlineThatEarliestDeadlineFirstMeets) {
  const std::vector<study::PeriodicTask> tasks{{"P1", 50, 25, 50}, {"P2", 80, 35, 80}};
  const study::RtSchedule rm = study::schedule_periodic(study::RtPolicy::rm, tasks);
  // The least common multiple of 50 and 80, which holds 8 releases of P1 and 5 of P2.
  EXPECT_EQ(rm.hyperperiod, 400);
  EXPECT_EQ(chart(rm).substr(0, 37), "P10-25 P225-50 P150-75 P275-100 P1100");
  // By 80 P2 has had 25 to 50 and 75 to 80, 30 of its 35 units. Its next release comes at that
  // moment, so the chart shows one unbroken segment from 75 to 100.
  ASSERT_EQ(rm.missed.size(), 1u);
  EXPECT_EQ(std::tuple(rm.missed[0].task, rm.missed[0].release, rm.missed[0].deadline),
            std::tuple(1, 0LL, 80LL));
  const study::RtSchedule edf = study::schedule_periodic(study::RtPolicy::edf, tasks);
  // At 50 the new P1 is due at 100 and P2 at 80, so P2 runs on to 60 and meets its deadline.
  EXPECT_EQ(chart(edf).substr(0, 42), "P10-25 P225-60 P160-85 P285-100 P1100-125 ");
  EXPECT_TRUE(edf.missed.empty());
  EXPECT_EQ(edf.busy, 8 * 25 + 5 * 35);
  const study::BoundTest bound = study::bound_test(study::RtPolicy::rm, tasks);
  // 25/50 + 35/80. For two tasks the rate monotonic limit is 2 * (sqrt(2) - 1), about 0.828, which
  // this load exceeds; for earliest deadline first the limit is 1.
  EXPECT_DOUBLE_EQ(bound.utilisation, 0.9375);
  EXPECT_NEAR(bound.limit, 0.828427, 1e-6);
  EXPECT_DOUBLE_EQ(study::bound_test(study::RtPolicy::edf, tasks).limit, 1.0);
}

TEST(SchedPolicies, AShortDeadlineIsMissedAndTheJobGivenUpThen) {
  // B's deadline 3 after each release: under rm A (period 4) runs first.
  const std::vector<study::PeriodicTask> tasks{{"A", 4, 2, 4}, {"B", 8, 2, 3}};
  const study::RtSchedule rm = study::schedule_periodic(study::RtPolicy::rm, tasks);
  // B gets one of its two units before 3 and is then dropped: the CPU stays idle from 3 to 4 and
  // does not finish it late.
  EXPECT_EQ(chart(rm), "A0-2 B2-3 -3-4 A4-6 -6-8");
  ASSERT_EQ(rm.missed.size(), 1u);
  EXPECT_EQ(rm.missed[0].deadline, 3);
  // B, due at 3, goes before A, due at 4. A's second job is released at 4 just as its first ends,
  // so the two show as one segment.
  EXPECT_EQ(chart(study::schedule_periodic(study::RtPolicy::edf, tasks)), "B0-2 A2-6 -6-8");
}

TEST(SchedPolicies, IoBurstsTakeTheProcessOffTheCpuAndWaitingIsReadyQueueTimeOnly) {
  // P1: CPU 5, I/O 3, CPU 4, I/O 2, CPU 1; P2: CPU 3, I/O 4, CPU 2.
  const std::vector<Job> jobs{
      {"P1", 0, 10, 0, {5, 3, 4, 2, 1}}, {"P2", 2, 5, 0, {3, 4, 2}}, {"P3", 4, 2, 0, {}}};
  const study::Schedule s = study::schedule(SchedPolicy::fcfs, jobs, {});
  // At 8 P3 (ready since 4) goes before P1 (back from I/O at 8).
  EXPECT_EQ(chart(s), "P10-5 P25-8 P38-10 P110-14 P214-16 P116-17");
  EXPECT_EQ(chart(s.io), "P15-8 P28-12 P114-16");
  // P1 waits only from 8 to 10. P2 waits from 2 to 5 and, back from its I/O at 12, until 14, which
  // makes 5. P3 waits from 4 to 8.
  EXPECT_EQ(std::tuple(s.jobs[0].waiting, s.jobs[1].waiting, s.jobs[2].waiting),
            std::tuple(2LL, 5LL, 4LL));
  EXPECT_DOUBLE_EQ(s.io_utilisation(), 9.0 / 17.0);
}

TEST(SchedPolicies, OneIoDeviceServesFirstComeFirstServedUnlessParallel) {
  const std::vector<Job> jobs{{"A", 0, 3, 0, {2, 5, 1}}, {"B", 0, 3, 0, {2, 5, 1}}};
  SchedOptions options;
  // B asks for the device at 4 and gets it at 7, when A's I/O ends. In parallel, below, it starts
  // at 4.
  EXPECT_EQ(chart(study::schedule(SchedPolicy::rr, jobs, options).io), "A2-7 B7-12");
  EXPECT_EQ(chart(study::schedule(SchedPolicy::rr, jobs, options)),
            "A0-2 B2-4 -4-7 A7-8 -8-12 B12-13");
  options.io_parallel = true;
  const study::Schedule s = study::schedule(SchedPolicy::srtf, jobs, options);
  EXPECT_EQ(chart(s.io), "A2-7 B4-9");
  EXPECT_EQ(chart(s), "A0-2 B2-4 -4-7 A7-8 -8-9 B9-10");
  // Only the units from 0 to 2: back from its I/O at 9, B finds the CPU free.
  EXPECT_EQ(s.jobs[1].waiting, 2);
}

TEST(SchedPolicies, AJobOfNoTimeEndsAsItIsDispatched) {
  // Typed workloads the practice diagnosis reads may hold one.
  const std::vector<Job> jobs{{"A", 0, 0, 0}, {"B", 1, 2, 0}};
  for (SchedPolicy policy : study::all_sched_policies) {
    const study::Schedule s = study::schedule(policy, jobs, {});
    // A must end at 0 under every policy, without a unit of time passing, and must not delay B,
    // which runs from 1 to 3.
    EXPECT_EQ(std::tuple(s.jobs[0].finish, s.jobs[1].finish), std::tuple(0LL, 3LL))
        << study::policy_name(policy);
  }
}

TEST(SchedPolicies, TwoCpusShareOneReadyQueueTiesToTheLowestIdleCpu) {
  SchedOptions options;
  options.cpus = 2;
  const std::vector<Job> jobs{{"A", 0, 4, 0}, {"B", 0, 3, 0}, {"C", 1, 2, 0}, {"D", 2, 1, 0}};
  const study::Schedule fcfs = study::schedule(SchedPolicy::fcfs, jobs, options);
  ASSERT_EQ(fcfs.cpus.size(), 2u);
  EXPECT_EQ(chart(fcfs.cpus[0]), "A0-4 D4-5");
  EXPECT_EQ(chart(fcfs.cpus[1]), "B0-3 C3-5");
  // Ten units of work over two CPUs for 5 units each.
  EXPECT_DOUBLE_EQ(fcfs.utilisation(), 10.0 / 10.0);
  // srtf: C takes the CPU of the worse of the two running jobs.
  const std::vector<Job> three{{"A", 0, 5, 0}, {"B", 0, 4, 0}, {"C", 1, 1, 0}};
  const study::Schedule srtf = study::schedule(SchedPolicy::srtf, three, options);
  // B has less left than A, so it gets CPU 0. At 1 A has 4 left and B 3, so C displaces A on CPU
  // 1. A CPU that runs out of work is shown idle up to the common end, here 6.
  EXPECT_EQ(chart(srtf.cpus[0]), "B0-4 -4-6");
  EXPECT_EQ(chart(srtf.cpus[1]), "A0-1 C1-2 A2-6");
  EXPECT_EQ(srtf.context_switches, 2);
}

TEST(SchedPolicies, AffinityKeepsAJobOnItsLastCpuWhenThatOneIsIdle) {
  SchedOptions options;
  options.cpus = 2;
  options.quantum = 2;
  // At 2 A finishes and B's quantum runs out together, so both CPUs are free when B is placed;
  // only the affinity rule tells the two charts apart.
  const std::vector<Job> jobs{{"A", 0, 2, 0}, {"B", 0, 4, 0}};
  EXPECT_EQ(chart(study::schedule(SchedPolicy::rr, jobs, options).cpus[0]), "A0-2 B2-4");
  options.affinity = true;
  const study::Schedule s = study::schedule(SchedPolicy::rr, jobs, options);
  EXPECT_EQ(chart(s.cpus[0]), "A0-2 -2-4");
  EXPECT_EQ(chart(s.cpus[1]), "B0-4");
}

// A unit-by-unit reference: each unit, the rules choose who runs it.
struct Reference {
  // Held by reference, so the jobs must outlive this object.
  const std::vector<Job>& jobs;
  SchedPolicy policy;
  // Read for round robin alone; it has to equal the quantum in the options given to the engine.
  long long quantum;

  // Steps through time a unit at a time: take in arrivals, settle who runs, run one unit. Each
  // burst must be at least 1, since a job is finished when its count drops to 0 and one that
  // starts there would keep the loop from ending.
  std::vector<long long> finishes() const {
    const size_t n = jobs.size();
    std::vector<long long> left(n), finish(n, -1);
    for (size_t j = 0; j < n; ++j) left[j] = jobs[j].burst;
    std::vector<int> queue;  // round robin
    int current = -1;
    long long slice = 0;
    size_t done = 0;
    for (long long t = 0; done < n; ++t) {
      // Arrivals are queued before a job whose slice ends at the same moment, the engine's default
      // order; arrivals of one moment go by line.
      for (size_t j = 0; j < n; ++j)
        if (jobs[j].arrival == t) queue.push_back(int(j));
      if (policy != SchedPolicy::rr) {
        current = choose(current, left, t);
      } else {
        // The job goes to the back and gives up the CPU; if nobody else waits it is taken straight
        // out again with a new slice.
        if (current >= 0 && slice == quantum) queue.push_back(std::exchange(current, -1));
        if (current < 0 && !queue.empty()) {
          current = queue.front();
          queue.erase(queue.begin());
          slice = 0;
        }
      }
      if (current < 0) continue;
      ++slice;
      // Unit t runs from t to t + 1, hence the finish. Freeing the CPU here keeps a finished job
      // from being seen as the running one in the next round.
      if (--left[current] == 0) finish[current] = t + 1, ++done, current = -1;
    }
    return finish;
  }

  // The smaller value wins, also for priorities. First come first served gets 0 for all, which
  // leaves the order to the arrival time.
  long long key(int j, const std::vector<long long>& left) const {
    if (policy == SchedPolicy::sjf) return jobs[j].burst;
    if (policy == SchedPolicy::srtf) return left[j];
    if (policy == SchedPolicy::priority || policy == SchedPolicy::priority_preemptive)
      return jobs[j].priority;
    return 0;
  }

  int choose(int current, const std::vector<long long>& left, long long t) const {
    int best = -1;
    for (size_t j = 0; j < jobs.size(); ++j) {
      if (jobs[j].arrival > t || left[j] == 0) continue;
      // Equal keys go to the earlier arrival, then to the earlier line.
      if (best < 0 || std::tuple(key(int(j), left), jobs[j].arrival, j) <
                          std::tuple(key(best, left), jobs[best].arrival, size_t(best)))
        best = int(j);
    }
    const bool preemptive =
        policy == SchedPolicy::srtf || policy == SchedPolicy::priority_preemptive;
    // A running job has arrived and has work left, so best is set whenever current is. Only a
    // strictly smaller key preempts, even if the other job arrived earlier.
    if (current >= 0 && (!preemptive || key(best, left) >= key(current, left))) return current;
    return best;
  }
};

TEST(SchedPolicies, AgreeWithAUnitByUnitReferenceOnRandomWorkloads) {
  std::mt19937 random(7);
  const SchedPolicy policies[] = {SchedPolicy::fcfs,
                                  SchedPolicy::sjf,
                                  SchedPolicy::srtf,
                                  SchedPolicy::priority,
                                  SchedPolicy::priority_preemptive,
                                  SchedPolicy::rr};
  SchedOptions options;
  options.quantum = 2;
  for (int round = 0; round < 300; ++round) {
    std::vector<Job> jobs;
    const int count = 1 + int(random() % 6);
    // Small ranges make ties and idle gaps common: arrivals 0 to 7, bursts 1 to 6, priorities 0 to
    // 2. A braced list is evaluated from left to right, so a given draw always lands in the same
    // field.
    for (int j = 0; j < count; ++j)
      jobs.push_back({std::string(1, char('a' + j)), long(random() % 8), 1 + long(random() % 6),
                      long(random() % 3)});
    for (SchedPolicy policy : policies) {
      const study::Schedule s = study::schedule(policy, jobs, options);
      const std::vector<long long> expected = Reference{jobs, policy, 2}.finishes();
      for (int j = 0; j < count; ++j)
        ASSERT_EQ(s.jobs[j].finish, expected[j])
            << study::policy_name(policy) << " round " << round << " job " << j;
    }
  }
}

// The feedback queues a unit at a time: at each moment the job whose
// quantum ran out moves down, arrivals join the top, a boost falls due, a
// higher level preempts; then one unit runs.
std::vector<long long> feedback_finishes(const std::vector<Job>& jobs, const SchedOptions& o) {
  // A job's level and time used are kept apart from the queues, so a preempted job finds its
  // partly used quantum again. As in the reference above, bursts must be at least 1.
  const size_t levels = o.mlfq_quanta.size();
  std::vector<std::deque<int>> queues(levels);
  std::vector<size_t> level(jobs.size());
  std::vector<long long> used(jobs.size()), left(jobs.size()), finish(jobs.size());
  for (size_t j = 0; j < jobs.size(); ++j) left[j] = jobs[j].burst;
  int current = -1;
  size_t done = 0;
  for (long long t = 0; done < jobs.size(); ++t) {
    int expired = -1;
    if (current >= 0 && used[current] == o.mlfq_quanta[level[current]]) {
      // On the last level the minimum holds the job where it is, with a new quantum.
      level[current] = std::min(level[current] + 1, levels - 1), used[current] = 0;
      expired = std::exchange(current, -1);
    }
    // Arrivals join queue 0 and an expired job lands there only if there is a single level, so
    // just then does this order matter.
    if (expired >= 0 && o.preempted_first) queues[level[expired]].push_back(expired);
    for (size_t j = 0; j < jobs.size(); ++j)
      if (jobs[j].arrival == t) queues[0].push_back(int(j)), level[j] = 0, used[j] = 0;
    if (expired >= 0 && !o.preempted_first) queues[level[expired]].push_back(expired);
    // The lower queues are appended to the top one in order of level, behind the jobs already
    // there. Every queued job and the running one start a new quantum; the running job keeps the
    // CPU.
    if (o.mlfq_boost > 0 && t > 0 && t % o.mlfq_boost == 0) {
      for (size_t l = 1; l < levels; ++l) {
        for (int j : queues[l]) queues[0].push_back(j);
        queues[l].clear();
      }
      for (int j : queues[0]) level[j] = 0, used[j] = 0;
      if (current >= 0) level[current] = 0, used[current] = 0;
    }
    // A preempted job goes to the back of its own level with its time used kept. The queue is
    // looked up before the exchange sets current to -1, an order C++17 guarantees, and the loop
    // then stops on that -1.
    for (size_t l = 0; current >= 0 && l < level[current]; ++l)
      if (!queues[l].empty()) queues[level[current]].push_back(std::exchange(current, -1));
    // Takes the front of the highest level that has a job; if none has, the CPU idles for this
    // unit.
    for (size_t l = 0; current < 0 && l < levels; ++l)
      if (!queues[l].empty()) current = queues[l].front(), queues[l].pop_front();
    if (current < 0) continue;
    ++used[current];
    if (--left[current] == 0) finish[current] = t + 1, ++done, current = -1;
  }
  return finish;
}

TEST(SchedPolicies, FeedbackQueuesAgreeWithAUnitByUnitReference) {
  std::mt19937 random(13);
  for (int round = 0; round < 400; ++round) {
    std::vector<Job> jobs;
    // The bound is drawn again before each job: 0 always passes and 6 never does, so a round has 1
    // to 6 jobs. Drawing it once would shift every later workload.
    for (int j = 0; j < 1 + int(random() % 6); ++j)
      jobs.push_back(
          {std::string(1, char('a' + j)), long(random() % 10), 1 + long(random() % 9), 0});
    SchedOptions options;
    // One to three levels with quanta of 1 to 4, and in about a third of the rounds no boost, so
    // single queues, demotion and boosts are all met in many combinations.
    options.mlfq_quanta.assign(1 + random() % 3, 0);
    for (long long& q : options.mlfq_quanta) q = 1 + long(random() % 4);
    options.mlfq_boost = random() % 3 == 0 ? 0 : 1 + long(random() % 8);
    options.preempted_first = random() % 2 == 0;
    const study::Schedule s = study::schedule(SchedPolicy::mlfq, jobs, options);
    const std::vector<long long> expected = feedback_finishes(jobs, options);
    for (size_t j = 0; j < jobs.size(); ++j)
      ASSERT_EQ(s.jobs[j].finish, expected[j]) << "round " << round << " job " << j;
  }
}

}  // namespace
