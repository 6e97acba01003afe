// generate_sched.cpp: cases of the four schedulers.
#include <algorithm>

#include "grading/cases/generate.h"
#include "study/programs/description.h"

namespace {

struct Job {
  std::string name;
  int arrival;
  int burst;
};

// What sets the schedulers' dialogues apart.
struct Scheduler {
  int capacity;    // processes the tables hold
  int name_limit;  // characters a name holds; 0: no name is asked
  bool arrivals;   // turnque: an arrival time too, and a quantum at the end
  bool slices;     // slicer: the table holds 9 slices of 4, not 9 processes
};

// A scheduler's shape as its description gives it; slicer's table of slices
// is a rule of its own.
Scheduler described(const std::string& program, bool slices) {
  const study::Description& d = *study::description_of(program);
  return {d.field("count").high, d.reads("name") ? d.field("name").high : 0, d.reads("arrival"),
          slices};
}

const Scheduler inorder = described("inorder", false);
const Scheduler burstord = described("burstord", false);
const Scheduler slicer = described("slicer", true);
const Scheduler turnque = described("turnque", false);

// slicer cuts a burst over 4 into one slice per 4, rounded up; 9 slices fit.
int slices_of(int burst) {
  return burst > 4 ? (burst + 3) / 4 : 1;
}

std::vector<Job> jobs_of(const std::vector<int>& bursts) {
  std::vector<Job> jobs;
  for (int burst : bursts) {
    std::string name = "P";
    name += std::to_string(jobs.size() + 1);
    jobs.push_back({name, 0, burst});
  }
  return jobs;
}

// Shortens bursts from the last one back until slicer's table holds them.
void fit_slices(std::vector<int>& bursts) {
  int used = 0;
  for (int burst : bursts) used += slices_of(burst);
  for (int i = static_cast<int>(bursts.size()) - 1; i >= 0 && used > 9; i--) {
    used -= slices_of(bursts[i]) - 1;
    bursts[i] = std::min(bursts[i], 4);
  }
}

Case dialogue(const Scheduler& shape, std::vector<Job> jobs, int quantum, std::string what) {
  Case result;
  result.answers.push_back({std::to_string(jobs.size()), true});
  std::vector<int> bursts;
  for (const auto& job : jobs) {
    if (shape.name_limit != 0) result.answers.push_back({job.name, false});
    if (shape.arrivals) result.answers.push_back({std::to_string(job.arrival), true});
    result.answers.push_back({std::to_string(job.burst), true});
    bursts.push_back(job.burst);
  }
  std::string description = what + ": " + std::to_string(jobs.size()) +
                            (jobs.size() == 1 ? " process, burst " : " processes, bursts ") +
                            numbers_text(bursts);
  if (shape.arrivals) {
    std::vector<int> arrivals;
    for (const auto& job : jobs) arrivals.push_back(job.arrival);
    result.answers.push_back({std::to_string(quantum), true});
    description += ", arrivals " + numbers_text(arrivals) + ", quantum " + std::to_string(quantum);
  }
  result.description = description;
  return result;
}

// A case of the given bursts; turnque's jobs get random arrivals and quantum.
Case with_bursts(const Scheduler& shape, std::vector<int> bursts, std::string what,
                 Random& random) {
  if (shape.slices) fit_slices(bursts);
  auto jobs = jobs_of(bursts);
  for (auto& job : jobs) job.arrival = shape.arrivals ? random.between(0, 10) : 0;
  return dialogue(shape, jobs, random.between(1, 6), what);
}

std::vector<int> random_bursts(int count, Random& random) {
  std::vector<int> bursts;
  for (int i = 0; i < count; i++) bursts.push_back(random.between(1, 20));
  return bursts;
}

int typical_count(const Scheduler& shape, Random& random) {
  return random.between(2, std::min(shape.capacity, 6));
}

template <const Scheduler& shape>
Case typical(Random& random) {
  return with_bursts(shape, random_bursts(typical_count(shape, random), random), "typical", random);
}

template <const Scheduler& shape>
Case one_process(Random& random) {
  return with_bursts(shape, random_bursts(1, random), "one process", random);
}

template <const Scheduler& shape>
Case ties(Random& random) {
  // slicer's table takes four bursts of at most 8 (two slices each) whatever they are.
  auto bursts =
      random_bursts(random.between(3, shape.slices ? 4 : std::min(shape.capacity, 6)), random);
  if (shape.slices)
    for (auto& burst : bursts) burst = std::min(burst, 8);
  // Two different places get the same burst; the others stay as drawn.
  const int first = random.between(0, static_cast<int>(bursts.size()) - 2);
  const int second = random.between(first + 1, static_cast<int>(bursts.size()) - 1);
  bursts[second] = bursts[first];
  return with_bursts(shape, bursts,
                     "bursts " + std::to_string(first + 1) + " and " + std::to_string(second + 1) +
                         " tie at " + std::to_string(bursts[first]),
                     random);
}

template <const Scheduler& shape>
Case equal_bursts(Random& random) {
  const int count = random.between(2, std::min(shape.capacity, 6));
  const int burst = shape.slices ? random.between(1, 4) : random.between(1, 20);
  return with_bursts(shape, std::vector<int>(count, burst), "every burst equal", random);
}

template <const Scheduler& shape>
Case zero_burst(Random& random) {
  auto bursts = random_bursts(typical_count(shape, random), random);
  bursts[random.between(0, static_cast<int>(bursts.size()) - 1)] = 0;
  if (random.chance(50)) bursts[random.between(0, static_cast<int>(bursts.size()) - 1)] = 0;
  return with_bursts(shape, bursts, "a burst of 0", random);
}

template <const Scheduler& shape>
Case capacity(Random& random) {
  auto bursts = random_bursts(shape.capacity, random);
  if (shape.slices)  // every slice of the table in use
    for (auto& burst : bursts) burst = random.between(1, 4);
  return with_bursts(shape, bursts, "as many processes as the table holds", random);
}

template <const Scheduler& shape>
Case too_many(Random& random) {
  const int count = shape.capacity + random.between(1, 20);
  Case result;
  result.answers.push_back({std::to_string(count), true});
  result.description = std::to_string(count) + " processes, more than the table holds";
  return result;
}

template <const Scheduler& shape>
Case zero_count(Random&) {
  Case result;
  result.answers.push_back({"0", true});
  result.description = "a count of 0 processes (status 1)";
  return result;
}

template <const Scheduler& shape>
Case negative_count(Random& random) {
  return count_only(random, -1, "a count of ", " processes");
}

// Three bursts whose sum needs more than 16 bits (three of 32767 sum to 98301).
template <const Scheduler& shape>
Case large_sums(Random& random) {
  std::vector<int> bursts;
  for (int i = 0; i < 3; i++) bursts.push_back(random.between(21846, 32767));
  return with_bursts(shape, bursts, "sums past 16 bits", random);
}

// A name of "length" characters in a typical case; one past the limit is
// refused (status 1).
template <const Scheduler& shape, int past>
Case name_length(Random& random) {
  auto jobs = jobs_of(random_bursts(typical_count(shape, random), random));
  const int at = random.between(0, static_cast<int>(jobs.size()) - 1);
  jobs[at].name = std::string(shape.name_limit + past, static_cast<char>(random.between('a', 'z')));
  for (auto& job : jobs) job.arrival = shape.arrivals ? random.between(0, 10) : 0;
  return dialogue(
      shape, jobs, random.between(1, 6),
      "process " + std::to_string(at + 1) + " named " + jobs[at].name + " (" +
          std::to_string(jobs[at].name.size()) + " characters" +
          (past ? ", one more than a name holds; status 1)" : ", the most a name holds)"));
}

// turnque: a quantum of 0 (status 1).
Case quantum_zero(Random& random) {
  auto jobs = jobs_of(random_bursts(random.between(1, turnque.capacity), random));
  for (auto& job : jobs) job.arrival = random.between(0, 10);
  return dialogue(turnque, jobs, 0, "a quantum of 0 (status 1)");
}

// turnque: a negative burst (status 1 as soon as it is typed).
Case negative_burst(Random& random) {
  auto jobs = jobs_of(random_bursts(random.between(1, turnque.capacity), random));
  const int at = random.between(0, static_cast<int>(jobs.size()) - 1);
  jobs[at].burst = -random.between(1, 20);
  for (auto& job : jobs) job.arrival = random.between(0, 10);
  return dialogue(turnque, jobs, random.between(1, 6),
                  "burst " + std::to_string(at + 1) + " is negative (status 1)");
}

// turnque: two jobs arrive at the same time.
Case tied_arrivals(Random& random) {
  auto jobs = jobs_of(random_bursts(random.between(2, turnque.capacity), random));
  for (auto& job : jobs) job.arrival = random.between(0, 10);
  const int first = random.between(0, static_cast<int>(jobs.size()) - 2);
  const int second = random.between(first + 1, static_cast<int>(jobs.size()) - 1);
  jobs[second].arrival = jobs[first].arrival;
  return dialogue(turnque, jobs, random.between(1, 6),
                  "jobs " + std::to_string(first + 1) + " and " + std::to_string(second + 1) +
                      " both arrive at " + std::to_string(jobs[first].arrival));
}

// turnque: a job arrives after every earlier one has finished.
Case idle_gap(Random& random) {
  auto jobs = jobs_of(random_bursts(random.between(2, turnque.capacity), random));
  int clock = random.between(0, 3);
  for (auto& job : jobs) {
    job.arrival = clock;
    clock += job.burst + random.between(1, 5);
  }
  random.shuffle(jobs);  // typed in any order: the program sorts them by arrival
  return dialogue(turnque, jobs, random.between(1, 6), "the processor idles between jobs");
}

// turnque: every job runs to its end in its first turn.
Case long_quantum(Random& random) {
  auto jobs = jobs_of(random_bursts(random.between(2, turnque.capacity), random));
  int longest = 0;
  for (auto& job : jobs) {
    job.arrival = random.between(0, 10);
    longest = std::max(longest, job.burst);
  }
  return dialogue(turnque, jobs, longest + random.between(1, 10),
                  "a quantum longer than every burst");
}

// Every job arrives after time 0: waiting counted from time 0 and waiting
// counted from arrival differ for each of them.
Case late_arrivals(Random& random) {
  auto jobs = jobs_of(random_bursts(typical_count(turnque, random), random));
  for (auto& job : jobs) job.arrival = random.between(1, 10);
  return dialogue(turnque, jobs, random.between(1, 6), "every job arrives after time 0");
}

template <const Scheduler& shape>
std::vector<CaseClass> classes() {
  std::vector<CaseClass> list = {
      {"typical", "a few processes with random bursts", typical<shape>},
      {"one-process", "a single process", one_process<shape>},
      {"ties", "two processes with the same burst", ties<shape>},
      {"equal-bursts", "every burst the same", equal_bursts<shape>},
      {"zero-burst", "a burst of 0", zero_burst<shape>},
      {"capacity", "as many processes as the tables hold", capacity<shape>},
      {"too-many", "a count over the tables' capacity (status 1)", too_many<shape>},
  };
  append(list, spoiled_classes<typical<shape>>());
  list.push_back({"zero-count", "a count of 0 (status 1)", zero_count<shape>});
  list.push_back({"negative-count", "a negative count", negative_count<shape>});
  if (!shape.slices)  // slicer's table holds no such bursts
    list.push_back({"large-sums", "three bursts whose sum passes 16 bits", large_sums<shape>});
  if (shape.name_limit != 0) {
    list.push_back({"name-at-limit", "a name as long as a name holds", name_length<shape, 0>});
    list.push_back(
        {"name-past-limit", "a name one character too long (status 1)", name_length<shape, 1>});
  }
  if (shape.arrivals) {
    list.push_back({"idle-gap", "a job arrives after the others have finished", idle_gap});
    list.push_back({"long-quantum", "a quantum longer than every burst", long_quantum});
    list.push_back({"quantum-zero", "a quantum of 0 (status 1)", quantum_zero});
    list.push_back({"negative-burst", "a negative burst (status 1)", negative_burst});
    list.push_back({"tied-arrivals", "two jobs arrive at the same time", tied_arrivals});
    list.push_back({"late-arrivals",
                    "every job arrives after time 0: waiting from 0 and from arrival differ",
                    late_arrivals});
  }
  return list;
}

}  // namespace

void add_scheduler_cases(std::map<std::string, ProgramCases>& programs) {
  programs["inorder"] = {classes<inorder>(), {}};
  programs["burstord"] = {classes<burstord>(), {}};
  programs["slicer"] = {classes<slicer>(), {}};
  programs["turnque"] = {classes<turnque>(), {}};
}
