// text.h: a problem, its key and its explanation as terminal text.
#pragma once

#include <string>

#include "study/mistakes/problem.h"
#include "study/render/chart_style.h"

namespace practice {

// "Problem 2 of 3 (sched:rr)" and what is given.
std::string problem_text(const Problem& problem, int index, int count);
// Every cell with its right value, as --reveal shows it.
std::string key_text(const Problem& problem);
// The chart of the run, then every step.
std::string explanation_text(const Problem& problem, const study::ChartStyle& style);

}  // namespace practice
