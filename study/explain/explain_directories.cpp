// explain_directories.cpp: flatcat, usercat and roottree explained: the
// directory as an indented tree, each part with what was drawn for it.
#include "study/engines/dirview/directories.h"
#include "study/explain/programs.h"

namespace study {

namespace {

std::vector<std::string> words(ScanRecord& record, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count && !record.ran_short(); i++) names.push_back(record.need_word());
  return names;
}

DirectoryRun drawn(const std::string& program, ScanRecord& record) {
  if (program == "flatcat")
    return run_flatcat(words(record, record.forgiving_number(0).value_or(0)));
  if (program == "roottree") {
    std::string root = record.need_word();
    return run_roottree(root, words(record, record.need_number()));
  }
  std::vector<UserDirectory> directories;
  int count = record.forgiving_number(0).value_or(0);
  for (int i = 0; i < count && !record.ran_short(); i++) {
    UserDirectory d;
    d.name = record.need_word();
    d.files = words(record, record.forgiving_number(0).value_or(0));
    directories.push_back(d);
  }
  return run_usercat(directories);
}

void tree_lines(const DirectoryNode& node, int depth, std::vector<std::string>& lines) {
  lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + node.name + ": " +
                  node.drawn);
  for (const DirectoryNode& child : node.children) tree_lines(child, depth + 1, lines);
}

nlohmann::json node_json(const DirectoryNode& node) {
  nlohmann::json children = nlohmann::json::array();
  for (const DirectoryNode& child : node.children) children.push_back(node_json(child));
  return {{"name", node.name}, {"drawn", node.drawn}, {"children", children}};
}

}  // namespace

Explained explain_directory(const RunFacts& facts, ScanRecord& record) {
  DirectoryRun run = drawn(facts.program, record);
  Explained e;
  e.program = facts.program;
  tree_lines(run.root, 0, e.steps);
  e.notes = run.notes;
  e.detail_key = "directory";
  e.detail = node_json(run.root);
  return e;
}

}  // namespace study
