// The disk-scheduling engines on a textbook queue, both directions, and the
// banker's safety check, requests and detection on a textbook state.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "study/policies/banker.h"
#include "study/policies/disk.h"

namespace {

using study::DiskPolicy;

// The table below expects fcfs to serve this list as it stands. From cylinder 53 the moves are 45
// + 85 + 146 + 85 + 108 + 110 + 59 + 2 = 640.
const std::vector<long long> queue{98, 183, 37, 122, 14, 124, 65, 67};

// One row of the table: the policy, the direction the head starts in, the order expected and the
// total number of cylinders travelled.
struct DiskCase {
  DiskPolicy policy;
  bool down;
  std::vector<long long> order;
  long long movement;
};

TEST(DiskPolicies, TextbookQueueFromCylinder53) {
  // The sums follow the legs of each sweep. Going up, scan runs on from 53 to the last cylinder,
  // 199 (146), and comes back to 14 (185), while look turns at the last request, 183 (130), and
  // comes back to 14 (169). The circular policies count the return sweep as movement too: cscan
  // adds 199 down to cylinder 0 and then 37 up to the last request.
  const DiskCase cases[] = {
      {DiskPolicy::fcfs, false, queue, 640},
      {DiskPolicy::sstf, false, {65, 67, 37, 14, 98, 122, 124, 183}, 236},
      {DiskPolicy::scan, true, {37, 14, 65, 67, 98, 122, 124, 183}, 236},
      {DiskPolicy::scan, false, {65, 67, 98, 122, 124, 183, 37, 14}, 146 + 185},
      {DiskPolicy::cscan, false, {65, 67, 98, 122, 124, 183, 14, 37}, 146 + 199 + 37},
      {DiskPolicy::look, false, {65, 67, 98, 122, 124, 183, 37, 14}, 130 + 169},
      {DiskPolicy::clook, false, {65, 67, 98, 122, 124, 183, 14, 37}, 130 + 169 + 23},
      {DiskPolicy::clook, true, {37, 14, 183, 124, 122, 98, 67, 65}, 39 + 169 + 118},
  };
  for (const DiskCase& c : cases) {
    study::DiskOptions options;
    options.head = 53;
    options.down = c.down;
    const study::DiskRun run = study::serve(c.policy, queue, options);
    EXPECT_EQ(run.order, c.order) << study::policy_name(c.policy);
    EXPECT_EQ(run.movement, c.movement) << study::policy_name(c.policy);
  }
}

// Both requests lie 10 cylinders from the head at 50, so the direction alone decides which goes
// first.
TEST(DiskPolicies, ShortestSeekTiesGoTowardTheLowerCylinderMirroredWhenDown) {
  study::DiskOptions options;
  options.head = 50;
  EXPECT_EQ(study::serve(DiskPolicy::sstf, {40, 60}, options).order,
            (std::vector<long long>{40, 60}));
  options.down = true;
  EXPECT_EQ(study::serve(DiskPolicy::sstf, {40, 60}, options).order,
            (std::vector<long long>{60, 40}));
}

// Compares the engine with a plain search of all requests left. Cylinders come from 0 to 19 so
// that ties and duplicates are frequent, and the constant seed makes a failing round repeatable.
TEST(DiskPolicies, ShortestSeekAgreesWithAScanOfAllLeft) {
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    // The size runs from 0 to 11, so the empty queue is tried as well.
    std::vector<long long> requests(random() % 12);
    for (long long& r : requests) r = random() % 20;
    study::DiskOptions options;
    options.head = random() % 20;
    std::vector<long long> left = requests, order;
    long long at = options.head;
    while (!left.empty()) {
      size_t best = 0;
      for (size_t i = 1; i < left.size(); ++i) {
        const long long d = std::llabs(left[i] - at), bd = std::llabs(left[best] - at);
        // On equal distance the lower cylinder wins. Duplicates of one cylinder may be taken in
        // either order, since the result holds cylinder numbers and not positions in the queue.
        if (d < bd || (d == bd && left[i] < left[best])) best = i;
      }
      at = left[best];
      order.push_back(at);
      left.erase(left.begin() + best);
    }
    ASSERT_EQ(study::serve(DiskPolicy::sstf, requests, options).order, order);
  }
}

// Each process gives its name, what it holds, its maximum and what it waits for. The need is the
// maximum less the holding, so P1 needs {3,2,2} - {2,0,0} = {1,2,2}. Held and available amounts
// add up to {10,5,7}.
study::BankerState textbook_state() {
  study::BankerState state;
  state.available = {3, 3, 2};
  state.processes = {{"P0", {0, 1, 0}, {7, 5, 3}, std::nullopt},
                     {"P1", {2, 0, 0}, {3, 2, 2}, std::nullopt},
                     {"P2", {3, 0, 2}, {9, 0, 2}, std::nullopt},
                     {"P3", {2, 1, 1}, {2, 2, 2}, std::nullopt},
                     {"P4", {0, 0, 2}, {4, 3, 3}, std::nullopt}};
  return state;
}

TEST(Banker, SafetyTakesTheLowestNumberedProcessThatCanFinish) {
  const study::FinishOrder order =
      study::check_safety(textbook_state().available, textbook_state().processes);
  // The search starts again from P0 after each finish. P1 and P3 raise the free amounts to {5,3,2}
  // and {7,4,3}, which just covers the need of P0, so P0 comes before P4.
  EXPECT_EQ(order.sequence, (std::vector<int>{1, 3, 0, 2, 4}));
  EXPECT_EQ(order.free_before[1], (study::Amounts{5, 3, 2}));
  // The list has one entry more than the sequence: the last is what is free once everyone has
  // finished, which is the whole stock.
  EXPECT_EQ(order.free_before.back(), (study::Amounts{10, 5, 7}));
  EXPECT_TRUE(order.left.empty());
}

TEST(Banker, RequestsAreDecidedInOrderOnTheStateTheGrantedOnesLeft) {
  study::BankerState state = textbook_state();
  // Granting the first request leaves {2,3,0} available. P4 then asks for 3 of the first kind,
  // where 2 are left. The request of P0 fits but would leave {2,1,0}, with which nobody can
  // finish. P3 asks for a kind of which it needs no more, its need being {0,1,1}.
  state.requests = {{1, {1, 0, 2}}, {4, {3, 3, 0}}, {0, {0, 2, 0}}, {3, {1, 0, 0}}};
  const study::BankerReport report = study::run_banker(state);
  ASSERT_EQ(report.requests.size(), 4u);
  EXPECT_EQ(report.requests[0].verdict, study::Verdict::granted);
  EXPECT_EQ(report.requests[0].check->sequence, (std::vector<int>{1, 3, 0, 2, 4}));
  EXPECT_EQ(report.requests[1].verdict, study::Verdict::over_available);
  EXPECT_EQ(report.requests[2].verdict, study::Verdict::unsafe);
  EXPECT_EQ(report.requests[3].verdict, study::Verdict::over_need);
  EXPECT_EQ(study::verdict_reason(report.requests[2].verdict), "the state it leaves is unsafe");
  EXPECT_FALSE(report.detection.has_value());
}

TEST(Banker, DetectionFindsTheProcessesWaitingOnEachOther) {
  study::BankerState state;
  state.available = {0, 0, 0};
  state.processes = {{"P0", {0, 1, 0}, {0, 1, 0}, study::Amounts{0, 0, 0}},
                     {"P1", {2, 0, 0}, {2, 0, 2}, study::Amounts{2, 0, 2}},
                     {"P2", {3, 0, 3}, {3, 0, 3}, study::Amounts{0, 0, 1}},
                     {"P3", {2, 1, 1}, {2, 1, 1}, study::Amounts{1, 0, 0}},
                     {"P4", {0, 0, 2}, {0, 0, 4}, study::Amounts{0, 0, 2}}};
  const study::BankerReport report = study::run_banker(state);
  ASSERT_TRUE(report.detection.has_value());
  // P0 waits for nothing, so it finishes and gives back {0,1,0}. That meets none of the other
  // waits, and the remaining four are left over.
  EXPECT_EQ(report.detection->sequence, (std::vector<int>{0}));
  EXPECT_EQ(report.detection->left, (std::vector<int>{1, 2, 3, 4}));
  // With P2 no longer waiting, its {3,0,3} comes free after P0, which is enough for P1, and then
  // P3 and P4 can follow.
  state.processes[2].waiting = study::Amounts{0, 0, 0};
  EXPECT_EQ(study::run_banker(state).detection->sequence, (std::vector<int>{0, 2, 1, 3, 4}));
}

}  // namespace
