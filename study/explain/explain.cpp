// explain.cpp: from a program's name and record to its explanation.
#include "study/explain/explain.h"

#include <algorithm>
#include <array>

#include "study/explain/programs.h"
#include "study/programs/description.h"

namespace study {

namespace {

using Explainer = Explained (*)(const RunFacts&, const ScanRecord&, const Answers&);

// Turns the record of one finished run into an explanation, choosing the explainer by the
// program's group. A caller first asks files_to_read which contents are needed, puts them into the
// facts, then calls explain_run. That reads the record against the program's description and hands
// the answers to the group's function from the table; a record too short for that goes to
// stopped_run, which lists what was read and where it ended.
struct Entry {
  const char* group;
  Explainer explain;
};

constexpr std::array<Entry, 5> explainers = {{
    {"sched", explain_scheduler},
    {"paging", explain_paging},
    {"deadlock", explain_safety},
    {"fileutil", explain_text_file},
    {"dirview", explain_directory},
}};

Explainer explainer_of(const Description& description) {
  for (const Entry& entry : explainers)
    if (description.group == entry.group) return entry.explain;
  // explain_run calls the result without testing it, so every group a description uses needs a row
  // in the table.
  return nullptr;
}

// A program that reads files: its source is the value of role "source".
bool reads_files(const Description& description) {
  const auto& arguments = description.arguments;
  return description.reads("source") ||
         std::find(arguments.begin(), arguments.end(), "source") != arguments.end();
}

// What a run that ended early had read, and where it stopped.
Explained stopped_run(const RunFacts& facts, const ScanRecord& record) {
  Explained e;
  e.program = facts.program;
  e.stopped = record.stop().value_or("the record ends before the values the program needs");
  for (const Scanned& value : record.values())
    e.steps.push_back(value.kind == Scanned::unread ? "an answer that is not a number, left unread"
                      : value.kind == Scanned::word ? "read \"" + value.text + "\""
                                                    : "read " + value.text);
  e.steps.push_back("then it stopped: " + *e.stopped);
  return e;
}

}  // namespace

bool is_explained_program(const std::string& program) {
  return description_of(program) != nullptr;
}

std::vector<std::string> files_to_read(const RunFacts& facts) {
  const Description* description = description_of(facts.program);
  if (!description || !reads_files(*description)) return {};
  if (!description->arguments.empty())  // the source only: nothing is told of the copy's contents
    return facts.args.size() == description->arguments.size()
               ? std::vector<std::string>{facts.args[0]}
               : std::vector<std::string>{};
  const std::string& label = description->field("source").label;
  ScanRecord record(facts.record);
  // The first word under the source's label is taken; when the run read no such word, the list
  // stays empty.
  for (const Scanned& value : record.values())
    if (value.kind == Scanned::word && value.label == label) return {value.text};
  return {};
}

std::optional<Explained> explain_run(const RunFacts& facts) {
  const Description* description = description_of(facts.program);
  if (!description) return std::nullopt;
  ScanRecord record(facts.record);
  // A program that takes its values as arguments may scan nothing, so an empty record ends the
  // matter only for the others.
  if (record.values().empty() && description->arguments.empty()) return std::nullopt;
  // Programs that read files go on despite a stop, because explain_text_file takes the stop from
  // the record itself.
  if (record.stop() && !reads_files(*description)) return stopped_run(facts, record);
  std::optional<Answers> answers = read_record(*description, record);
  if (!answers) return stopped_run(facts, record);
  Explained explained = explainer_of(*description)(facts, record, *answers);
  // A stop the explainer has already set is kept; the exit status only fills the gap.
  if (facts.status != 0 && !explained.stopped)
    explained.stopped = "the program ended with status " + std::to_string(facts.status);
  return explained;
}

}  // namespace study
