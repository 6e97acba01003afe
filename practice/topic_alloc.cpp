// topic_alloc.cpp: contiguous allocation by first, best, worst and next fit,
// and the buddy system. A fit problem is five holes and four or five
// processes; the student gives the hole each process goes into (or none,
// when it waits), then the free memory left and the largest hole. A buddy
// problem is a memory and seven requests; the student gives each block's
// size and start, then the free blocks left and the largest.
#include <algorithm>

#include "practice/topics.h"
#include "study/mistakes/answers.h"
#include "study/mistakes/wrong_alloc.h"
#include "study/policies/alloc.h"

namespace practice {
namespace {

using study::AllocPolicy;

// One fit policy as a topic. The rule is printed between "Rule: " and a full stop that make()
// adds, so its text carries no full stop of its own.
struct AllocTopic {
  const char* name;
  AllocPolicy policy;
  const char* summary;
  const char* rule;
};

// The name is the key that alloc_topic() searches by. The first row doubles as the fallback for a
// name not found, so reordering the rows changes that fallback.
const AllocTopic alloc_topics[] = {
    {"alloc:first", AllocPolicy::first, "first fit",
     "first fit: a process goes into the first hole, in address order, large enough"},
    {"alloc:best", AllocPolicy::best, "best fit",
     "best fit: a process goes into the smallest hole large enough (ties to the lower "
     "address)"},
    {"alloc:worst", AllocPolicy::worst, "worst fit",
     "worst fit: a process goes into the largest hole (ties to the lower address)"},
    {"alloc:next", AllocPolicy::next, "next fit",
     "next fit: like first fit, but the scan starts at the hole of the last placement and "
     "wraps around"},
};

// Returns a reference into the static table, valid for the whole run. An unknown name gives first
// fit, not an error.
const AllocTopic& alloc_topic(const std::string& name) {
  for (const AllocTopic& topic : alloc_topics)
    if (name == topic.name) return topic;
  return alloc_topics[0];
}

// Sizes in bytes: the holes in address order, the processes in order of arrival. The right run and
// the wrong ones all start from the same Holes.
struct Holes {
  std::vector<long long> holes;
  std::vector<long long> processes;
};

// Requests are named by index from 0, while the text shows P1, P2 and so on. None of them is a
// free, so a placed process keeps its memory to the end.
std::vector<study::AllocRequest> requests_of(const Holes& h) {
  std::vector<study::AllocRequest> requests;
  for (size_t n = 0; n < h.processes.size(); ++n)
    requests.push_back({false, int(n), h.processes[n]});
  return requests;
}

// Each process's hole (numbered from 1, or none), the free memory and the
// largest hole in K.
std::vector<std::string> values_of(const study::AllocRun& run) {
  std::vector<std::string> values;
  // The run counts holes from 0 and the sheet from 1, so hole 0 becomes "1". An empty hole means
  // the process waits.
  for (const study::AllocStep& step : run.steps)
    values.push_back(step.hole ? std::to_string(*step.hole + 1) : "none");
  values.push_back(std::to_string(run.fragmentation.free >> 10));
  values.push_back(std::to_string(run.fragmentation.largest >> 10));
  return values;
}

std::vector<std::string> values_of(AllocPolicy policy, const Holes& h, study::AllocForm form) {
  return values_of(study::run_alloc(policy, {form, h.holes, 0, 1}, requests_of(h), false));
}

// Each mistake is the same draw run again under another policy or form. The results pass through
// values_of() as the right ones do, so value n of a wrong rule belongs to cell n of the problem.
std::vector<WrongRule> wrong_rules(AllocPolicy policy, const Holes& h) {
  std::vector<WrongRule> rules;
  auto add_policy = [&](const std::string& mistake, AllocPolicy other) {
    rules.push_back({mistake, values_of(other, h, study::AllocForm::holes)});
  };
  // A hole taken whole, as if it were a fixed partition: its rest is lost.
  rules.push_back({"a hole used once (the rest of it not used again)",
                   values_of(policy, h, study::AllocForm::partitions)});
  switch (policy) {
    case AllocPolicy::first:
      add_policy("best fit where first fit is asked", AllocPolicy::best);
      add_policy("worst fit where first fit is asked", AllocPolicy::worst);
      break;
    case AllocPolicy::best:
      add_policy("best fit taking the first hole that fits", AllocPolicy::first);
      add_policy("the largest hole taken (worst fit) where best fit is asked", AllocPolicy::worst);
      break;
    case AllocPolicy::worst:
      add_policy("first fit where worst fit is asked", AllocPolicy::first);
      add_policy("the smallest hole taken (best fit) where worst fit is asked", AllocPolicy::best);
      break;
    case AllocPolicy::next:
      add_policy("next fit restarting from the start (first fit)", AllocPolicy::first);
      add_policy("best fit where next fit is asked", AllocPolicy::best);
      break;
    // No mistakes are added for the buddy system here: make() looks up fit policies only, and
    // make_buddy() fills in its own list.
    case AllocPolicy::buddy:
      break;
  }
  return rules;
}

Problem make(const std::string& name, Random& random) {
  const AllocTopic& topic = alloc_topic(name);
  Holes h;
  // The product is taken before the shift, so this is a multiple of 50K in bytes, from 100K to
  // 700K: a draw of 3 gives 150K, or 153600 bytes.
  for (int n = 0; n < 5; ++n) h.holes.push_back(long(random.between(2, 14)) * 50 << 10);
  const int count = random.between(4, 5);
  // Multiples of 10K from 50K to 600K. A process can thus be larger than every hole and wait, and
  // a placed one often leaves a rest that a later process can use. Whole K throughout also keeps
  // the shifts in values_of() exact.
  for (int n = 0; n < count; ++n) h.processes.push_back(long(random.between(5, 60)) * 10 << 10);
  const auto run = study::run_alloc(topic.policy, {study::AllocForm::holes, h.holes, 0, 1},
                                    requests_of(h), true);
  // Entry n is the hole of process n; the last two entries are the free memory and the largest
  // hole. The cells below are filled by these positions.
  const auto values = values_of(run);
  Problem problem;
  problem.topic = name;
  std::string holes, processes;
  for (size_t n = 0; n < h.holes.size(); ++n)
    add_to_list(holes, ", ", "hole " + std::to_string(n + 1) + " " + study::size_text(h.holes[n]));
  for (size_t n = 0; n < h.processes.size(); ++n)
    add_to_list(processes, ", ",
                "P" + std::to_string(n + 1) + " " + study::size_text(h.processes[n]));
  problem.given = {std::string("Rule: ") + topic.rule + ".",
                   "A placed process takes the start of its hole; the rest stays a hole. A "
                   "process that fits nowhere waits.",
                   "Holes, in address order: " + holes + ".",
                   "Processes, in the order they arrive: " + processes + "."};
  for (size_t n = 0; n < run.steps.size(); ++n) {
    const study::AllocStep& step = run.steps[n];
    const std::string process =
        "P" + std::to_string(n + 1) + " (" + study::size_text(step.request.size) + ")";
    // taken_from is read only for a placed process; one that waits shows the run's own reason
    // instead.
    const std::string why = step.placed
                                ? process + " goes into hole " + values[n] + ", which has " +
                                      study::size_text(*step.taken_from) + " free"
                                : process + " waits: " + step.why;
    problem.cells.push_back({process, "hole (or none)", AnswerKind::name, values[n], why});
    problem.explanation.push_back(why);
  }
  // A negative owner marks a free piece. The pieces are shown as a sum so that both closing
  // answers can be read from one step: pieces of 100K and 250K give 350K free, the largest 250K.
  std::string left;
  for (const study::Piece& piece : run.map)
    if (piece.owner < 0) add_to_list(left, " + ", study::size_text(piece.size));
  const std::string free_step = "the holes left are " + left + " = " + values[values.size() - 2] +
                                "K, the largest " + values.back() + "K";
  problem.cells.push_back(
      {"at the end", "free memory (K)", AnswerKind::whole, values[values.size() - 2], free_step});
  problem.cells.push_back(
      {"at the end", "largest hole (K)", AnswerKind::whole, values.back(), free_step});
  problem.explanation.push_back(free_step);
  problem.wrong_rules = wrong_rules(topic.policy, h);
  return problem;
}

// alloc:buddy --------------------------------------------------------------

constexpr long long buddy_min_block = 1 << 10;

// The bare number, since the column headings already name the unit.
std::string kilobytes(long long bytes) {
  return std::to_string(bytes >> 10);
}

// Lays out two values for each allocation, then the count of free blocks and the largest. The pair
// holds the start first, but the size is listed first: a block of 64K at 128K gives "64", "128".
// Right and wrong runs both pass through here, which keeps their positions alike. With no free
// block the last two values are "0".
std::vector<std::string> buddy_values(const BuddyOutcome& outcome) {
  std::vector<std::string> values;
  for (const auto& block : outcome.given) {
    values.push_back(block ? kilobytes(block->second) : "none");
    values.push_back(block ? kilobytes(block->first) : "none");
  }
  long long largest = 0;
  for (const auto& block : outcome.free_blocks) largest = std::max(largest, block.second);
  values.push_back(std::to_string(outcome.free_blocks.size()));
  values.push_back(kilobytes(largest));
  return values;
}

// Brings a run into the shape that wrong_buddy_run() returns, so buddy_values() serves both. Frees
// are skipped because they have no cells, while an allocation that waits adds an empty entry;
// without it, the values of later requests would move up into the wrong cells.
BuddyOutcome outcome_of(const study::AllocRun& run) {
  BuddyOutcome outcome;
  for (const study::AllocStep& step : run.steps) {
    if (step.request.free) continue;
    if (step.placed)
      outcome.given.emplace_back(std::make_pair(*step.at, *step.block));
    else
      outcome.given.emplace_back();
  }
  for (const study::Piece& piece : run.map)
    if (piece.owner < 0) outcome.free_blocks.emplace_back(piece.start, piece.size);
  return outcome;
}

Problem make_buddy(const std::string& name, Random& random) {
  // A memory of 256K, 512K or 1024K, a power of two so that it can be halved evenly down to the
  // smallest block.
  const long long memory = (1LL << random.between(8, 10)) << 10;
  // Bounds in whole K, from about a fortieth to a third of the memory. For 256K they are 6 and 85;
  // 85K rounds up to a block of 128K, half the memory, so two such requests fill it and a third
  // must wait.
  const int most = int(memory >> 10) / 3, least = int(memory >> 10) / 40;
  std::vector<study::AllocRequest> requests;
  const std::vector<std::string> names = {"A", "B", "C", "D", "E"};
  auto allocate = [&](int n) {
    requests.push_back({false, n, long(random.between(least, most)) << 10});
  };
  allocate(0);
  allocate(1);
  allocate(2);
  // A or B is freed before D and the other one before E, so that merging can matter. No request
  // needs more than half the memory, so A and B, coming first, are both placed, and each free has
  // a block to give back. Moving a free ahead of its allocation, or freeing C, which may be
  // waiting, would break that.
  const int first_freed = random.between(0, 1);
  requests.push_back({true, first_freed, 0});
  allocate(3);
  requests.push_back({true, first_freed == 0 ? 1 : 0, 0});
  allocate(4);
  const study::AllocSetup setup{study::AllocForm::memory, {}, memory, buddy_min_block};
  const auto run = study::run_alloc(study::AllocPolicy::buddy, setup, requests, true);
  const auto values = buddy_values(outcome_of(run));
  Problem problem;
  problem.topic = name;
  std::string asked;
  for (const study::AllocRequest& r : requests)
    add_to_list(asked, ", ",
                r.free ? "free " + names[size_t(r.name)]
                       : names[size_t(r.name)] + " " + study::size_text(r.size));
  problem.given = {
      "Rule: a request is rounded up to a power of two (1K at least); it gets the "
      "lowest-addressed free block of that size, else the lowest-addressed free block of the "
      "next larger size that has one is split in halves, the lower half split on until it "
      "fits; a freed block merges with its buddy while the buddy is free.",
      "A memory of " + study::size_text(memory) + ", all free at the start.",
      "Requests, in order: " + asked + "."};
  // Position in values of the current allocation's size, with its start one further on. It moves
  // by two for an allocation and not at all for a free, so after the loop it stands at the count
  // of free blocks: five allocations leave it at 10.
  size_t cell = 0;
  for (const study::AllocStep& step : run.steps) {
    const std::string who = names[size_t(step.request.name)];
    if (step.request.free) {
      problem.explanation.push_back("free " + who + ": " + study::size_text(*step.block) + " at " +
                                    study::size_text(*step.at) + " returns");
      continue;
    }
    const std::string row = who + " (" + study::size_text(step.request.size) + ")";
    const std::string why = step.placed
                                ? row + " gets " + study::size_text(*step.block) + " at " +
                                      study::size_text(*step.at) + ", from a free block of " +
                                      study::size_text(*step.taken_from)
                                : row + " waits: " + step.why;
    problem.cells.push_back({row, "block size (K, or none)", AnswerKind::name, values[cell], why});
    problem.cells.push_back(
        {row, "block start (K, or none)", AnswerKind::name, values[cell + 1], why});
    problem.explanation.push_back(why);
    cell += 2;
  }
  std::string left;
  for (const study::Piece& piece : run.map)
    if (piece.owner < 0)
      add_to_list(left, ", ",
                  study::size_text(piece.size) + " at " + study::size_text(piece.start));
  const std::string end = "the free blocks left: " + left;
  problem.cells.push_back({"at the end", "free blocks", AnswerKind::whole, values[cell], end});
  problem.cells.push_back(
      {"at the end", "largest free block (K)", AnswerKind::whole, values[cell + 1], end});
  problem.explanation.push_back(end);
  // Runs the same memory and requests with one mistake built in, so a difference from the right
  // values comes from that mistake alone.
  auto wrong = [&](const std::string& mistake, BuddyMistake made) {
    return WrongRule{mistake,
                     buddy_values(wrong_buddy_run(memory, buddy_min_block, requests, made))};
  };
  problem.wrong_rules = {
      wrong("buddies not merged on free", BuddyMistake::unmerged),
      wrong("a buddy block not split down to the smallest fit", BuddyMistake::unsplit),
      wrong("the upper half of a split block given, not the lower", BuddyMistake::upper_half),
  };
  return problem;
}

}  // namespace

// The fit topics share one make(), which finds its policy again from the name it is given. The
// buddy system has a maker of its own because its cells differ.
void add_alloc_topics(std::vector<Topic>& list) {
  for (const AllocTopic& topic : alloc_topics) list.push_back({topic.name, topic.summary, make});
  list.push_back({"alloc:buddy", "the buddy system", make_buddy});
}

}  // namespace practice
