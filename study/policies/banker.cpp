// banker.cpp: the safety check, the requests decided in order, and detection.
#include "study/policies/banker.h"

#include <algorithm>
#include <functional>

namespace study {
namespace {

// Works out which processes can finish from what they hold, what they may still ask for and what
// is free. The safety check and deadlock detection share one loop and differ in the demand they
// pass to it: the remaining need, or the waiting vector. run_banker checks the given state, then
// tries each request on working copies, undoing it when the check leaves a process over. Detection
// reads the state as given, not the copies that granted requests have changed.
bool fits(const Amounts& amount, const Amounts& free) {
  for (size_t r = 0; r < amount.size(); ++r)
    if (amount[r] > free[r]) return false;
  return true;
}

void add(Amounts& to, const Amounts& amount, long long sign = 1) {
  for (size_t r = 0; r < amount.size(); ++r) to[r] += sign * amount[r];
}

// Finishes, each time, the lowest-numbered unfinished process whose demand
// fits what is free, freeing what it holds.
FinishOrder finish_in_order(const Amounts& available, const std::vector<BankerProcess>& processes,
                            std::vector<bool> finished,
                            const std::function<Amounts(const BankerProcess&)>& demand) {
  FinishOrder order;
  Amounts free = available;
  for (;;) {
    int chosen = -1;
    // Each round scans again from process 0, since what the last one freed may now cover a
    // lower-numbered process passed over earlier. Finishing a process takes nothing from `free`,
    // so the order of choice does not cost another process its chance.
    for (size_t p = 0; p < processes.size() && chosen < 0; ++p)
      if (!finished[p] && fits(demand(processes[p]), free)) chosen = int(p);
    if (chosen < 0) break;
    order.sequence.push_back(chosen);
    order.free_before.push_back(free);
    add(free, processes[chosen].allocation);
    finished[chosen] = true;
  }
  order.free_before.push_back(free);
  for (size_t p = 0; p < processes.size(); ++p)
    if (!finished[p]) order.left.push_back(int(p));
  return order;
}

}  // namespace

std::string_view verdict_reason(Verdict verdict) {
  switch (verdict) {
    case Verdict::granted:
      return "the state it leaves is safe";
    case Verdict::over_need:
      return "more than its need";
    case Verdict::over_available:
      return "more than available";
    case Verdict::unsafe:
      return "the state it leaves is unsafe";
  }
  return "";
}

Amounts need_of(const BankerProcess& process) {
  Amounts need = process.max;
  add(need, process.allocation, -1);
  return need;
}

FinishOrder check_safety(const Amounts& available, const std::vector<BankerProcess>& processes) {
  return finish_in_order(available, processes, std::vector<bool>(processes.size()), need_of);
}

FinishOrder detect_deadlock(const Amounts& available, const std::vector<BankerProcess>& processes) {
  // A process holding nothing cannot be part of a deadlock.
  std::vector<bool> finished(processes.size());
  for (size_t p = 0; p < processes.size(); ++p)
    finished[p] = std::all_of(processes[p].allocation.begin(), processes[p].allocation.end(),
                              [](long long held) { return held == 0; });
  auto waiting = [&](const BankerProcess& p) {
    // Without a waiting vector the demand is all zeros, so such a process can finish at once and
    // give back what it holds.
    return p.waiting.value_or(Amounts(available.size(), 0));
  };
  return finish_in_order(available, processes, finished, waiting);
}

BankerReport run_banker(const BankerState& state) {
  BankerReport report;
  report.safety = check_safety(state.available, state.processes);
  Amounts available = state.available;
  std::vector<BankerProcess> processes = state.processes;
  for (const BankerRequest& request : state.requests) {
    RequestOutcome outcome{request, Verdict::granted, std::nullopt};
    BankerProcess& asking = processes[request.process];
    // The need is tested before what is available, so a request that exceeds both is reported as
    // over its need. need_of reads the working copy, where earlier grants have already lowered the
    // need.
    if (!fits(request.amount, need_of(asking))) {
      outcome.verdict = Verdict::over_need;
    } else if (!fits(request.amount, available)) {
      outcome.verdict = Verdict::over_available;
    } else {
      // The grant is made on trial: with 3 available and 2 asked for, 1 stays available and the
      // process's need falls by 2, because its allocation grew.
      add(available, request.amount, -1);
      add(asking.allocation, request.amount);
      outcome.check = check_safety(available, processes);
      if (!outcome.check->left.empty()) {
        outcome.verdict = Verdict::unsafe;
        // Both changes are taken back, so later requests see the state as if this one had never
        // been made; the failed check stays in the outcome.
        add(available, request.amount);
        add(asking.allocation, request.amount, -1);
      }
    }
    report.requests.push_back(std::move(outcome));
  }
  const bool any_waiting =
      std::any_of(state.processes.begin(), state.processes.end(),
                  [](const BankerProcess& p) { return p.waiting.has_value(); });
  if (any_waiting) report.detection = detect_deadlock(state.available, state.processes);
  return report;
}

}  // namespace study
