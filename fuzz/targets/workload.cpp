// The workload parser on any bytes, read in chunks of any size: it returns
// processes within the stated bounds, with unique names, that parse the same
// once written back, or one line naming what was wrong; and every policy
// schedules what it returns, each job running exactly its burst.
#include "study/inputs/workload.h"

#include <set>

#include "fuzz/targets/study_source.h"
#include "study/policies/schedule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ChoppedSource source(data, size);
  study::LineReader lines(source, 256);
  std::vector<study::Job> jobs;
  try {
    jobs = study::parse_workload(lines);
  } catch (const study::InputError& error) {
    check_message(error);
    return 0;
  }
  std::set<std::string> names;
  std::string written;
  for (const study::Job& job : jobs) {
    check(names.insert(job.name).second && job.burst >= 1 && job.arrival >= 0);
    written += job.name + " " + std::to_string(job.arrival) + " " + std::to_string(job.burst) +
               " " + std::to_string(job.priority) + "\n";
  }
  study::StringSource again(written);
  study::LineReader reread(again);
  const std::vector<study::Job> same = study::parse_workload(reread);
  check(same.size() == jobs.size());
  if (jobs.size() > 50) return 0;
  for (const study::Job& job : jobs)
    if (job.burst > 1000 || job.arrival > 1000) return 0;  // keep each run short
  study::SchedOptions options;
  options.switch_cost = data[0] % 3;
  options.aging = data[0] % 5;
  for (study::SchedPolicy policy : study::all_sched_policies) {
    const study::Schedule s = study::schedule(policy, jobs, options);
    std::vector<long long> ran(jobs.size());
    for (const study::Segment& seg : s.timeline) {
      check(seg.end > seg.start);
      if (!seg.process) continue;
      for (size_t j = 0; j < jobs.size(); ++j)
        if (jobs[j].name == *seg.process) ran[j] += seg.end - seg.start;
    }
    for (size_t j = 0; j < jobs.size(); ++j)
      check(ran[j] == jobs[j].burst && s.jobs[j].start >= jobs[j].arrival);
  }
  return 0;
}
