// wrong_safety.cpp: the check, the lowest-numbered process that fits first,
// or the next one round from the last to finish.
#include "study/mistakes/wrong_safety.h"

#include "study/mistakes/answers.h"

namespace practice {
namespace {

using study::Amounts;
using study::BankerProcess;

// Builds a finishing order by repeatedly picking a process whose need fits a work vector and,
// unless told otherwise, adding its allocation back to that vector. Each flag of WrongCheck bends
// one step: how the need is computed, how it is compared, whether the work grows, or where the
// scan starts. A result shorter than the process list means that at some point no unfinished
// process fitted.
bool fits(const Amounts& need, const Amounts& work, bool strictly) {
  for (size_t r = 0; r < need.size(); r++)
    if (strictly ? need[r] >= work[r] : need[r] > work[r]) return false;
  return true;
}

}  // namespace

std::string amounts_text(const Amounts& amounts) {
  std::string text;
  for (long long amount : amounts) add_to_list(text, " ", std::to_string(amount));
  return text;
}

std::vector<int> wrong_sequence(const Amounts& available,
                                const std::vector<BankerProcess>& processes,
                                const WrongCheck& wrong) {
  Amounts work = available;
  std::vector<bool> done(processes.size(), false);
  std::vector<int> sequence;
  size_t from = 0;
  while (sequence.size() < processes.size()) {
    int found = -1;
    for (size_t k = 0; k < processes.size() && found < 0; k++) {
      // With three processes and from at 2, carry_on visits 2, 0, 1; when from is 3, the modulo
      // wraps it to 0.
      const size_t p = wrong.carry_on ? (from + k) % processes.size() : k;
      const Amounts need = wrong.need_is_max ? processes[p].max : study::need_of(processes[p]);
      if (!done[p] && fits(need, work, wrong.strictly)) found = static_cast<int>(p);
    }
    if (found < 0) break;
    done[found] = true;
    sequence.push_back(found);
    from = found + 1;
    if (!wrong.no_release)
      for (size_t r = 0; r < work.size(); r++) work[r] += processes[found].allocation[r];
  }
  return sequence;
}

}  // namespace practice
