// wrong_safety.h: a small safety check for the usual wrong ways of making
// it, at the size of a problem on paper.
#pragma once

#include <string>
#include <vector>

#include "study/policies/banker.h"

namespace practice {

struct WrongCheck {
  bool need_is_max = false;  // Need taken as Max
  bool no_release = false;   // the work vector not increased when a process finishes
  bool strictly = false;     // a need equal to the work taken as not fitting
  bool carry_on = false;     // the search goes on after the process that finished
};

// The processes (indices) in the order the check lets them finish.
std::vector<int> wrong_sequence(const study::Amounts& available,
                                const std::vector<study::BankerProcess>& processes,
                                const WrongCheck& wrong);

std::string amounts_text(const study::Amounts& amounts);

}  // namespace practice
