// The banker's state parser on any bytes, read in chunks of any size: a state
// within the stated bounds, or one line naming what was wrong; and on every
// state it returns, the safety check, the requests and detection keep their
// invariants: each process finishes at most once, a granted request leaves a
// safe state, and nothing free ever goes below zero.
#include <algorithm>

#include "fuzz/targets/study_source.h"
#include "study/inputs/banker_state.h"

namespace {

void check_order(const study::FinishOrder& order, size_t processes) {
  std::vector<int> all = order.sequence;
  all.insert(all.end(), order.left.begin(), order.left.end());
  std::sort(all.begin(), all.end());
  check(all.size() <= processes && std::adjacent_find(all.begin(), all.end()) == all.end());
  for (const study::Amounts& free : order.free_before)
    check(std::all_of(free.begin(), free.end(), [](long long a) { return a >= 0; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ChoppedSource source(data, size);
  study::LineReader lines(source, 512);
  study::BankerState state;
  try {
    state = study::parse_banker_state(lines);
  } catch (const study::InputError& error) {
    check_message(error);
    return 0;
  }
  check(!state.available.empty() && !state.processes.empty());
  for (const study::BankerProcess& p : state.processes)
    for (size_t r = 0; r < state.available.size(); ++r) check(p.allocation[r] <= p.max[r]);
  const study::BankerReport report = study::run_banker(state);
  check_order(report.safety, state.processes.size());
  check(report.safety.sequence.size() + report.safety.left.size() == state.processes.size());
  for (const study::RequestOutcome& r : report.requests) {
    if (r.check) check_order(*r.check, state.processes.size());
    if (r.verdict == study::Verdict::granted) check(r.check && r.check->left.empty());
  }
  if (report.detection) check_order(*report.detection, state.processes.size());
  return 0;
}
