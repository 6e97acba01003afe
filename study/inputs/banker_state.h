// banker_state.h: a banker's state file:
//   available 3 3 2
//   process P0 allocation 0 1 0 max 7 5 3 [waiting 0 0 0]
//   request P1 1 0 2
// one count per resource in each list, "#" starting a comment; processes are
// numbered in the order of their lines, and requests come after them.
#pragma once

#include "study/inputs/line_reader.h"
#include "study/policies/banker.h"

namespace study {

inline constexpr long long largest_amount = 1000000000;
inline constexpr int most_resources = 64;
inline constexpr int most_processes = 1000;
inline constexpr int most_requests = 1000;

BankerState parse_banker_state(LineReader& lines);

}  // namespace study
