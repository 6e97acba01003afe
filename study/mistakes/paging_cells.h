// paging_cells.h: the cells of every paging problem, the textbook policies'
// and the programs' alike: the frames after each reference, then the faults
// and the fault ratio; and the wrong rules every paging topic shares.
#pragma once

#include <string>
#include <vector>

#include "study/mistakes/problem.h"
#include "study/policies/paging.h"
#include "study/random.h"

namespace practice {

// The values of the cells of a run, with its faults as a rule counts them.
std::vector<std::string> values_of(const study::PagingRun& run, long long faults);

// Appends the cells of the right run, and its steps to the explanation.
void add_paging_cells(Problem& problem, const study::PagingRun& right, AnswerKind frames_kind);

// The reference string as the policy engines take it.
study::References references_of(const std::vector<int>& pages);
study::PagingRun policy_run(study::PagingPolicy policy, const std::vector<int>& pages, int frames);

// The wrong rules: the right run with the first loads not counted, another
// policy's run, a run of a small wrong engine (wrong_paging.h).
WrongRule first_loads_not_counted(const study::PagingRun& right);
WrongRule as_run(const std::string& mistake, const study::PagingRun& run);

// `length` references to pages low to high, mostly from a working set of
// five, so hits happen.
std::vector<int> draw_references(Random& random, int length, int low, int high);

std::string pages_text(const std::vector<int>& pages);

}  // namespace practice
