// program_topics.h: the problems of the programs' own topics for inputs as
// typed into the programs, as practice draws them and as the grader's
// diagnosis reads them from a case's answers.
#pragma once

#include <string>
#include <vector>

#include "practice/problem.h"
#include "study/engines/deadlock/safety.h"
#include "study/engines/sched/scheduler_run.h"

namespace practice {

Problem inorder_problem(const std::vector<study::TypedJob>& jobs);
Problem burstord_problem(const std::vector<int>& bursts);
Problem slicer_problem(const std::vector<study::TypedJob>& jobs);
Problem turnque_problem(const std::vector<study::TypedJob>& jobs, int quantum);
// agedpg and stalepg take three frames whatever `frames` says.
Problem paging_program_problem(const std::string& program, const std::vector<int>& pages,
                               int frames);
Problem safechk_problem(const study::SafetyState& state);

}  // namespace practice
