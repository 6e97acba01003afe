// topic_paging.cpp: the textbook page-replacement policies. A problem is a
// reference string of 8 to 16 pages and 3 or 4 frames; the student gives the
// frames after each reference, then the faults and the fault ratio.
#include <algorithm>

#include "practice/topics.h"
#include "study/mistakes/answers.h"
#include "study/mistakes/paging_cells.h"
#include "study/mistakes/wrong_paging.h"

namespace practice {
namespace {

using study::PagingPolicy;

// The name is the key that make() looks up again. The rule is shown to the student with "Rule: "
// before it and a full stop after it, so its text ends without one.
struct PagingTopic {
  const char* name;
  PagingPolicy policy;
  const char* summary;
  const char* rule;
};

// The order matters in one place: the first entry is what paging_topic() falls back to.
const PagingTopic paging_topics[] = {
    {"paging:fifo", PagingPolicy::fifo, "first in, first out",
     "FIFO: a fault replaces the page that was loaded earliest"},
    {"paging:lru", PagingPolicy::lru, "least recently used",
     "LRU: a fault replaces the page whose latest use lies farthest back"},
    {"paging:opt", PagingPolicy::opt, "optimal: the farthest next use",
     "OPT: a fault replaces the page whose next use lies farthest ahead (never again is "
     "farthest; ties to the page loaded earliest)"},
    {"paging:lfu", PagingPolicy::lfu, "least frequently used",
     "LFU: a fault replaces the page used fewest times since it was loaded (ties to the page "
     "loaded earliest)"},
    {"paging:clock", PagingPolicy::clock, "second chance (clock)",
     "CLOCK: a page's bit is set when it is loaded and at each hit; at a fault the hand, "
     "starting at frame 1, clears set bits until it finds a clear one, replaces that page and "
     "moves past it"},
};

// Hands out a reference into the static table, so the caller may keep it without copying.
const PagingTopic& paging_topic(const std::string& name) {
  for (const PagingTopic& topic : paging_topics)
    if (name == topic.name) return topic;
  // An unknown name gets the fifo entry rather than an error, while make() still stores the name
  // it was asked for.
  return paging_topics[0];
}

// Each mistake is played as a whole run over the same pages and frames as the right answer, so the
// two differ only by the rule broken.
std::vector<WrongRule> wrong_rules(PagingPolicy policy, const std::vector<int>& pages, int frames) {
  // This mistake fits every policy. It starts from the right run, so the victims stay right and
  // only the counting goes wrong.
  std::vector<WrongRule> rules = {first_loads_not_counted(policy_run(policy, pages, frames))};
  // For mistakes that amount to another policy played correctly.
  auto add_policy = [&](const std::string& mistake, PagingPolicy other) {
    rules.push_back(as_run(mistake, policy_run(other, pages, frames)));
  };
  // For mistakes whose choice of victim is none of the policies, so they need the run that takes a
  // WrongVictim.
  auto add_rule = [&](const std::string& mistake, WrongVictim victim) {
    rules.push_back(as_run(mistake, wrong_paging_run(pages, frames, victim)));
  };
  switch (policy) {
    case PagingPolicy::fifo:
      add_policy("LRU where FIFO is asked (a hit renews the page)", PagingPolicy::lru);
      add_rule("the page loaded last replaced, not the one loaded first", WrongVictim::loaded_last);
      break;
    case PagingPolicy::lru:
      add_policy("LRU by load time (FIFO where LRU is asked)", PagingPolicy::fifo);
      add_rule("the most recently used page replaced", WrongVictim::used_last);
      break;
    case PagingPolicy::opt:
      add_rule("OPT evicting the nearest next use", WrongVictim::nearest_next_use);
      add_policy("OPT looking back instead of ahead (LRU)", PagingPolicy::lru);
      break;
    case PagingPolicy::lfu:
      add_rule("uses counted over the whole string, not since the page was loaded",
               WrongVictim::fewest_uses_overall);
      add_rule("LFU ties broken for the page loaded last", WrongVictim::fewest_uses_loaded_last);
      break;
    case PagingPolicy::clock:
      add_rule("a page's bit left clear when it is loaded", WrongVictim::clock_clear_on_load);
      add_policy("FIFO where second chance is asked (the bits ignored)", PagingPolicy::fifo);
      break;
    // No entry of paging_topics has this policy, so from make() the case is not reached. It would
    // leave only the mistake about first loads.
    case PagingPolicy::random:
      break;
  }
  return rules;
}

// Draws the length first, then the pages, then takes the frames from the length without a further
// draw.
Problem make(const std::string& name, Random& random) {
  const PagingTopic& topic = paging_topic(name);
  const int length = random.between(8, 16);
  const auto pages = draw_references(random, length, 0, 7);
  // Longer strings get the fourth frame: 13 references are played in 3 frames, 14 in 4.
  const int frames = pages.size() >= 14 ? 4 : 3;
  Problem problem;
  problem.topic = name;
  problem.given = {std::string("Rule: ") + topic.rule + ".",
                   "Empty frames fill in order, frame 1 first; every fault counts, the first "
                   "loads included.",
                   "Frames: " + std::to_string(frames) + ".",
                   "References: " + pages_text(pages) + "."};
  // The cells and the wrong rules must be given the same policy, pages and frames, or a mistake
  // would be compared with another problem's answer.
  add_paging_cells(problem, policy_run(topic.policy, pages, frames), AnswerKind::pages);
  problem.wrong_rules = wrong_rules(topic.policy, pages, frames);
  return problem;
}

}  // namespace

void add_paging_topics(std::vector<Topic>& list) {
  // One make serves all the policies, because it finds its policy by the topic's name.
  for (const PagingTopic& topic : paging_topics) list.push_back({topic.name, topic.summary, make});
}

}  // namespace practice
