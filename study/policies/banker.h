// banker.h: deadlock avoidance and detection on one state of processes and
// resources. The safety check takes, each time, the lowest-numbered process
// whose need fits what is free; requests are decided in order, each on the
// state the granted ones before it left; detection runs on what each process
// waits for now.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace study {

using Amounts = std::vector<long long>;

struct BankerProcess {
  std::string name;
  Amounts allocation;
  Amounts max;
  std::optional<Amounts> waiting;  // what it waits for now, for detection
};

struct BankerRequest {
  int process = 0;  // index into the processes
  Amounts amount;
};

struct BankerState {
  Amounts available;
  std::vector<BankerProcess> processes;
  std::vector<BankerRequest> requests;
};

// One pass of the safety check or of detection: the order the processes
// finish in, what is free before each of them, and those left over.
struct FinishOrder {
  std::vector<int> sequence;
  std::vector<Amounts> free_before;  // one per process in the sequence, and the end
  std::vector<int> left;             // could not finish: unsafe, or deadlocked
};

enum class Verdict { granted, over_need, over_available, unsafe };
std::string_view verdict_reason(Verdict verdict);

struct RequestOutcome {
  BankerRequest request;
  Verdict verdict = Verdict::granted;
  std::optional<FinishOrder> check;  // the safety check of the state granting leaves
};

struct BankerReport {
  FinishOrder safety;  // of the state as given
  std::vector<RequestOutcome> requests;
  std::optional<FinishOrder> detection;  // when any process has a waiting vector
};

Amounts need_of(const BankerProcess& process);
FinishOrder check_safety(const Amounts& available, const std::vector<BankerProcess>& processes);
FinishOrder detect_deadlock(const Amounts& available, const std::vector<BankerProcess>& processes);
BankerReport run_banker(const BankerState& state);

}  // namespace study
