// topic_sched.cpp: the textbook scheduling policies. A problem is a few jobs
// with arrival and burst times (and priorities where the policy reads them);
// the student gives each job's waiting time, then the two averages.
#include <algorithm>
#include <numeric>

#include "practice/topics.h"
#include "study/mistakes/answers.h"
#include "study/mistakes/sched_cells.h"
#include "study/policies/schedule.h"

namespace practice {
namespace {

using study::Job;
using study::SchedPolicy;

// One row per topic: the policy drives the drawing, the scheduling and the wrong rules, while
// summary goes to the topic list and rule into the problem text.
struct SchedTopic {
  const char* name;
  SchedPolicy policy;
  const char* summary;
  const char* rule;  // stated with the problem
};

// The first row doubles as the fallback of sched_topic, so moving another row to the front changes
// what an unknown name gets.
const SchedTopic sched_topics[] = {
    {"sched:fcfs", SchedPolicy::fcfs, "first come, first served, with arrival times",
     "first come, first served: the job that arrived first runs to its end"},
    {"sched:sjf", SchedPolicy::sjf, "shortest job first, not preemptive",
     "shortest job first: when the CPU is free, the shortest job that has arrived runs to its "
     "end"},
    {"sched:srtf", SchedPolicy::srtf, "shortest remaining time first (preemptive)",
     "shortest remaining time first: a job that arrives needing strictly less than the "
     "running job has left takes the CPU"},
    {"sched:priority", SchedPolicy::priority, "priority, not preemptive",
     "priority, not preemptive: when the CPU is free, the ready job with the lowest priority "
     "number runs to its end"},
    {"sched:priority-preemptive", SchedPolicy::priority_preemptive, "priority, preemptive",
     "priority, preemptive: a job that arrives with a strictly lower priority number than the "
     "running job takes the CPU"},
    {"sched:rr", SchedPolicy::rr, "round robin with a quantum",
     "round robin: each turn lasts at most one quantum; a job arriving at the moment a turn "
     "ends enters the queue before the job whose turn ended"},
};

// An unknown name gets the first row, first come, first served, so the returned reference is valid
// for any input.
const SchedTopic& sched_topic(const std::string& name) {
  for (const SchedTopic& topic : sched_topics)
    if (name == topic.name) return topic;
  return sched_topics[0];
}

bool reads_priority(SchedPolicy policy) {
  return policy == SchedPolicy::priority || policy == SchedPolicy::priority_preemptive;
}

// Keeps the schedule's job order, so entry i of both lists belongs to job i.
Figures figures_of(const study::Schedule& schedule) {
  Figures figures;
  for (const auto& job : schedule.jobs) {
    figures.waiting.push_back(job.waiting);
    figures.turnaround.push_back(job.turnaround);
  }
  return figures;
}

struct Workload {
  std::vector<Job> jobs;
  study::SchedOptions options;
};

// Lets a wrong rule be expressed as a right schedule of an altered workload or of another policy.
Figures run(SchedPolicy policy, const Workload& work) {
  return figures_of(study::schedule(policy, work.jobs, work.options));
}

// Jobs in order of arrival, the first at 0: 3 to 6 of them, bursts up to 9.
Workload draw_workload(SchedPolicy policy, Random& random) {
  Workload work;
  const int count = random.between(3, 6);
  std::vector<long long> arrivals;
  // Later jobs arrive between 0 and twice the count, for example 0 to 8 with four jobs, so equal
  // arrivals can occur and the tie rule matters.
  for (int i = 0; i < count; i++) arrivals.push_back(i == 0 ? 0 : random.between(0, 2 * count));
  // Sorting before naming makes P1, P2 and so on follow arrival order; the first stays 0 because
  // no arrival is negative.
  std::sort(arrivals.begin(), arrivals.end());
  for (int i = 0; i < count; i++) {
    Job job;
    job.name = std::string("P").append(std::to_string(i + 1));
    job.arrival = arrivals[i];
    job.burst = random.between(1, 9);
    // The range 1 to 5 is tied to the reversal 6 - priority in wrong_rules; change both together.
    if (reads_priority(policy)) job.priority = random.between(1, 5);
    work.jobs.push_back(job);
  }
  if (policy == SchedPolicy::rr) work.options.quantum = random.between(2, 4);
  return work;
}

// Builds the full set of answers for each mistake. The first four apply to every policy, the later
// ones depend on which policy was asked. A small workload can make a wrong rule agree with the
// right answer.
std::vector<WrongRule> wrong_rules(SchedPolicy policy, const Workload& work) {
  std::vector<WrongRule> rules;
  auto add = [&](const std::string& mistake, const Figures& figures) {
    rules.push_back({mistake, values_of(figures)});
  };
  Workload at_zero = work;
  for (Job& job : at_zero.jobs) job.arrival = 0;
  add("arrival times ignored", run(policy, at_zero));

  const auto right = study::schedule(policy, work.jobs, work.options);
  Figures from_zero;
  for (const auto& job : right.jobs) {
    // Turnaround minus waiting is the time the job ran, so this is finish minus burst. A job
    // arriving at 3 with burst 4 that finishes at 12 has turnaround 9 and waiting 5; counted from
    // 0 it gets waiting 8 and turnaround 12.
    from_zero.waiting.push_back(job.finish - (job.turnaround - job.waiting));
    from_zero.turnaround.push_back(job.finish);
  }
  add("waiting counted from time 0", from_zero);

  Figures as_turnaround = figures_of(right);
  // Only the waiting list is overwritten; the turnaround list stays right.
  as_turnaround.waiting = as_turnaround.turnaround;
  add("turnaround taken as waiting", as_turnaround);

  Figures whole = figures_of(right);
  // The per-job figures stay right; the flag concerns the averages alone.
  whole.whole_division = true;
  add("the averages by whole-number division", whole);

  // The preemptive and non-preemptive policies form pairs, and each is answered here with its
  // partner's schedule on the same jobs.
  if (policy == SchedPolicy::sjf)
    add("preemptive where the policy is not", run(SchedPolicy::srtf, work));
  if (policy == SchedPolicy::srtf)
    add("not preemptive where the policy is", run(SchedPolicy::sjf, work));
  if (policy == SchedPolicy::priority)
    add("preemptive where the policy is not", run(SchedPolicy::priority_preemptive, work));
  if (policy == SchedPolicy::priority_preemptive)
    add("not preemptive where the policy is", run(SchedPolicy::priority, work));
  if (reads_priority(policy)) {
    Workload reversed = work;
    // Maps 1 to 5 onto itself in reverse: 5 becomes 1, 2 becomes 4, and 3 stays.
    for (Job& job : reversed.jobs) job.priority = 6 - job.priority;
    add("the priority order reversed (a higher number taken as the higher priority)",
        run(policy, reversed));
  }
  if (policy == SchedPolicy::rr) {
    Workload other = work;
    // Reverses the queue rule stated in the problem, where a job arriving as a turn ends goes in
    // ahead of the job whose turn ended.
    other.options.preempted_first = true;
    add("round robin with the preempted job queued before the new arrival", run(policy, other));
  }
  return rules;
}

std::vector<std::string> given_of(const SchedTopic& topic, const Workload& work) {
  std::vector<std::string> given = {std::string("Rule: ") + topic.rule + "."};
  if (topic.policy == SchedPolicy::rr)
    given.push_back("Quantum: " + std::to_string(work.options.quantum) + ".");
  if (reads_priority(topic.policy)) given.push_back("A lower number is the higher priority.");
  given.push_back("Ties go to the earlier arrival, then the earlier line.");
  // The heading widths 3, 7 and 5 with two blanks between them match the format string below, so
  // change them together.
  std::string header = "job  arrival  burst";
  if (reads_priority(topic.policy)) header += "  priority";
  given.push_back(header);
  for (const Job& job : work.jobs) {
    // A row takes 19 characters with these short names and small numbers, and snprintf would cut a
    // longer one rather than overrun the buffer.
    char line[80];
    std::snprintf(line, sizeof line, "%-3s  %7lld  %5lld", job.name.c_str(), job.arrival,
                  job.burst);
    std::string text = line;
    if (reads_priority(topic.policy))
      text += "  " + std::string(6, ' ') + std::to_string(job.priority);
    given.push_back(text);
  }
  return given;
}

// Shared by all the scheduling topics; the name alone decides the policy. The same workload feeds
// the given text, the right schedule and the wrong rules, so they stay comparable.
Problem make(const std::string& name, Random& random) {
  const SchedTopic& topic = sched_topic(name);
  const Workload work = draw_workload(topic.policy, random);
  const auto schedule = study::schedule(topic.policy, work.jobs, work.options);
  Problem problem;
  problem.topic = name;
  problem.given = given_of(topic, work);
  problem.timeline = schedule.timeline;
  std::vector<std::string> names, steps;
  for (size_t i = 0; i < work.jobs.size(); i++) {
    const Job& job = work.jobs[i];
    // Relies on the schedule listing its jobs in the order they were passed in, not in the order
    // they ran.
    const auto& figures = schedule.jobs[i];
    names.push_back(job.name);
    // With finish 12, arrival 3 and burst 4 the step reads 12 - 3 - 4 = 5.
    steps.push_back(job.name + " runs " + runs_of(schedule.timeline, job.name) +
                    " and finishes at " + std::to_string(figures.finish) + ": it waits " +
                    std::to_string(figures.finish) + " - " + std::to_string(job.arrival) + " - " +
                    std::to_string(job.burst) + " = " + std::to_string(figures.waiting) +
                    " (finish - arrival - burst)");
  }
  add_sched_cells(problem, names, figures_of(schedule), steps);
  problem.wrong_rules = wrong_rules(topic.policy, work);
  return problem;
}

}  // namespace

void add_sched_topics(std::vector<Topic>& list) {
  // The table's name is both the topic's key and what make later looks up, so the two cannot drift
  // apart.
  for (const SchedTopic& topic : sched_topics) list.push_back({topic.name, topic.summary, make});
}

}  // namespace practice
