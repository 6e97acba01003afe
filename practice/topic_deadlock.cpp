// topic_deadlock.cpp: the safety check of the banker's algorithm. A problem
// is 3 to 5 processes over three resources; the student gives each process's
// Need, then the safe sequence a process at a time, then whether the state
// is safe.
#include <algorithm>

#include "practice/topics.h"
#include "study/mistakes/answers.h"
#include "study/mistakes/wrong_safety.h"
#include "study/policies/banker.h"

namespace practice {
namespace {

using study::Amounts;
using study::BankerProcess;

// Lays out n needs, then n finishing places, then "yes" or "no". The sequence holds process
// indices, and places beyond its end read "none": with four processes, the sequence 2, 0 gives P3,
// P1, none, none and "no".
std::vector<std::string> values_of(const std::vector<BankerProcess>& processes,
                                   const std::vector<Amounts>& needs,
                                   const std::vector<int>& sequence) {
  std::vector<std::string> values;
  for (const Amounts& need : needs) values.push_back(amounts_text(need));
  for (size_t k = 0; k < processes.size(); k++)
    values.push_back(k < sequence.size() ? processes[sequence[k]].name : "none");
  values.push_back(sequence.size() == processes.size() ? "yes" : "no");
  return values;
}

// With as_max the Max column stands in for Need, as a student who forgets to subtract the
// allocation would write it.
std::vector<Amounts> needs_of(const std::vector<BankerProcess>& processes, bool as_max) {
  std::vector<Amounts> needs;
  for (const auto& process : processes)
    needs.push_back(as_max ? process.max : study::need_of(process));
  return needs;
}

std::vector<WrongRule> wrong_rules(const Amounts& available,
                                   const std::vector<BankerProcess>& processes) {
  std::vector<WrongRule> rules;
  // The needs and the sequence are both made under the mistake. Only the first one changes the
  // needs; the others keep them right and can differ just in the sequence and the verdict.
  auto add = [&](const std::string& mistake, const WrongCheck& wrong) {
    rules.push_back({mistake, values_of(processes, needs_of(processes, wrong.need_is_max),
                                        wrong_sequence(available, processes, wrong))});
  };
  add("Need taken as Max", {true, false, false, false});
  add("the work vector not increased when a process finishes", {false, true, false, false});
  add("a need equal to the work taken as not fitting", {false, false, true, false});
  // A search carried on past the process that finished, not begun again at the
  // lowest, still gives a safe order: right, not a mistake.
  return rules;
}

// Amounts are listed in the order of the resources A, B, C, both in available and in each process.
struct State {
  Amounts available;
  std::vector<BankerProcess> processes;
};

State draw_state(Random& random) {
  State state;
  const int count = random.between(3, 5);
  for (int p = 0; p < count; p++) {
    BankerProcess process;
    process.name = std::string("P").append(std::to_string(p + 1));
    for (int r = 0; r < 3; r++) {
      // Drawing the allocation up to max keeps Need from going negative; a process may already
      // hold all it can ask for, and then its need is 0.
      const int max = random.between(1, 7);
      process.max.push_back(max);
      process.allocation.push_back(random.between(0, max));
    }
    state.processes.push_back(process);
  }
  // Mostly a state where some process can start the sequence.
  const bool startable = random.chance(85);
  // One process, picked at random, has its need covered in every resource, with 0 to 2 to spare:
  // max 5 and allocation 2 make a need of 3 and 3 to 5 available. That only starts the sequence;
  // the state can still turn out unsafe. In the other case 0 to 3 of each is drawn without regard
  // to any need.
  const auto& first = state.processes[random.between(0, count - 1)];
  for (int r = 0; r < 3; r++) {
    const long long need = first.max[r] - first.allocation[r];
    state.available.push_back(startable ? need + random.between(0, 2) : random.between(0, 3));
  }
  return state;
}

std::vector<std::string> given_of(const State& state) {
  std::vector<std::string> given = {
      "Rule: the safety check; each time, the lowest-numbered process whose Need (Max - "
      "Allocation) fits the work vector finishes and releases its allocation.",
      "Resources A B C; available " + amounts_text(state.available) + ".",
      "process  allocation  max"};
  for (const auto& process : state.processes) {
    // The widths 7 and 10 are those of the words "process" and "allocation" in the heading above,
    // so a changed heading needs changed widths. The line is copied into given, which lets each
    // turn use a fresh buffer.
    char line[80];
    std::snprintf(line, sizeof line, "%-7s  %-10s  %s", process.name.c_str(),
                  amounts_text(process.allocation).c_str(), amounts_text(process.max).c_str());
    given.push_back(line);
  }
  return given;
}

// Every order in which the processes can finish, each as long as it goes
// (the same processes finish whatever the order), "none" after the last.
void add_orders(const State& state, std::vector<int>& done, const Amounts& work,
                std::vector<std::vector<std::string>>& orders) {
  const size_t n = state.processes.size();
  // Stays false when no process left fits the work; only then is the order complete and recorded.
  bool extended = false;
  for (size_t p = 0; p < n; p++) {
    if (std::find(done.begin(), done.end(), int(p)) != done.end()) continue;
    const auto& process = state.processes[p];
    const Amounts need = study::need_of(process);
    bool fits = true;
    // A need equal to the work fits. It has to hold for each resource, so one shortage rules the
    // process out.
    for (size_t r = 0; r < need.size(); r++) fits = fits && need[r] <= work[r];
    if (!fits) continue;
    // A copy, so the next candidate at this level starts from the same work. Allocations are never
    // negative, so work only grows along an order: a process that fits now still fits later, which
    // is why the order does not change who finishes.
    Amounts after = work;
    for (size_t r = 0; r < after.size(); r++) after[r] += process.allocation[r];
    // One list serves the whole search: the process is added for the deeper calls and taken off
    // again before the next candidate is tried.
    done.push_back(int(p));
    add_orders(state, done, after, orders);
    done.pop_back();
    extended = true;
  }
  if (extended) return;
  std::vector<std::string> order;
  for (int p : done) order.push_back(state.processes[p].name);
  // Padding to n gives each order one entry for each finishing cell. If nothing can start, the
  // single order recorded is all "none".
  order.resize(n, "none");
  orders.push_back(order);
}

Problem make(const std::string& name, Random& random) {
  const State state = draw_state(random);
  const auto check = study::check_safety(state.available, state.processes);
  const auto needs = needs_of(state.processes, false);
  // Positions 0 to n - 1 are the needs, n to 2n - 1 the finishing places, and the last is the
  // verdict; the cells below follow this.
  const auto values = values_of(state.processes, needs, check.sequence);
  Problem problem;
  problem.topic = name;
  problem.given = given_of(state);
  const size_t n = state.processes.size();
  for (size_t p = 0; p < n; p++) {
    const auto& process = state.processes[p];
    const std::string step = process.name + " needs " + amounts_text(process.max) + " - " +
                             amounts_text(process.allocation) + " = " + values[p];
    problem.cells.push_back({process.name, "need", AnswerKind::pages, values[p], step});
    problem.explanation.push_back(step);
  }
  for (size_t k = 0; k < n; k++) {
    std::string step;
    // free_before must hold one entry more than the sequence: the work before each finish, then
    // the work left at the end. That last entry is what the other branch shows when nothing fits.
    if (k < check.sequence.size()) {
      const auto& process = state.processes[check.sequence[k]];
      step = "work " + amounts_text(check.free_before[k]) + ": " + process.name +
             " is the lowest-numbered process left whose need fits; it finishes, and the work "
             "becomes " +
             amounts_text(check.free_before[k + 1]);
    } else {
      step = "work " + amounts_text(check.free_before.back()) +
             ": no process left has a need that fits";
    }
    problem.cells.push_back({"finishing " + std::to_string(k + 1) +
                                 (k == 0   ? "st"
                                  : k == 1 ? "nd"
                                  : k == 2 ? "rd"
                                           : "th"),
                             "process", AnswerKind::name, values[n + k], step});
    // The step where the search stops is explained once, though each "none" cell carries it. With
    // four processes and a sequence of two, k = 2 adds it and k = 3 does not.
    if (k <= check.sequence.size()) problem.explanation.push_back(step);
  }
  const std::string verdict = check.sequence.size() == n
                                  ? "every process can finish: the state is safe"
                                  : "not every process can finish: the state is unsafe";
  problem.cells.push_back({"the state", "safe", AnswerKind::yes_no, values.back(), verdict});
  problem.explanation.push_back(verdict);
  problem.wrong_rules = wrong_rules(state.available, state.processes);
  // Any order the safety check allows is right; the rule's own comes first.
  AnyOrder any{n,
               {std::vector<std::string>(values.begin() + long(n), values.begin() + long(2 * n))}};
  std::vector<int> done;
  // The search starts from nothing finished and the work equal to available, and adds to the order
  // already in the list. Five processes give at most 120 orders, few enough to list in full.
  add_orders(state, done, state.available, any.orders);
  problem.any_order = any;
  return problem;
}

}  // namespace

void add_deadlock_topics(std::vector<Topic>& list) {
  list.push_back(
      {"deadlock", "the banker's safety check: Need, the safe sequence, safe or not", make});
}

}  // namespace practice
