// topic_program_paging.cpp: the paging programs as practice draws them:
// references within each program's own table, three frames where the
// program has three, else two to four.
#include "practice/topics.h"
#include "study/mistakes/paging_cells.h"
#include "study/mistakes/program_problems.h"

namespace practice {
namespace {

int frames_of(const std::string& name, Random& random) {
  if (name == "agedpg" || name == "stalepg") return 3;
  return name == "farsight" ? random.between(2, 3) : random.between(3, 4);
}

Problem make(const std::string& name, Random& random) {
  const PagingProgram& program = paging_program_named(name);
  const int length = random.between(program.shortest, program.longest);
  // Pages from 1: page 0 is a hit on an empty frame in some of the programs.
  const auto pages = draw_references(random, length, 1, 9);
  const int frames = frames_of(name, random);
  return paging_program_problem(name, pages, frames);
}

}  // namespace

void add_program_paging_topics(std::vector<Topic>& list) {
  for (const PagingProgram& program : paging_programs())
    list.push_back({program.name, program.summary, make});
}

}  // namespace practice
