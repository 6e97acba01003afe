// program_sched.cpp: the four schedulers' problems, each by its own rules, as
// osdemo's programs compute them, with the usual wrong rules' figures. The
// student gives each process's waiting time in the order of the program's
// table, then the averages.
#include <algorithm>
#include <cstdio>

#include "study/engines/sched/fcfs_sjf.h"
#include "study/engines/sched/slicer.h"
#include "study/engines/sched/turnque.h"
#include "study/mistakes/program_problems.h"
#include "study/mistakes/sched_cells.h"
#include "study/policies/schedule.h"

namespace practice {
namespace {

using study::SchedPolicy;
using study::TypedJob;

// A rule's figures per job name, as one rule computes them.
using ByName = std::vector<std::pair<std::string, study::ProcessFigures>>;

// A textbook policy's figures for the same jobs.
ByName policy_figures(SchedPolicy policy, const std::vector<TypedJob>& jobs, long long quantum) {
  std::vector<study::Job> work;
  for (const TypedJob& job : jobs) work.push_back({job.name, job.arrival, job.burst, 0});
  study::SchedOptions options;
  // This matters to round robin alone; first come, first served and shortest job first run each
  // job to its end.
  options.quantum = quantum;
  const auto schedule = study::schedule(policy, work, options);
  ByName figures;
  for (size_t i = 0; i < jobs.size(); i++) {
    // Figures are paired with jobs by index, so the schedule's jobs have to be in the order they
    // were passed in.
    const auto& f = schedule.jobs[i];
    figures.push_back(
        {jobs[i].name,
         {jobs[i].name, jobs[i].arrival, jobs[i].burst, f.finish, f.turnaround, f.waiting}});
  }
  return figures;
}

// The figures in the order of the program's table.
Figures in_table_order(const study::SchedulerRun& table, const ByName& figures) {
  // Rows are matched by name because a policy's figures come in typed order and the table may be
  // sorted. For bursts 6 and 2 burstord lists J2 before J1, so the first come, first served waits
  // 0 and 6 become 6 and 0. Names have to be unique: two jobs of one name would each match both
  // rows and give four entries for two.
  Figures ordered;
  for (const auto& row : table.processes)
    for (const auto& [name, f] : figures)
      if (name == row.name) {
        ordered.waiting.push_back(f.waiting);
        ordered.turnaround.push_back(f.turnaround);
      }
  return ordered;
}

// The jobs stay in typed order while run.processes follows the program's table, so the two must
// not be paired by index. A quantum of 0 marks the programs that are not given one.
struct Program {
  std::vector<TypedJob> jobs;
  int quantum = 0;  // turnque's
  study::SchedulerRun run;
};

// The wrong rules every scheduler shares.
std::vector<WrongRule> shared_rules(const study::SchedulerRun& run) {
  const Figures right = figures_of(run.processes);
  // Only the waiting column is replaced; the turnaround column stays right, so under this mistake
  // both averages come out the same.
  Figures as_turnaround = right;
  as_turnaround.waiting = right.turnaround;
  Figures whole = right;
  // The waits themselves stay right and only the averages change: waits 0, 3 and 5 average 2
  // instead of 2.67.
  whole.whole_division = true;
  return {{"turnaround taken as waiting", values_of(as_turnaround)},
          {"the averages by whole-number division", values_of(whole)}};
}

// The column widths in the two formats below repeat those of their headings, so a change to one
// needs the same change to the other.
std::vector<std::string> jobs_given(const std::vector<TypedJob>& jobs, bool arrivals) {
  std::vector<std::string> given = {arrivals ? "job  arrival  burst" : "job  burst"};
  for (const TypedJob& job : jobs) {
    char line[80];
    if (arrivals)
      std::snprintf(line, sizeof line, "%-3s  %7d  %5d", job.name.c_str(), job.arrival, job.burst);
    else
      std::snprintf(line, sizeof line, "%-3s  %5d", job.name.c_str(), job.burst);
    given.push_back(line);
  }
  return given;
}

// The rule's lines, then the jobs.
Problem problem_of(const std::string& topic, const Program& program,
                   std::vector<std::string> given) {
  Problem problem;
  problem.topic = topic;
  // Only turnque is given a quantum, and it is also the one whose rule depends on arrivals, so the
  // quantum decides whether that column is shown.
  const auto jobs = jobs_given(program.jobs, program.quantum > 0);
  given.insert(given.end(), jobs.begin(), jobs.end());
  problem.given = std::move(given);
  problem.timeline = program.run.timeline;
  std::vector<std::string> names, steps;
  for (size_t i = 0; i < program.run.processes.size(); i++) {
    names.push_back(program.run.processes[i].name);
    // Names and steps are gathered in table order, an entry for each process; at() throws if the
    // run has fewer figures than processes.
    steps.push_back(program.run.figures.at(i));
  }
  // The order of these steps is the order the student reads: the events of the run, then each
  // job's step and the averages from add_sched_cells, then the notes.
  for (const auto& event : program.run.events)
    problem.explanation.push_back("at " + std::to_string(event.time) + ": " + event.text);
  add_sched_cells(problem, names, figures_of(program.run.processes), steps);
  for (const auto& note : program.run.notes) problem.explanation.push_back("Note: " + note);
  // This assigns the list, so a scheduler's own wrong rules have to be appended after problem_of
  // returns.
  problem.wrong_rules = shared_rules(program.run);
  return problem;
}

WrongRule policy_rule(const std::string& mistake, const Program& program, SchedPolicy policy) {
  // The 4 is used where the program has no quantum; the policies asked for in those cases are sjf
  // and fcfs, which do not slice.
  const long long quantum = program.quantum > 0 ? program.quantum : 4;
  return {mistake,
          values_of(in_table_order(program.run, policy_figures(policy, program.jobs, quantum)))};
}

}  // namespace

Problem inorder_problem(const std::vector<TypedJob>& jobs) {
  Program program{jobs, 0, study::run_inorder(jobs)};
  Problem problem = problem_of("inorder", program,
                               {"Rule (inorder): every process is there at time 0 and runs to its "
                                "end, in the order typed."});
  problem.wrong_rules.push_back(
      policy_rule("SJF where first come, first served is asked", program, SchedPolicy::sjf));
  return problem;
}

Problem burstord_problem(const std::vector<int>& bursts) {
  Program program{{}, 0, study::run_burstord(bursts)};
  // burstord is typed as bursts alone, so names are made up here. They have to match those in the
  // run's table, as in_table_order looks the jobs up by name.
  for (size_t i = 0; i < bursts.size(); i++)
    program.jobs.push_back({std::string("J").append(std::to_string(i + 1)), 0, bursts[i]});
  Problem problem = problem_of(
      "burstord", program,
      {"Rule (burstord): every job is there at time 0; the jobs run in ascending order "
       "of burst, equal bursts in the order typed. The table lists them in that order."});
  problem.wrong_rules.push_back(policy_rule(
      "first come, first served where SJF is asked (the order typed)", program, SchedPolicy::fcfs));
  return problem;
}

Problem slicer_problem(const std::vector<TypedJob>& jobs) {
  Program program{jobs, 0, study::run_slicer(jobs)};
  Problem problem = problem_of(
      "slicer", program,
      {"Rule (slicer): round robin with a quantum of 4; every process is there at time 0 and gets "
       "a first slice in the order typed; the rest of a process cut short goes to the end of the "
       "list."});
  problem.wrong_rules.push_back(policy_rule("first come, first served where round robin is asked",
                                            program, SchedPolicy::fcfs));
  // The usual slip in round robin: waiting is the start of the last slice less the time already
  // run, and here nothing is taken off. With bursts 6 and 3 and a quantum of 4, the first process
  // runs 0-4 and 7-9, so this rule says 7 where the right wait is 3.
  Figures last_start = figures_of(program.run.processes);
  for (size_t i = 0; i < program.run.processes.size(); i++) {
    long long start = 0;
    // Each matching segment overwrites the one before, so the last in the timeline is kept.
    for (const auto& segment : program.run.timeline)
      if (segment.process == program.run.processes[i].name) start = segment.start;
    last_start.waiting[i] = start;
  }
  problem.wrong_rules.push_back(
      {"the start of the last slice taken as waiting (the quanta before it not taken off)",
       values_of(last_start)});
  return problem;
}

Problem turnque_problem(const std::vector<TypedJob>& jobs, int quantum) {
  Program program{jobs, quantum, study::run_turnque(jobs, quantum)};
  Problem problem = problem_of(
      "turnque", program,
      {"Rule (turnque): round robin by turnque's own turn rules (osdemo explain turnque shows "
       "them): the jobs sorted by arrival, the earliest from time 0, each turn at most one "
       "quantum.",
       "Quantum: " + std::to_string(quantum) + ".",
       "The table lists the jobs in the order turnque sorts them."});
  // The textbook policy gets turnque's own quantum, so any difference comes from the turn rules
  // and not from the slice length.
  problem.wrong_rules.push_back(policy_rule(
      "the textbook round robin where turnque's turn rules are asked", program, SchedPolicy::rr));
  // Adding the arrival back undoes the subtraction in both figures: arrival 2, waiting 3 and
  // turnaround 7 become 5 and 9, and 9 is the finish time itself.
  Figures from_zero = figures_of(program.run.processes);
  for (size_t i = 0; i < from_zero.waiting.size(); i++) {
    from_zero.waiting[i] += program.run.processes[i].arrival;
    from_zero.turnaround[i] += program.run.processes[i].arrival;
  }
  problem.wrong_rules.push_back({"waiting counted from time 0", values_of(from_zero)});
  return problem;
}

}  // namespace practice
