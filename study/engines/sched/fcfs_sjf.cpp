// fcfs_sjf.cpp: the engines of inorder and burstord.
#include "study/engines/sched/fcfs_sjf.h"

#include <string>

#include "study/number_text.h"

namespace study {

namespace {

// The names still to run after position "done" in the running order.
std::vector<std::string> waiting_after(const std::vector<std::string>& order, std::size_t done) {
  // The + 1 leaves out the job now running; for the last job the range is empty. The position has
  // to lie inside the order.
  return std::vector<std::string>(order.begin() + static_cast<long>(done + 1), order.end());
}

// Only the first negative burst gets a note, standing for all of them.
void note_negative_bursts(SchedulerRun& run) {
  for (const ProcessFigures& p : run.processes)
    if (p.burst < 0) {
      run.notes.push_back("A negative time such as " + p.name + "'s " + n(p.burst) +
                          " is no real burst; the program adds it as it stands.");
      return;
    }
}

}  // namespace

SchedulerRun run_inorder(const std::vector<TypedJob>& jobs) {
  SchedulerRun run;
  std::vector<std::string> order;
  for (const TypedJob& job : jobs) order.push_back(job.name);
  long long clock = 0, total = 0;
  for (std::size_t i = 0; i < jobs.size(); i++) {
    const TypedJob& job = jobs[i];
    // Summed as long long, so many large int bursts do not overflow. A negative burst sets the
    // clock back, and the next job starts from that earlier time.
    long long finish = clock + job.burst;
    run.timeline.push_back({job.name, clock, finish});
    run.events.push_back({clock,
                          job.name + " runs: it is typed " +
                              (i == 0 ? std::string("first") : "next") +
                              ", and every process is there from time 0",
                          waiting_after(order, i)});
    // With arrival 0, the clock at the start is the waiting time and the finish is also the
    // turnaround time, hence the repeated value.
    run.processes.push_back({job.name, 0, job.burst, finish, finish, clock});
    // The text rebuilds the clock from the row before, which is already stored: for bursts 5 3 8
    // the third job waits 8 = 5 + 3, and the total comes to 0 + 5 + 8 = 13.
    if (i == 0)
      run.figures.push_back(job.name + " waits 0: it is typed first");
    else
      run.figures.push_back(job.name + " waits " + n(clock) + " = " + jobs[i - 1].name + " waits " +
                            n(run.processes[i - 1].waiting) + " + " + jobs[i - 1].name + " needs " +
                            n(jobs[i - 1].burst));
    // Has to come before the clock moves on, as it adds this job's starting time.
    total += clock;
    clock = finish;
  }
  run.figures.push_back("total waiting time " + n(total) + ", the sum of the waiting times");
  run.notes.push_back(
      "First come, first served as in the textbook: every process arrives at time 0, in the "
      "order typed.");
  note_negative_bursts(run);
  return run;
}

namespace {

// burstord's sort: entry i exchanged with every later smaller burst. "who"
// gets the typed position of each entry, exchanged along with it.
std::vector<int> sorted_bursts(const std::vector<int>& bursts, std::vector<std::size_t>& who) {
  std::vector<int> bt = bursts;
  // The caller has to pass "who" empty, as the positions are appended.
  for (std::size_t i = 0; i < bt.size(); i++) who.push_back(i);
  // The strict comparison does not exchange two equal bursts with each other, yet a smaller one
  // can carry an entry past its equal: 5 5 3 becomes 3 5 5 with "who" 2 1 0, so the third job runs
  // first, then the second, then the first.
  for (std::size_t i = 0; i < bt.size(); i++)
    for (std::size_t j = i + 1; j < bt.size(); j++)
      if (bt[i] > bt[j]) {
        std::swap(bt[i], bt[j]);
        std::swap(who[i], who[j]);
      }
  return bt;
}

}  // namespace

// Bursts 6 2 4 run as J2 J3 J1, starting at 0, 2 and 6 and ending at 2, 6 and 12: total waiting 8,
// total turnaround 20.
SchedulerRun run_burstord(const std::vector<int>& bursts) {
  std::vector<std::size_t> who;
  std::vector<int> bt = sorted_bursts(bursts, who);
  SchedulerRun run;
  std::vector<std::string> order;
  for (std::size_t i : who) order.push_back("J" + n(static_cast<long long>(i) + 1));
  long long clock = 0;
  bool ties_reordered = false;
  for (std::size_t i = 0; i < bt.size(); i++) {
    long long finish = clock + bt[i];
    run.timeline.push_back({order[i], clock, finish});
    run.events.push_back({clock,
                          order[i] + " runs: its burst " + n(bt[i]) +
                              (i == 0 ? " is the smallest" : " is the smallest left"),
                          waiting_after(order, i)});
    run.processes.push_back({order[i], 0, bt[i], finish, finish, clock});
    run.figures.push_back(order[i] + " (burst " + n(bt[i]) + ") starts at " + n(clock) +
                          ", ends at " + n(clock) + " + " + n(bt[i]) + " = " + n(finish) +
                          " and waits " + n(clock) + ", its starting time");
    // Equal bursts stand side by side after the sort, so comparing neighbours is enough to catch a
    // pair out of typed order.
    if (i > 0 && bt[i] == bt[i - 1] && who[i] < who[i - 1]) ties_reordered = true;
    clock = finish;
  }
  long long waiting = 0, turnaround = 0;
  for (const ProcessFigures& p : run.processes) waiting += p.waiting, turnaround += p.finish;
  run.figures.push_back("total waiting time " + n(waiting) +
                        " and total starting time: the sum of the starting times");
  run.figures.push_back("total turnaround time " + n(turnaround) + ": the sum of the end times");
  run.notes.push_back(
      "Every job is there from time 0, so a job's waiting time is its starting time and its "
      "turnaround time is its end time.");
  if (ties_reordered)
    run.notes.push_back(
        "Equal bursts: the textbook runs them in the order typed; this sort, exchanging entry i "
        "with every later smaller burst, can run them in another order, as it does here.");
  note_negative_bursts(run);
  return run;
}

}  // namespace study
