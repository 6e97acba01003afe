// explain.cpp: from a program's name and record to its explanation.
#include "study/explain/explain.h"

#include <array>

#include "study/explain/programs.h"
#include "study/render/json.h"

namespace study {

namespace {

using Explainer = Explained (*)(const RunFacts&, ScanRecord&);

struct Entry {
  const char* program;
  Explainer explain;
};

constexpr std::array<Entry, 16> explainers = {{
    {"inorder", explain_scheduler},
    {"burstord", explain_scheduler},
    {"slicer", explain_scheduler},
    {"turnque", explain_scheduler},
    {"agedpg", explain_paging},
    {"stalepg", explain_paging},
    {"farsight", explain_paging},
    {"rarepg", explain_paging},
    {"rarepg2", explain_paging},
    {"safechk", explain_safety},
    {"texttaly", explain_text_file},
    {"dupask", explain_text_file},
    {"dupargs", explain_text_file},
    {"flatcat", explain_directory},
    {"usercat", explain_directory},
    {"roottree", explain_directory},
}};

const Entry* entry_of(const std::string& program) {
  for (const Entry& entry : explainers)
    if (program == entry.program) return &entry;
  return nullptr;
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
  return entry_of(program) != nullptr;
}

std::vector<std::string> files_to_read(const RunFacts& facts) {
  if (facts.program == "dupargs")  // the source only: nothing is told of the copy's contents
    return facts.args.size() == 2 ? std::vector<std::string>{facts.args[0]}
                                  : std::vector<std::string>{};
  if (facts.program != "texttaly" && facts.program != "dupask") return {};
  ScanRecord record(facts.record);
  std::optional<std::string> name = record.word();
  return name ? std::vector<std::string>{*name} : std::vector<std::string>{};
}

std::optional<Explained> explain_run(const RunFacts& facts) {
  const Entry* entry = entry_of(facts.program);
  ScanRecord record(facts.record);
  bool nothing_read = record.values().empty() && facts.program != "dupargs";
  if (!entry || nothing_read) return std::nullopt;
  bool reads_files =
      facts.program == "dupargs" || facts.program == "dupask" || facts.program == "texttaly";
  if (record.stop() && !reads_files) return stopped_run(facts, record);
  Explained explained = entry->explain(facts, record);
  if (record.ran_short()) return stopped_run(facts, record);
  if (facts.status != 0 && !explained.stopped)
    explained.stopped = "the program ended with status " + std::to_string(facts.status);
  return explained;
}

std::string explain_json(const RunFacts& facts) {
  std::optional<Explained> explained = explain_run(facts);
  return explained ? json_text(explained_json(*explained)) : "null";
}

std::string explain_svg(const RunFacts& facts) {
  std::optional<Explained> explained = explain_run(facts);
  return explained ? explained_svg(*explained) : "";
}

static RunFacts facts_of(const std::string& program, const std::string& record) {
  RunFacts facts;
  facts.program = program;
  facts.record = record;
  return facts;
}

std::string explain_json(const std::string& program, const std::string& record) {
  return explain_json(facts_of(program, record));
}

std::string explain_svg(const std::string& program, const std::string& record) {
  return explain_svg(facts_of(program, record));
}

}  // namespace study
