// sched_cells.h: the cells of every scheduling problem, the textbook
// policies' and the programs' alike: each job's waiting time, then the
// average waiting and turnaround times.
#pragma once

#include <string>
#include <vector>

#include "study/mistakes/problem.h"
#include "study/timeline.h"

namespace practice {

// What a rule, right or wrong, makes of a problem: each job's waiting and
// turnaround times, and whether it averages them by whole-number division.
struct Figures {
  std::vector<long long> waiting;
  std::vector<long long> turnaround;
  bool whole_division = false;
};

Figures figures_of(const std::vector<study::ProcessFigures>& processes);

// The values of the cells, in the order they are asked.
std::vector<std::string> values_of(const Figures& figures);

// Appends the cells, each job's with the step given for it, the averages'
// with their sums; the steps go into the explanation too.
void add_sched_cells(Problem& problem, const std::vector<std::string>& names, const Figures& right,
                     const std::vector<std::string>& steps);

// "P2 runs 2-4, 9-10"
std::string runs_of(const study::Timeline& timeline, const std::string& name);

}  // namespace practice
