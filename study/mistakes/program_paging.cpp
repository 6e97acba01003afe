// program_paging.cpp: the paging programs' problems, each by its own rules,
// as osdemo's programs compute them: the frames after each reference, then
// the faults and the fault ratio, with the usual wrong rules' figures.
#include "study/engines/paging/paging_engines.h"  // the programs' engines, not the policies'
#include "study/mistakes/paging_cells.h"
#include "study/mistakes/program_problems.h"
#include "study/mistakes/wrong_paging.h"

namespace practice {
namespace {

using study::PagingPolicy;

// Turns a reference string into a finished paging problem. The row here supplies the wording,
// run() picks the engine and wrong_rules() picks the mistakes, so a new program needs a row and
// its own branch in both, unless it shares the last branch as rarepg and rarepg2 do.
// paging_program_problem runs the engine once and feeds that same run to the cells and to the
// wrong rules, which keeps the values of both in step.
const PagingProgram programs_table[] = {
    {"agedpg", "agedpg's FIFO in three frames",
     "agedpg: three frames loaded in turn; a fault with all three in use replaces frames 1, 2, "
     "3, 1, ... in turn (first in, first out); a hit changes nothing",
     8, 16},
    {"stalepg", "stalepg's LRU in three frames",
     "stalepg: three frames; a fault replaces the page used least recently; the frames may be "
     "given in any order",
     8, 16},
    {"farsight", "farsight's optimal replacement",
     "farsight: frames loaded in order while free; then the page used farthest ahead is "
     "replaced, and of pages never used again the one in the lowest frame",
     5, 5},
    {"rarepg", "rarepg's least frequently used",
     "rarepg: frames loaded in order while free; then the page referenced least often so far is "
     "replaced, every earlier reference counted (before its latest load too); among pages "
     "referenced once the one referenced first; among pages tied at a higher count the one in "
     "the highest frame",
     8, 16},
    {"rarepg2", "rarepg2's least frequently used (the second layout)",
     "rarepg2: the same rule as rarepg, drawn in another layout", 8, 16},
};

// The first two engines are given no frame count. rarepg and rarepg2 both reach the last line,
// since the layout is all that sets them apart.
study::PagingExplanation run(const std::string& name, const std::vector<int>& pages, int frames) {
  if (name == "agedpg") return study::run_agedpg(pages);
  if (name == "stalepg") return study::run_stalepg(pages);
  if (name == "farsight") return study::run_farsight(pages, frames);
  return study::run_rarepg(pages, frames);
}

// The first rule is worked out from the right run itself; the others replay the whole reference
// string under another way of choosing the victim.
std::vector<WrongRule> wrong_rules(const std::string& name, const study::PagingRun& right,
                                   const std::vector<int>& pages, int frames) {
  std::vector<WrongRule> rules = {first_loads_not_counted(right)};
  auto add_policy = [&](const std::string& mistake, PagingPolicy other) {
    rules.push_back(as_run(mistake, policy_run(other, pages, frames)));
  };
  auto add_rule = [&](const std::string& mistake, WrongVictim victim) {
    rules.push_back(as_run(mistake, wrong_paging_run(pages, frames, victim)));
  };
  // With references 1, 2, 3, 1, 4 in three frames, FIFO replaces 1 at the last fault, LRU replaces
  // 2 because the hit renewed 1, and the last-loaded rule replaces 3.
  if (name == "agedpg") {
    add_policy("LRU where FIFO is asked (a hit renews the page)", PagingPolicy::lru);
    add_rule("the page loaded last replaced, not the one loaded first", WrongVictim::loaded_last);
  } else if (name == "stalepg") {
    add_policy("FIFO where LRU is asked", PagingPolicy::fifo);
    add_rule("the most recently used page replaced", WrongVictim::used_last);
  } else if (name == "farsight") {
    add_rule("OPT evicting the nearest next use", WrongVictim::nearest_next_use);
    add_policy("OPT looking back instead of ahead (LRU)", PagingPolicy::lru);
  } else {
    // The program keeps counting a page's references across its evictions; this policy starts
    // again at each load, so the two part once a replaced page comes back.
    add_policy("uses counted only since the page was loaded", PagingPolicy::lfu);
    add_policy("FIFO where LFU is asked", PagingPolicy::fifo);
  }
  return rules;
}

}  // namespace

std::span<const PagingProgram> paging_programs() {
  return programs_table;
}

const PagingProgram& paging_program_named(const std::string& name) {
  for (const PagingProgram& program : programs_table)
    if (name == program.name) return program;
  // The result refers into a static table, so it stays valid for the whole run of the program.
  return programs_table[0];
}

Problem paging_program_problem(const std::string& name, const std::vector<int>& pages, int frames) {
  const PagingProgram& program = paging_program_named(name);
  // The frame count is also printed in the statement and passed to the wrong rules, so for agedpg
  // and stalepg it has to be 3 to agree with this run.
  const auto explained = run(name, pages, frames);
  Problem problem;
  problem.topic = name;
  problem.given = {
      std::string("Rule: ") + program.rule + ".", "Every fault counts, the first loads included.",
      "Frames: " + std::to_string(frames) + ".", "References: " + pages_text(pages) + "."};
  // stalepg's rule lets the frames be given in any order, so its frames are compared as a set; the
  // others are compared frame by frame.
  add_paging_cells(problem, explained.run,
                   name == "stalepg" ? AnswerKind::page_set : AnswerKind::pages);
  for (const auto& note : explained.notes) problem.explanation.push_back("Note: " + note);
  problem.wrong_rules = wrong_rules(name, explained.run, pages, frames);
  return problem;
}

}  // namespace practice
