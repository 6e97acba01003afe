// topic_program_paging.cpp: the paging programs, each by its own rules, as
// osdemo's programs compute them: the frames after each reference, then the
// faults and the fault ratio.
#include "practice/paging_cells.h"
#include "practice/program_topics.h"
#include "practice/topics.h"
#include "practice/wrong_paging.h"
#include "study/engines/paging/paging_engines.h"  // the programs' engines, not the policies'

namespace practice {
namespace {

using study::PagingPolicy;

struct PagingProgram {
  const char* name;
  const char* summary;
  const char* rule;
  int shortest, longest;  // references: the program's own table is the limit
};

const PagingProgram programs[] = {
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

const PagingProgram& program_named(const std::string& name) {
  for (const PagingProgram& program : programs)
    if (name == program.name) return program;
  return programs[0];
}

int frames_of(const std::string& name, Random& random) {
  if (name == "agedpg" || name == "stalepg") return 3;
  return name == "farsight" ? random.between(2, 3) : random.between(3, 4);
}

study::PagingExplanation run(const std::string& name, const std::vector<int>& pages, int frames) {
  if (name == "agedpg") return study::run_agedpg(pages);
  if (name == "stalepg") return study::run_stalepg(pages);
  if (name == "farsight") return study::run_farsight(pages, frames);
  return study::run_rarepg(pages, frames);
}

std::vector<WrongRule> wrong_rules(const std::string& name, const study::PagingRun& right,
                                   const std::vector<int>& pages, int frames) {
  std::vector<WrongRule> rules = {first_loads_not_counted(right)};
  auto add_policy = [&](const std::string& mistake, PagingPolicy other) {
    rules.push_back(as_run(mistake, policy_run(other, pages, frames)));
  };
  auto add_rule = [&](const std::string& mistake, WrongVictim victim) {
    rules.push_back(as_run(mistake, wrong_paging_run(pages, frames, victim)));
  };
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
    add_policy("uses counted only since the page was loaded", PagingPolicy::lfu);
    add_policy("FIFO where LFU is asked", PagingPolicy::fifo);
  }
  return rules;
}

Problem make(const std::string& name, Random& random) {
  const PagingProgram& program = program_named(name);
  const int length = random.between(program.shortest, program.longest);
  // Pages from 1: page 0 is a hit on an empty frame in some of the programs.
  const auto pages = draw_references(random, length, 1, 9);
  const int frames = frames_of(name, random);
  return paging_program_problem(name, pages, frames);
}

}  // namespace

Problem paging_program_problem(const std::string& name, const std::vector<int>& pages, int frames) {
  const PagingProgram& program = program_named(name);
  const auto explained = run(name, pages, frames);
  Problem problem;
  problem.topic = name;
  problem.given = {
      std::string("Rule: ") + program.rule + ".", "Every fault counts, the first loads included.",
      "Frames: " + std::to_string(frames) + ".", "References: " + pages_text(pages) + "."};
  add_paging_cells(problem, explained.run,
                   name == "stalepg" ? AnswerKind::page_set : AnswerKind::pages);
  for (const auto& note : explained.notes) problem.explanation.push_back("Note: " + note);
  problem.wrong_rules = wrong_rules(name, explained.run, pages, frames);
  return problem;
}

void add_program_paging_topics(std::vector<Topic>& list) {
  for (const PagingProgram& program : programs)
    list.push_back({program.name, program.summary, make});
}

}  // namespace practice
