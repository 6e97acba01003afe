// slicer.cpp: the engine of slicer.
#include "study/engines/sched/slicer.h"

#include <string>

#include "study/number_text.h"

namespace study {

namespace {

// Slices are kept in running order; runs and start stay 0 until slices_of reaches the slice.
struct Slice {
  std::size_t owner;
  int need;  // what the process still needs when the slice is laid out
  int runs;  // what the slice runs: the quantum, or all that is left
  long long start;
};

// The vector is the round-robin queue itself: the loop walks it while the rest of each cut process
// is appended behind. With a quantum of 4, bursts 6 3 5 give slices of 4 3 4 2 1, starting at 0 4
// 7 11 13.
std::vector<Slice> slices_of(const std::vector<TypedJob>& jobs) {
  std::vector<Slice> slices;
  for (std::size_t i = 0; i < jobs.size(); i++) slices.push_back({i, jobs[i].burst, 0, 0});
  long long clock = 0;
  for (std::size_t i = 0; i < slices.size(); i++) {
    // Taken out as values, and the slices reached by index, because the push_back below can move
    // the elements.
    std::size_t owner = slices[i].owner;
    int need = slices[i].need;
    slices[i].start = clock;
    slices[i].runs = need > slicer_quantum ? slicer_quantum : need;
    clock += slices[i].runs;
    // A need equal to the quantum ends here without an empty slice behind it; a zero or negative
    // one also gets a single slice, which runs just that need.
    if (need > slicer_quantum) slices.push_back({owner, need - slicer_quantum, 0, 0});
  }
  return slices;
}

std::vector<std::string> list_after(const std::vector<TypedJob>& jobs,
                                    const std::vector<Slice>& slices, std::size_t i) {
  std::vector<std::string> ready;
  for (std::size_t k = i + 1; k < slices.size(); k++)
    ready.push_back(jobs[slices[k].owner].name + " " + n(slices[k].need));
  return ready;
}

}  // namespace

SchedulerRun run_slicer(const std::vector<TypedJob>& jobs) {
  std::vector<Slice> slices = slices_of(jobs);
  SchedulerRun run;
  for (std::size_t i = 0; i < slices.size(); i++) {
    const Slice& s = slices[i];
    const std::string& name = jobs[s.owner].name;
    run.timeline.push_back({name, s.start, s.start + s.runs});
    std::string why = s.need > slicer_quantum
                          ? name + " needs " + n(s.need) + ": the quantum cuts it to " +
                                n(slicer_quantum) + ", the rest " + n(s.need - slicer_quantum) +
                                " goes to the end of the list"
                          : name + " needs " + n(s.need) + ", within the quantum: it ends";
    run.events.push_back({s.start, why, list_after(jobs, slices, i)});
  }
  long long total = 0;
  for (std::size_t p = 0; p < jobs.size(); p++) {
    // The first slices stand in typed order, so slice p is the first of process p and the search
    // for later ones can begin at jobs.size().
    std::size_t last = p, earlier = 0;
    for (std::size_t k = jobs.size(); k < slices.size(); k++)
      if (slices[k].owner == p) {
        last = k;
        earlier++;
      }
    // Each slice but the last ran a full quantum, since only a need above it is cut, so the
    // product is the time the process ran before its last slice. For bursts 6 3 5 the first waits
    // 11 - 1 x 4 = 7 and the third 13 - 1 x 4 = 9.
    long long waiting = slices[last].start - static_cast<long long>(earlier) * slicer_quantum;
    long long finish = slices[last].start + slices[last].runs;
    run.processes.push_back({jobs[p].name, 0, jobs[p].burst, finish, finish, waiting});
    run.figures.push_back(
        earlier == 0 ? jobs[p].name + " waits " + n(waiting) + ", the start of its only slice"
                     : jobs[p].name + " waits " + n(waiting) + " = its last slice starts at " +
                           n(slices[last].start) + " - " + n(static_cast<long long>(earlier)) +
                           " x " + n(slicer_quantum) + " it ran before");
    total += waiting;
  }
  run.figures.push_back("total waiting time " + n(total));
  run.notes.push_back(
      "Round robin as in the textbook for processes that all arrive at time 0: the quantum is "
      "fixed at 4, and a cut process goes to the back of the list.");
  return run;
}

}  // namespace study
