// program_safety.cpp: safechk's safety check as the program makes it, as a
// problem: passes over the processes in index order, a process that finishes
// releasing at once for those after it. The student gives the processes in
// the order they finish, the work vector at the end, and whether the state
// is safe.
#include <cstdio>

#include "study/engines/deadlock/safety.h"
#include "study/mistakes/program_problems.h"
#include "study/mistakes/wrong_safety.h"

namespace practice {
namespace {

using study::Amounts;

// Carries one safety state in two forms: as safechk reads it, and as banker's processes for the
// wrong rules' search. The right finishing order comes from run_safechk and the wrong ones from
// wrong_sequence, and both go through values_of, so every rule's values line up with the cells.
// For n processes that is n names, then the work vector, then yes or no. Sequences hold zero-based
// indices here, while safechk's own numbers start at 1.
struct Drawn {
  study::SafetyState state;
  std::vector<study::BankerProcess> as_banker;  // max = allocation + request
};

// The processes as the banker's check takes them: max = allocation + request.
Drawn drawn_of(const study::SafetyState& state) {
  Drawn drawn{state, {}};
  // The allocation rows set the number of processes and the free vector the number of classes, so
  // each allocation and request row needs at least that many entries.
  const size_t processes = state.allocation.size(), classes = state.free.size();
  for (size_t p = 0; p < processes; p++) {
    study::BankerProcess process;
    process.name = std::string("P").append(std::to_string(p + 1));
    for (size_t r = 0; r < classes; r++) {
      process.allocation.push_back(drawn.state.allocation[p][r]);
      // The banker's check works from max less allocation, which gives the request back: 2 held
      // and 3 requested make a max of 5.
      process.max.push_back(drawn.state.allocation[p][r] + drawn.state.request[p][r]);
    }
    drawn.as_banker.push_back(process);
  }
  return drawn;
}

std::vector<std::string> values_of(const Drawn& drawn, const std::vector<int>& sequence) {
  std::vector<std::string> values;
  const size_t n = drawn.as_banker.size();
  // A sequence that stops early is filled up with "none": of three processes with only index 1
  // finishing, the values are P2, none, none.
  for (size_t k = 0; k < n; k++)
    values.push_back(k < sequence.size() ? drawn.as_banker[sequence[k]].name : "none");
  // The end vector is rebuilt from the free instances and the allocations of those that finished,
  // not taken from the search. With 1 2 free and a finished process holding 2 0 it is 3 2.
  Amounts work = drawn.state.free;
  for (int p : sequence)
    for (size_t r = 0; r < work.size(); r++) work[r] += drawn.as_banker[p].allocation[r];
  values.push_back(amounts_text(work));
  // The state counts as safe exactly when the sequence holds as many entries as there are
  // processes.
  values.push_back(sequence.size() == n ? "yes" : "no");
  return values;
}

std::vector<std::string> given_of(const Drawn& drawn) {
  std::vector<std::string> given = {
      "Rule (safechk): passes over the processes in order P1, P2, ...; a process whose "
      "requests all fit the free instances finishes and releases its allocation at once, for "
      "the processes after it in the same pass.",
      "Free instances: " + amounts_text(drawn.state.free) + ".", "process  allocation  request"};
  for (size_t p = 0; p < drawn.as_banker.size(); p++) {
    Amounts request(drawn.state.request[p].begin(), drawn.state.request[p].end());
    // The column widths match the heading above; a line of more than 79 characters is cut to fit.
    char line[80];
    std::snprintf(line, sizeof line, "%-7s  %-10s  %s", drawn.as_banker[p].name.c_str(),
                  amounts_text(drawn.as_banker[p].allocation).c_str(),
                  amounts_text(request).c_str());
    given.push_back(line);
  }
  return given;
}

// Takes a zero-based position: 0 gives 1st, 3 gives 4th.
std::string ordinal(size_t k) {
  static const char* names[] = {"1st", "2nd", "3rd"};
  return k < 3 ? names[k] : std::to_string(k + 1) + "th";
}

}  // namespace

Problem safechk_problem(const study::SafetyState& state) {
  const std::string name = "safechk";
  const Drawn drawn = drawn_of(state);
  const auto run = study::run_safechk(drawn.state);
  std::vector<int> sequence;
  // Back to zero-based indices, as values_of uses them to index the processes.
  for (int p : run.sequence) sequence.push_back(p - 1);
  const auto values = values_of(drawn, sequence);
  Problem problem;
  problem.topic = name;
  problem.given = given_of(drawn);
  std::vector<std::string> finished;
  for (const auto& step : run.steps) {
    std::string text = "pass " + std::to_string(step.pass) + ", P" + std::to_string(step.process) +
                       " with work " + amounts_text(step.work) + ": " + step.why;
    // Steps that could not finish are left out, so the k-th text kept here belongs to the k-th
    // process to finish, and the cells below rely on that pairing.
    if (step.can_finish) {
      finished.push_back(text);
      problem.explanation.push_back(text);
    }
  }
  const size_t n = drawn.as_banker.size();
  for (size_t k = 0; k < n; k++)
    problem.cells.push_back(
        {ordinal(k) + " to finish", "process", AnswerKind::name, values[k],
         k < finished.size() ? finished[k] : "no process left has requests that all fit"});
  problem.cells.push_back({"the end", "free instances", AnswerKind::pages, values[n],
                           "each finished process released its allocation"});
  const std::string verdict = run.safe ? "every process finished: processes are completed"
                                       : "not every process finished: an unsafe state";
  problem.cells.push_back({"the state", "safe", AnswerKind::yes_no, values[n + 1], verdict});
  problem.explanation.push_back(verdict);
  for (const auto& note : run.notes) problem.explanation.push_back("Note: " + note);
  // Each wrong order gets its values from values_of as the right one did, so even a search that
  // never adds to its work vector ends with the releases counted.
  auto add = [&](const std::string& mistake, const WrongCheck& wrong) {
    problem.wrong_rules.push_back(
        {mistake, values_of(drawn, wrong_sequence(drawn.state.free, drawn.as_banker, wrong))});
  };
  // With no flag set the search starts over at P1, where safechk goes on through the pass. With 1
  // free, P1 asking 2, and P2 and P3 each asking 1 and holding 1, safechk finishes P2, P3, P1 and
  // this rule P2, P1, P3.
  add("the search begun again at P1 after each finish", {false, false, false, false});
  add("the work vector not increased when a process finishes", {false, true, false, true});
  add("a request equal to the free instances taken as not fitting", {false, false, true, true});
  return problem;
}

}  // namespace practice
