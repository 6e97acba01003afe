// topic_disk.cpp: the disk-scheduling policies. A problem is a queue of 4 to
// 8 requests and a head moving up; the student gives each request served, in
// order, with the head's movement to reach it, then the total movement.
#include <algorithm>
#include <cstdlib>

#include "practice/topics.h"
#include "study/mistakes/answers.h"
#include "study/policies/disk.h"

namespace practice {
namespace {

using study::DiskPolicy;

// Cylinders are numbered from 0, so the last one, where SCAN and C-SCAN turn, is 199.
constexpr long long cylinders = 200;

// "1 cylinder", "24 cylinders".
std::string cylinders_text(const std::string& count) {
  // The count is compared as text because callers pass values already formatted for the cells.
  return count + (count == "1" ? " cylinder" : " cylinders");
}

// One policy as a topic; as in the other tables of this kind, the rule is a phrase that make()
// closes with a full stop.
struct DiskTopic {
  const char* name;
  DiskPolicy policy;
  const char* summary;
  const char* rule;
};

const DiskTopic disk_topics[] = {
    {"disk:fcfs", DiskPolicy::fcfs, "first come, first served",
     "FCFS: the requests are served in the order they came"},
    {"disk:sstf", DiskPolicy::sstf, "shortest seek time first",
     "SSTF: the nearest request is served next (a tie goes to the lower cylinder)"},
    {"disk:scan", DiskPolicy::scan, "the elevator: to the last cylinder and back",
     "SCAN: the head serves requests on its way up to the last cylinder, then turns and "
     "serves the rest on its way down"},
    {"disk:cscan", DiskPolicy::cscan, "circular SCAN: up, a return to 0, up again",
     "C-SCAN: the head serves requests on its way up to the last cylinder, returns to "
     "cylinder 0 (the return counts as movement) and serves the rest on its way up"},
    {"disk:look", DiskPolicy::look, "LOOK: SCAN turning at the farthest request",
     "LOOK: the head serves requests on its way up to the highest request, then turns and "
     "serves the rest on its way down"},
    {"disk:clook", DiskPolicy::clook, "circular LOOK",
     "C-LOOK: the head serves requests on its way up to the highest request, jumps to the "
     "lowest request (the jump counts as movement) and serves the rest on its way up"},
};

// An unknown name falls back to the first row, FCFS.
const DiskTopic& disk_topic(const std::string& name) {
  for (const DiskTopic& topic : disk_topics)
    if (name == topic.name) return topic;
  return disk_topics[0];
}

// The head's movement to each request served, from the stops and turns of
// its path; `counted` says whether a stretch of the path counts.
template <typename Counted>
std::vector<long long> moves_of(const study::DiskRun& run, Counted counted) {
  // Distance is summed until the path reaches the next request in the order, so a stretch to a
  // turning point goes to the request served after it. SCAN from 100 with requests 150 and 40
  // follows 100, 150, 199, 40: the moves are 50, then 49 + 159 = 208. path[0] is the head's start,
  // hence the loop from 1.
  std::vector<long long> moves;
  long long moved = 0;
  size_t next = 0;
  for (size_t i = 1; i < run.path.size() && next < run.order.size(); i++) {
    // A stretch left out still takes the head along: the stop at its end is checked as usual, and
    // a request there is recorded with the smaller movement.
    if (counted(run.path[i - 1], run.path[i], i))
      moved += std::llabs(run.path[i] - run.path[i - 1]);
    if (run.path[i] == run.order[next]) {
      moves.push_back(moved);
      moved = 0;
      next++;
    }
  }
  return moves;
}

std::vector<long long> moves_of(const study::DiskRun& run) {
  return moves_of(run, [](long long, long long, size_t) { return true; });
}

// Two values for each request, the cylinder and the movement, then the total. It needs one move
// for each entry of order. The total is summed from the moves, so a mistake in a move carries over
// into it, as it would on paper.
std::vector<std::string> values_of(const std::vector<long long>& order,
                                   const std::vector<long long>& moves) {
  std::vector<std::string> values;
  long long total = 0;
  for (size_t k = 0; k < order.size(); k++) {
    values.push_back(std::to_string(order[k]));
    values.push_back(std::to_string(moves[k]));
    total += moves[k];
  }
  values.push_back(std::to_string(total));
  return values;
}

// The requests in order of arrival, with the head, its direction and the number of cylinders in
// the options.
struct Queue {
  std::vector<long long> requests;
  study::DiskOptions options;
};

std::vector<std::string> values_of(DiskPolicy policy, const Queue& queue) {
  const auto run = study::serve(policy, queue.requests, queue.options);
  return values_of(run.order, moves_of(run));
}

std::vector<WrongRule> wrong_rules(DiskPolicy policy, const Queue& queue) {
  std::vector<WrongRule> rules;
  const auto right = study::serve(policy, queue.requests, queue.options);
  // The order stays right and only the stretch that ends at path[1] is dropped. From 50 to a first
  // request at 60, the movement becomes 0 instead of 10, and the total is 10 less.
  rules.push_back({"the first move, from the head's start, not counted",
                   values_of(right.order, moves_of(right, [](long long, long long, size_t i) {
                               return i > 1;
                             }))});
  auto add_policy = [&](const std::string& mistake, DiskPolicy other) {
    rules.push_back({mistake, values_of(other, queue)});
  };
  // The same requests and head with the direction reversed; only SCAN and LOOK use it.
  Queue down = queue;
  down.options.down = true;
  auto add_down = [&](const std::string& mistake) {
    rules.push_back({mistake, values_of(policy, down)});
  };
  // The stretches toward cylinder 0 are the return (C-SCAN) or the jump (C-LOOK).
  auto without_return = [&](const std::string& mistake) {
    // Only upward stretches count. C-SCAN from 100 with requests 150 and 40 follows 100, 150, 199,
    // 0, 40: the second move is 49 + 40 = 89 here, against 288 with the return of 199. For C-LOOK,
    // whose jump ends at a request, that request's movement becomes 0.
    rules.push_back(
        {mistake, values_of(right.order, moves_of(right, [](long long from, long long to, size_t) {
                              return to > from;
                            }))});
  };
  // Each policy is paired with the ones it is easily confused with. Every result keeps the layout
  // of values_of(), so its values line up with the problem's cells.
  switch (policy) {
    case DiskPolicy::fcfs:
      add_policy("SSTF where FCFS is asked", DiskPolicy::sstf);
      add_policy("the requests served in a sweep (LOOK) where FCFS is asked", DiskPolicy::look);
      break;
    case DiskPolicy::sstf:
      add_policy("FCFS where SSTF is asked", DiskPolicy::fcfs);
      add_policy("a sweep (LOOK) where SSTF is asked", DiskPolicy::look);
      break;
    case DiskPolicy::scan:
      add_policy("SCAN turning at the last request (LOOK)", DiskPolicy::look);
      add_down("SCAN moving down first");
      break;
    case DiskPolicy::cscan:
      without_return("C-SCAN's return not counted");
      add_policy("C-SCAN turning at the last request (C-LOOK)", DiskPolicy::clook);
      add_policy("SCAN where C-SCAN is asked (serving on the way back)", DiskPolicy::scan);
      break;
    case DiskPolicy::look:
      add_policy("LOOK going on to the last cylinder (SCAN)", DiskPolicy::scan);
      add_down("LOOK moving down first");
      break;
    case DiskPolicy::clook:
      without_return("C-LOOK's jump not counted");
      add_policy("LOOK where C-LOOK is asked (serving on the way back)", DiskPolicy::look);
      break;
  }
  return rules;
}

// Distinct requests, the head between them, so every sweep has work both ways.
Queue draw_queue(Random& random) {
  Queue queue;
  const int count = random.between(4, 8);
  // A cylinder already in the queue is drawn again, so the loop ends with exactly count different
  // requests.
  while (static_cast<int>(queue.requests.size()) < count) {
    const long long cylinder = random.between(0, int(cylinders) - 1);
    if (std::find(queue.requests.begin(), queue.requests.end(), cylinder) == queue.requests.end())
      queue.requests.push_back(cylinder);
  }
  const auto [low, high] = std::minmax_element(queue.requests.begin(), queue.requests.end());
  // At least four distinct requests put the lowest and highest three or more apart, so this range
  // is never empty: 10 and 13 leave 11 and 12.
  queue.options.head = random.between(int(*low) + 1, int(*high) - 1);
  while (std::find(queue.requests.begin(), queue.requests.end(), queue.options.head) !=
         queue.requests.end())
    queue.options.head++;
  queue.options.cylinders = cylinders;
  return queue;
}

std::string ordinal(size_t k) {
  static const char* names[] = {"1st", "2nd", "3rd"};
  // k counts from 0. With at most 8 requests "th" is right for all the rest; a queue long enough
  // to reach 21 would need more cases.
  return k < 3 ? names[k] : std::to_string(k + 1) + "th";
}

Problem make(const std::string& name, Random& random) {
  const DiskTopic& topic = disk_topic(name);
  const Queue queue = draw_queue(random);
  const auto run = study::serve(topic.policy, queue.requests, queue.options);
  const auto moves = moves_of(run);
  const auto values = values_of(run.order, moves);
  Problem problem;
  problem.topic = name;
  std::string requests;
  for (long long r : queue.requests) add_to_list(requests, " ", std::to_string(r));
  problem.given = {std::string("Rule: ") + topic.rule + ".",
                   "Cylinders 0 to " + std::to_string(cylinders - 1) + "; the head is at " +
                       std::to_string(queue.options.head) + ", moving up.",
                   "Requests, in the order they came: " + requests + "."};
  // Follows the last request served, not the turning points. A step can therefore state more
  // movement than the distance between its two cylinders: in SCAN, from 150 to 40 by way of 199 is
  // 208 cylinders.
  long long at = queue.options.head;
  for (size_t k = 0; k < run.order.size(); k++) {
    const std::string step = "from " + std::to_string(at) + " the head goes to " +
                             std::to_string(run.order[k]) + ", moving " +
                             cylinders_text(std::to_string(moves[k]));
    // values alternates cylinder and movement, so request k has its pair at 2k and 2k + 1. Both
    // cells share one step.
    problem.cells.push_back(
        {ordinal(k) + " request served", "cylinder", AnswerKind::whole, values[2 * k], step});
    problem.cells.push_back(
        {ordinal(k) + " request served", "movement", AnswerKind::whole, values[2 * k + 1], step});
    problem.explanation.push_back(step);
    at = run.order[k];
  }
  std::string path;
  // The full path, turning points included, shows where movement beyond the plain distances
  // between requests comes from.
  for (long long stop : run.path) add_to_list(path, " -> ", std::to_string(stop));
  const std::string total = "the head's path " + path + " moves " + cylinders_text(values.back());
  problem.cells.push_back({"total", "movement", AnswerKind::whole, values.back(), total});
  problem.explanation.push_back(total);
  problem.wrong_rules = wrong_rules(topic.policy, queue);
  return problem;
}

}  // namespace

// All the policies share one make(), which looks its row up again by name, so a new policy needs a
// row in the table and a case in wrong_rules().
void add_disk_topics(std::vector<Topic>& list) {
  for (const DiskTopic& topic : disk_topics) list.push_back({topic.name, topic.summary, make});
}

}  // namespace practice
