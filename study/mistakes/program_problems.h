// program_problems.h: the problems of the programs' own rules for inputs as
// typed into the programs, as practice draws them and as the grader's
// diagnosis reads them from a case's answers.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "study/engines/deadlock/safety.h"
#include "study/engines/sched/scheduler_run.h"
#include "study/mistakes/problem.h"

namespace practice {

Problem inorder_problem(const std::vector<study::TypedJob>& jobs);
Problem burstord_problem(const std::vector<int>& bursts);
Problem slicer_problem(const std::vector<study::TypedJob>& jobs);
Problem turnque_problem(const std::vector<study::TypedJob>& jobs, int quantum);
// agedpg and stalepg take three frames whatever `frames` says.
Problem paging_program_problem(const std::string& program, const std::vector<int>& pages,
                               int frames);
Problem safechk_problem(const study::SafetyState& state);

// The paging programs, each with its rule as the problem states it.
struct PagingProgram {
  const char* name;
  const char* summary;
  const char* rule;
  int shortest, longest;  // references: the program's own table is the limit
};
std::span<const PagingProgram> paging_programs();
// The program of that name; agedpg's for a name of none.
const PagingProgram& paging_program_named(const std::string& name);

}  // namespace practice
