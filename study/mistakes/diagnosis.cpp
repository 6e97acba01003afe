// diagnosis.cpp: the case's problem made again from its answers, the
// figures read back from what the student's program printed, one per cell
// where the program prints it, and compared with every wrong rule's.
#include "study/mistakes/diagnosis.h"

#include <charconv>
#include <sstream>
#include <string_view>

#include "study/mistakes/answers.h"
#include "study/mistakes/program_problems.h"
#include "study/programs/dialogue.h"
#include "study/programs/figures.h"

namespace practice {
namespace {

// What a practice problem is made of, beyond what the program takes: one
// or more of everything counted, and times and pages of a size a sheet shows.
struct ProblemRange {
  std::string_view role;
  int low;
  int high;
};
constexpr ProblemRange problem_ranges[] = {
    {"count", 1, 32767},  {"length", 1, 32767},    {"processes", 1, 32767}, {"classes", 1, 32767},
    {"frames", 1, 32767}, {"burst", 0, 1000},      {"arrival", 0, 1000},    {"quantum", 1, 1000},
    {"page", 0, 9999},    {"allocation", 0, 9999}, {"request", 0, 9999},
};

bool makes_a_problem(const study::Field& field, int value) {
  for (const ProblemRange& range : problem_ranges)
    if (field.role == range.role) return value >= range.low && value <= range.high;
  return true;
}

// The answers as the programs read them: numbers and names apart by blanks,
// each one its program takes and a problem can be made of.
class Tokens : public study::ValueSource {
 public:
  explicit Tokens(const std::string& text) {
    std::istringstream in(text);
    for (std::string word; in >> word;) words_.push_back(word);
  }
  std::optional<study::Value> next(const study::Field& field) override {
    if (next_ >= words_.size()) return std::nullopt;
    const std::string& word = words_[next_++];
    if (field.kind == study::ValueKind::word) {
      if (word.size() > static_cast<std::size_t>(field.high)) return std::nullopt;
      return study::Value{0, word};
    }
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() ||
        !study::within_limits(field, value) || !makes_a_problem(field, value))
      return std::nullopt;
    return study::Value{value, word};
  }

 private:
  std::vector<std::string> words_;
  size_t next_ = 0;
};

std::optional<Problem> scheduler_problem(const std::string& program,
                                         const study::Answers& answers) {
  if (program == "burstord") return burstord_problem(answers.numbers("burst"));
  std::vector<study::TypedJob> jobs;
  for (const study::Answers& job : answers.each("jobs"))
    jobs.push_back(
        {job.word("name"), program == "turnque" ? job.number("arrival") : 0, job.number("burst")});
  if (program == "inorder") return inorder_problem(jobs);
  if (program == "slicer") return slicer_problem(jobs);
  return turnque_problem(jobs, answers.number("quantum"));
}

study::SafetyState safety_state(const study::Answers& answers) {
  study::SafetyState state;
  for (const study::Answers& resource : answers.each("resource classes")) {
    state.existing.push_back(resource.number("existing"));
    state.free.push_back(resource.number("free"));
  }
  for (const study::Answers& row : answers.each("allocation rows"))
    state.allocation.push_back(row.numbers("allocation"));
  for (const study::Answers& row : answers.each("request rows"))
    state.request.push_back(row.numbers("request"));
  return state;
}

// The problem of the case's answers, read as its program's dialogue reads them.
std::optional<Problem> problem_of(const study::Description& description,
                                  const std::string& answers) {
  Tokens tokens(answers);
  const auto read = study::read_dialogue(description, tokens);
  if (!read) return std::nullopt;
  if (description.group == "sched") return scheduler_problem(description.program, *read);
  if (description.group == "paging") {
    return paging_program_problem(description.program, read->numbers("page"),
                                  description.reads("frames") ? read->number("frames") : 3);
  }
  if (description.group == "deadlock") return safechk_problem(safety_state(*read));
  return std::nullopt;
}

// Puts the figures found into the cells of one column, in order.
void fill_column(const Problem& problem, const std::string& column,
                 const std::vector<std::string>& found,
                 std::vector<std::optional<std::string>>& printed) {
  size_t next = 0;
  for (size_t c = 0; c < problem.cells.size() && next < found.size(); c++)
    if (problem.cells[c].column == column) printed[c] = found[next++];
}

void fill_cell(const Problem& problem, const std::string& row, const std::string& column,
               const std::vector<std::string>& found,
               std::vector<std::optional<std::string>>& printed) {
  if (found.empty()) return;
  for (size_t c = 0; c < problem.cells.size(); c++)
    if (problem.cells[c].row == row && problem.cells[c].column == column) printed[c] = found.back();
}

// The figures the program prints, read from its output as its description
// says, a cell each.
std::vector<std::optional<std::string>> printed_figures(const study::Description& description,
                                                        const Problem& problem,
                                                        const std::string& text) {
  std::vector<std::optional<std::string>> printed(problem.cells.size());
  auto found = study::find_figures(description, text);
  fill_column(problem, "waiting time", found["waiting time"], printed);
  fill_cell(problem, "average", "waiting time", found["average waiting time"], printed);
  fill_cell(problem, "average", "turnaround time", found["average turnaround time"], printed);
  fill_cell(problem, "total", "faults", found["faults"], printed);
  fill_cell(problem, "total", "fault ratio", found["fault ratio"], printed);
  std::vector<std::string> names;
  for (const auto& n : found["satisfied"]) names.push_back("P" + n);
  size_t processes = 0;
  for (const Cell& cell : problem.cells) processes += cell.column == "process";
  // An unsafe state: the processes that never finished are "none".
  for (const auto& verdict : found["verdict"])
    if (verdict == "Unsafe state occurs.") names.resize(processes, "none");
  fill_column(problem, "process", names, printed);
  return printed;
}

}  // namespace

std::vector<std::string> rules_shown(const std::string& program, const std::string& answers,
                                     const std::string& printed_text) {
  const study::Description* description = study::description_of(program);
  const auto problem = description ? problem_of(*description, answers) : std::nullopt;
  if (!problem) return {};
  const auto printed = printed_figures(*description, *problem, printed_text);
  auto shows = [&](const std::vector<std::string>& values) {
    bool any = false;
    for (size_t c = 0; c < printed.size(); c++) {
      if (!printed[c]) continue;
      any = true;
      if (!same_answer(problem->cells[c].kind, *printed[c], values[c])) return false;
    }
    return any;
  };
  std::vector<std::string> right;
  for (const Cell& cell : problem->cells) right.push_back(cell.value);
  if (shows(right)) return {};
  std::vector<std::string> shown;
  for (const WrongRule& rule : problem->wrong_rules)
    if (shows(rule.values)) shown.push_back(rule.mistake);
  return shown;
}

}  // namespace practice
