// explain_directories.cpp: flatcat, usercat and roottree explained: the
// directory as an indented tree, each part with what was drawn for it.
#include "study/engines/dirview/directories.h"
#include "study/explain/programs.h"

namespace study {

namespace {

// Rebuilds the directory a run drew and flattens it into an explanation. drawn picks the engine by
// program name and feeds it the answers; the resulting tree is then walked twice, once into
// indented text steps and once into nested JSON, so both show the same nodes in the same order.
DirectoryRun drawn(const std::string& program, const Answers& answers) {
  if (program == "flatcat") return run_flatcat(answers.words("name"));
  if (program == "roottree") return run_roottree(answers.word("root"), answers.words("name"));
  std::vector<UserDirectory> directories;
  for (const Answers& directory : answers.each("directories"))
    directories.push_back({directory.word("directory"), directory.words("name")});
  return run_usercat(directories);
}

// A node is written before its children, two spaces deeper per level: depth 2 starts with 4
// spaces.
void tree_lines(const DirectoryNode& node, int depth, std::vector<std::string>& lines) {
  lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + node.name + ": " +
                  node.drawn);
  for (const DirectoryNode& child : node.children) tree_lines(child, depth + 1, lines);
}

nlohmann::json node_json(const DirectoryNode& node) {
  // Made an array explicitly, so a node without children gives [] and not null.
  nlohmann::json children = nlohmann::json::array();
  for (const DirectoryNode& child : node.children) children.push_back(node_json(child));
  return {{"name", node.name}, {"drawn", node.drawn}, {"children", children}};
}

}  // namespace

Explained explain_directory(const RunFacts& facts, const ScanRecord&, const Answers& answers) {
  DirectoryRun run = drawn(facts.program, answers);
  Explained e;
  e.program = facts.program;
  tree_lines(run.root, 0, e.steps);
  e.notes = run.notes;
  e.detail_key = "directory";
  e.detail = node_json(run.root);
  return e;
}

}  // namespace study
