// topic_program_sched.cpp: the four schedulers as practice draws them: jobs
// of a few short bursts, turnque's with arrivals and a quantum; the problems
// themselves are the study layer's (program_sched.cpp).
#include <algorithm>

#include "practice/topics.h"
#include "study/engines/sched/turnque.h"
#include "study/mistakes/program_problems.h"

namespace practice {
namespace {

using study::TypedJob;

std::vector<TypedJob> draw_jobs(Random& random, int count, int longest, const char* prefix) {
  std::vector<TypedJob> jobs;
  for (int i = 0; i < count; i++) {
    TypedJob job;
    job.name = std::string(prefix).append(std::to_string(i + 1));
    job.burst = random.between(1, longest);
    jobs.push_back(job);
  }
  return jobs;
}

// turnque's own turn rules can stand still; such inputs are drawn again.
bool turnque_finishes(const study::SchedulerRun& run) {
  for (const auto& event : run.events)
    if (event.text.find("divide by 0") != std::string::npos ||
        event.text.find("ran no job") != std::string::npos ||
        event.text.find("idles") != std::string::npos)
      return false;
  return true;
}

Problem make_inorder(const std::string&, Random& random) {
  return inorder_problem(draw_jobs(random, random.between(3, 6), 9, "P"));
}

Problem make_burstord(const std::string&, Random& random) {
  std::vector<int> bursts;
  for (const TypedJob& job : draw_jobs(random, random.between(3, 6), 9, "J"))
    bursts.push_back(job.burst);
  return burstord_problem(bursts);
}

// slicer's table holds nine slices of 4: bursts are cut back until they fit.
Problem make_slicer(const std::string&, Random& random) {
  auto jobs = draw_jobs(random, random.between(3, 5), 12, "P");
  auto slices = [&] {
    int used = 0;
    for (const TypedJob& job : jobs) used += (job.burst + 3) / 4;
    return used;
  };
  for (int i = static_cast<int>(jobs.size()) - 1; i >= 0 && slices() > 9; i--)
    jobs[i].burst = std::min(jobs[i].burst, 4);
  return slicer_problem(jobs);
}

Problem make_turnque(const std::string&, Random& random) {
  std::vector<TypedJob> jobs;
  int quantum = 0;
  do {
    jobs = draw_jobs(random, random.between(3, 5), 8, "P");
    for (auto& job : jobs) job.arrival = random.between(0, 8);
    quantum = random.between(2, 4);
  } while (!turnque_finishes(study::run_turnque(jobs, quantum)));
  return turnque_problem(jobs, quantum);
}

}  // namespace

void add_program_sched_topics(std::vector<Topic>& list) {
  list.push_back({"inorder", "inorder's first come, first served, all at time 0", make_inorder});
  list.push_back({"burstord", "burstord's shortest job first, all at time 0", make_burstord});
  list.push_back({"slicer", "slicer's round robin with a quantum of 4", make_slicer});
  list.push_back({"turnque", "turnque's round robin with arrival times", make_turnque});
}

}  // namespace practice
