// generate_safechk.cpp: cases of the safe-state checker.
//
// A safe state is built along an order of finishing: each process asks for no
// more than is free when its turn comes, then hands its allocation back. An
// unsafe one asks one process for more than all instances together.
#include "grading/cases/generate.h"
#include "study/programs/description.h"

namespace {

struct State {
  int processes, classes;
  std::vector<int> free;                     // per class
  std::vector<std::vector<int>> allocation;  // per process, per class
  std::vector<std::vector<int>> request;
  std::vector<int> order;  // an order in which all can finish
};

std::vector<int> totals(const State& state) {
  auto total = state.free;
  for (const auto& row : state.allocation)
    for (int j = 0; j < state.classes; j++) total[j] += row[j];
  return total;
}

State safe_state(int processes, int classes, Random& random) {
  State state{processes, classes, {}, {}, {}, {}};
  for (int j = 0; j < classes; j++) state.free.push_back(random.between(0, 3));
  state.allocation.assign(processes, std::vector<int>(classes));
  state.request.assign(processes, std::vector<int>(classes));
  for (auto& row : state.allocation)
    for (auto& units : row) units = random.between(0, 4);
  for (int i = 0; i < processes; i++) state.order.push_back(i);
  random.shuffle(state.order);
  auto available = state.free;
  for (int i : state.order)
    for (int j = 0; j < classes; j++) {
      state.request[i][j] = random.between(0, available[j]);
      available[j] += state.allocation[i][j];
    }
  return state;
}

Case dialogue(const State& state, std::string what) {
  Case result;
  auto add = [&](int number) { result.answers.push_back({std::to_string(number), true}); };
  add(state.processes);
  add(state.classes);
  const auto total = totals(state);
  for (int j = 0; j < state.classes; j++) {
    add(total[j]);
    add(state.free[j]);
  }
  for (const auto& row : state.allocation)
    for (int units : row) add(units);
  for (const auto& row : state.request)
    for (int units : row) add(units);
  result.description = what + ": " + std::to_string(state.processes) + " processes, " +
                       std::to_string(state.classes) + " resource classes, free " +
                       numbers_text(state.free);
  return result;
}

State random_size_state(Random& random) {
  const int processes = random.between(2, 5);
  const int classes = random.between(1, 4);
  return safe_state(processes, classes, random);
}

Case safe(Random& random) {
  return dialogue(random_size_state(random), "safe");
}

Case unsafe(Random& random) {
  auto state = random_size_state(random);
  const int process = random.between(0, state.processes - 1);
  const int kind = random.between(0, state.classes - 1);
  state.request[process][kind] = totals(state)[kind] + random.between(1, 3);
  return dialogue(state,
                  "unsafe: process " + std::to_string(process + 1) + " asks for more than exists");
}

Case typical(Random& random) {
  return random.chance(50) ? safe(random) : unsafe(random);
}

// The last process to finish gets everything the others hand back: asking for
// exactly that is safe, one unit more is not.
Case boundary(Random& random, int extra) {
  auto state = random_size_state(random);
  const int last = state.order.back();
  const int kind = random.between(0, state.classes - 1);
  state.request[last][kind] = totals(state)[kind] - state.allocation[last][kind] + extra;
  return dialogue(state, std::string(extra == 0 ? "safe" : "unsafe") + ": process " +
                             std::to_string(last + 1) + " asks for " +
                             (extra == 0 ? "exactly" : "one unit more than") +
                             " what the others hand back");
}

Case just_enough(Random& random) {
  return boundary(random, 0);
}
Case one_short(Random& random) {
  return boundary(random, 1);
}

int most(const std::string& role) {
  return study::description_of("safechk")->field(role).high;
}

Case capacity(Random& random) {
  return dialogue(safe_state(most("processes"), most("classes"), random),
                  "safe, as large as the tables hold");
}

Case too_many(Random& random) {
  Case result;
  const int past = random.between(1, 20);
  const bool processes = random.chance(50);
  const int count = most(processes ? "processes" : "classes") + past;
  result.answers.push_back({std::to_string(processes ? count : random.between(1, 5)), true});
  if (!processes) result.answers.push_back({std::to_string(count), true});
  result.description = std::to_string(count) + (processes ? " processes" : " resource classes") +
                       ", more than the tables hold";
  return result;
}

// Whether every process can finish in some order: the safety check.
bool is_safe(const State& state) {
  auto available = state.free;
  std::vector<bool> done(state.processes, false);
  for (int finished = 0; finished < state.processes;) {
    int next = -1;
    for (int i = 0; i < state.processes && next < 0; i++) {
      bool fits = !done[i];
      for (int j = 0; j < state.classes && fits; j++) fits = state.request[i][j] <= available[j];
      if (fits) next = i;
    }
    if (next < 0) return false;
    done[next] = true;
    finished++;
    for (int j = 0; j < state.classes; j++) available[j] += state.allocation[next][j];
  }
  return true;
}

// One free unit decides: with the fewest free units of a class that keep
// the state safe it is safe, with one fewer it is not.
Case one_unit(Random& random) {
  for (;;) {
    auto state = random_size_state(random);
    const int kind = random.between(0, state.classes - 1);
    while (state.free[kind] > 0 && is_safe(state)) state.free[kind]--;
    if (is_safe(state)) continue;  // safe with none free: no unit decides; draw again
    const bool safe = random.chance(50);
    if (safe) state.free[kind]++;
    return dialogue(state, std::string(safe ? "safe" : "unsafe") + " with " +
                               std::to_string(state.free[kind]) + " free of class " +
                               std::to_string(kind + 1) + ", " + (safe ? "un" : "") +
                               "safe with one " + (safe ? "fewer" : "more"));
  }
}

// A count of no process, or of fewer than none, with the resource classes
// the dialogue asks for next and no process rows: with none every process
// is completed, with fewer the state is unsafe; both end with status 0.
template <int sign>
Case process_count(Random& random) {
  State state{sign * random.between(1, 20), random.between(1, 4), {}, {}, {}, {}};
  for (int j = 0; j < state.classes; j++) state.free.push_back(random.between(0, 3));
  return dialogue(state, sign == 0 ? "no process" : "a negative count of processes");
}

}  // namespace

void add_safechk_cases(std::map<std::string, ProgramCases>& programs) {
  programs["safechk"] = {
      {
          {"typical", "a random state, safe or unsafe", typical},
          {"safe", "every process can finish in some order", safe},
          {"unsafe", "one process asks for more than exists", unsafe},
          {"just-enough", "the last process needs exactly what is handed back: safe", just_enough},
          {"one-short", "the last process needs one unit more: unsafe", one_short},
          {"capacity", "15 processes and 15 resource classes", capacity},
          {"too-many", "a count over the tables' capacity (status 1)", too_many},
          {"not-a-number", "a word where a number is asked (status 1)", spoiled_number<typical>},
          {"end-of-input", "the answers end early (status 1)", end_of_input<typical>},
          {"zero-count", "no process: every process is completed", process_count<0>},
          {"negative-count", "a negative count of processes: unsafe", process_count<-1>},
          {"one-unit", "one free unit decides between safe and unsafe", one_unit},
      },
      {}};
}
