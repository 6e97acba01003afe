// explain_safety.cpp: safechk explained: the Need matrix, every examination
// with the work vector, and the safe sequence.
#include "study/engines/deadlock/safety.h"
#include "study/explain/programs.h"

namespace study {

namespace {

// Both vectors grow once per resource class, so index j means the same resource in existing and in
// free. Allocation and request rows keep the order of the answers, which is what ties row i of one
// to row i of the other.
SafetyState state_of(const Answers& answers) {
  SafetyState state;
  for (const Answers& resource : answers.each("resource classes")) {
    state.existing.push_back(resource.number("existing"));
    state.free.push_back(resource.number("free"));
  }
  for (const Answers& row : answers.each("allocation rows"))
    state.allocation.push_back(row.numbers("allocation"));
  for (const Answers& row : answers.each("request rows"))
    state.request.push_back(row.numbers("request"));
  return state;
}

// The values 3, 0, 2 become "(3, 0, 2)", and an empty vector becomes "()".
std::string vector_text(const std::vector<long long>& values) {
  std::string text = "(";
  for (std::size_t j = 0; j < values.size(); j++)
    text += (j ? ", " : "") + std::to_string(values[j]);
  return text + ")";
}

// The numbers are printed as they are, so they must already count from 1, unlike the row indexes
// in need_table, which get one added. The values 2 and 4 give "P2, P4"; an empty list gives an
// empty string, which callers must word themselves.
std::string list_text(const std::vector<int>& processes) {
  std::string text;
  for (int p : processes) text += (text.empty() ? "P" : ", P") + std::to_string(p);
  return text;
}

// The cells are the request rows unchanged, with no allocation subtracted. The first heading is
// blank because that column holds the process names. The number of R columns comes from free and
// the number of rows from request.
Table need_table(const SafetyState& state) {
  Table table{"Need (the request matrix)", {""}, {}};
  for (std::size_t j = 0; j < state.free.size(); j++)
    table.header.push_back("R" + std::to_string(j + 1));
  for (std::size_t i = 0; i < state.request.size(); i++) {
    std::vector<TableCell> row{TableCell{"P" + std::to_string(i + 1)}};
    for (int value : state.request[i]) row.push_back(TableCell{std::to_string(value)});
    table.rows.push_back(row);
  }
  return table;
}

// One row per examination, so a process examined in several passes appears several times. The last
// cell stays blank when the process cannot finish, since work is then not shown as changed.
Table steps_table(const SafetyRun& run) {
  Table table{"Each examination", {"pass", "process", "work", "finishes", "work after"}, {}};
  for (const SafetyStep& step : run.steps) {
    table.rows.push_back({TableCell{std::to_string(step.pass)},
                          TableCell{"P" + std::to_string(step.process)},
                          TableCell{vector_text(step.work)},
                          TableCell{step.can_finish ? "yes" : "no", -1, step.can_finish},
                          TableCell{step.can_finish ? vector_text(step.after) : ""}});
  }
  return table;
}

// The key "work_after" is present just for steps that can finish, so a consumer has to test for
// it. The verdict is copied from run.safe, so a correction to it must be made before this call.
nlohmann::json safety_json(const SafetyState& state, const SafetyRun& run) {
  nlohmann::json steps = nlohmann::json::array();
  for (const SafetyStep& step : run.steps) {
    steps.push_back(
        {{"process", step.process}, {"work", step.work}, {"can_finish", step.can_finish}});
    // Here back() is the object pushed just above, so this adds a key to the current step.
    if (step.can_finish) steps.back()["work_after"] = step.after;
  }
  return {
      {"need", state.request}, {"steps", steps}, {"safe", run.safe}, {"sequence", run.sequence}};
}

}  // namespace

Explained explain_safety(const RunFacts& facts, const ScanRecord&, const Answers& answers) {
  SafetyState state = state_of(answers);
  SafetyRun run = run_safechk(state);
  // safechk calls the state safe when as many processes finished as were
  // counted, which fewer than none never are.
  const bool negative = answers.number("processes") < 0;
  // This has to happen before the figures and the JSON are built, since both read run.safe. With a
  // count of -1, a run the engine called safe is thus reported unsafe in both, with the note to
  // explain it.
  if (negative) {
    run.safe = false;
    run.notes.push_back(
        "a negative count of processes: the none that finished never make it, so "
        "the state is unsafe");
  }
  Explained e;
  e.program = facts.program;
  e.tables = {need_table(state), steps_table(run)};
  // The words before the reason depend on two flags, and finished_before matters only when
  // can_finish is false. A step that can finish shows its reason alone; one that cannot reads like
  // "P1 with work (3, 3, 2): cannot finish, " and then the reason.
  for (const SafetyStep& step : run.steps)
    e.steps.push_back("P" + std::to_string(step.process) + " with work " + vector_text(step.work) +
                      ": " +
                      (step.can_finish        ? ""
                       : step.finished_before ? "already finished, "
                                              : "cannot finish, ") +
                      step.why);
  // The negative case comes before the use of run.stuck, so it gets its own wording instead of a
  // list of processes. For stuck 1 and 3 with sequence 2 the text is "unsafe: P1, P3 cannot
  // finish; P2 can, in that order". An empty sequence gives "(none)" when safe and drops the
  // second half when unsafe.
  e.figures.push_back(run.safe ? "safe: every process finishes, in the order " +
                                     (run.sequence.empty() ? "(none)" : list_text(run.sequence))
                      : negative ? "unsafe: fewer than no process counted"
                                 : "unsafe: " + list_text(run.stuck) + " cannot finish" +
                                       (run.sequence.empty() ? ""
                                                             : "; " + list_text(run.sequence) +
                                                                   " can, in that order"));
  e.notes = run.notes;
  e.detail_key = "safety";
  e.detail = safety_json(state, run);
  return e;
}

}  // namespace study
