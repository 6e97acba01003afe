// topic_paging.cpp: the textbook page-replacement policies. A problem is a
// reference string of 8 to 16 pages and 3 or 4 frames; the student gives the
// frames after each reference, then the faults and the fault ratio.
#include <algorithm>

#include "answers.h"
#include "paging.h"
#include "topics.h"
#include "wrong_paging.h"

namespace practice {
namespace {

using study::PagingPolicy;

struct PagingTopic {
  const char* name;
  PagingPolicy policy;
  const char* summary;
  const char* rule;
};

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

const PagingTopic& paging_topic(const std::string& name) {
  for (const PagingTopic& topic : paging_topics)
    if (name == topic.name) return topic;
  return paging_topics[0];
}

study::References references_of(const std::vector<int>& pages) {
  study::References refs;
  for (int page : pages) {
    const auto known = std::find(refs.pages.begin(), refs.pages.end(), page);
    refs.ids.push_back(static_cast<std::uint32_t>(known - refs.pages.begin()));
    if (known == refs.pages.end()) refs.pages.push_back(page);
  }
  return refs;
}

study::PagingRun run(PagingPolicy policy, const std::vector<int>& pages, int frames) {
  return study::paging_steps(policy, references_of(pages), frames, {});
}

std::string frames_text(const std::vector<std::optional<int>>& frames) {
  std::string text;
  for (const auto& page : frames) add_to_list(text, " ", page ? std::to_string(*page) : "-");
  return text;
}

std::vector<std::string> values_of(const study::PagingRun& run, long long faults) {
  std::vector<std::string> values;
  for (const auto& step : run.steps) values.push_back(frames_text(step.frames));
  values.push_back(std::to_string(faults));
  values.push_back(decimal_text(double(faults) / double(run.steps.size())));
  return values;
}

long long loads_into_empty_frames(const study::PagingRun& run) {
  long long loads = 0;
  for (const auto& step : run.steps) loads += step.fault && !step.victim;
  return loads;
}

template <typename Key>
int frame_with_least(const Memory& memory, Key key) {
  int best = 0;
  for (int f = 1; f < static_cast<int>(memory.pages.size()); f++)
    if (key(f) < key(best)) best = f;
  return best;
}

size_t next_use(const std::vector<int>& pages, size_t at, int page) {
  for (size_t later = at + 1; later < pages.size(); later++)
    if (pages[later] == page) return later;
  return pages.size();
}

WrongPaging wrong_rule_of(const std::string& mistake, const std::vector<int>& pages) {
  WrongPaging rule;
  auto neg = [](size_t value) { return -static_cast<long long>(value); };
  if (mistake == "newest")
    rule.victim = [=](Memory& m, size_t) {
      return frame_with_least(m, [&](int f) { return neg(m.loaded_at[f]); });
    };
  if (mistake == "mru")
    rule.victim = [=](Memory& m, size_t) {
      return frame_with_least(m, [&](int f) { return neg(m.used_at[f]); });
    };
  if (mistake == "nearest")
    rule.victim = [=, &pages](Memory& m, size_t at) {
      return frame_with_least(m, [&](int f) { return next_use(pages, at, *m.pages[f]); });
    };
  if (mistake == "all uses")
    rule.victim = [=, &pages](Memory& m, size_t at) {
      return frame_with_least(m, [&](int f) {
        const auto uses = std::count(pages.begin(), pages.begin() + long(at), *m.pages[f]);
        return std::pair(uses, m.loaded_at[f]);
      });
    };
  if (mistake == "latest tie")
    rule.victim = [=](Memory& m, size_t) {
      return frame_with_least(m, [&](int f) { return std::pair(m.uses[f], neg(m.loaded_at[f])); });
    };
  if (mistake == "clear on load") {
    rule.load_sets_bit = false;
    rule.victim = [](Memory& m, size_t) {
      const int frames = static_cast<int>(m.pages.size());
      while (m.bits[m.hand]) {
        m.bits[m.hand] = false;
        m.hand = (m.hand + 1) % frames;
      }
      const int frame = m.hand;
      m.hand = (m.hand + 1) % frames;
      return frame;
    };
  }
  return rule;
}

std::vector<WrongRule> wrong_rules(PagingPolicy policy, const std::vector<int>& pages, int frames) {
  std::vector<WrongRule> rules;
  const auto right = run(policy, pages, frames);
  rules.push_back({"the first loads into empty frames not counted as faults",
                   values_of(right, right.faults - loads_into_empty_frames(right))});
  auto add_policy = [&](const std::string& mistake, PagingPolicy other) {
    const auto wrong = run(other, pages, frames);
    rules.push_back({mistake, values_of(wrong, wrong.faults)});
  };
  auto add_rule = [&](const std::string& mistake, const std::string& rule) {
    const auto wrong = wrong_paging_run(pages, frames, wrong_rule_of(rule, pages));
    rules.push_back({mistake, values_of(wrong, wrong.faults)});
  };
  switch (policy) {
    case PagingPolicy::fifo:
      add_policy("LRU where FIFO is asked (a hit renews the page)", PagingPolicy::lru);
      add_rule("the page loaded last replaced, not the one loaded first", "newest");
      break;
    case PagingPolicy::lru:
      add_policy("LRU by load time (FIFO where LRU is asked)", PagingPolicy::fifo);
      add_rule("the most recently used page replaced", "mru");
      break;
    case PagingPolicy::opt:
      add_rule("OPT evicting the nearest next use", "nearest");
      add_policy("OPT looking back instead of ahead (LRU)", PagingPolicy::lru);
      break;
    case PagingPolicy::lfu:
      add_rule("uses counted over the whole string, not since the page was loaded", "all uses");
      add_rule("LFU ties broken for the page loaded last", "latest tie");
      break;
    case PagingPolicy::clock:
      add_rule("a page's bit left clear when it is loaded", "clear on load");
      add_policy("FIFO where second chance is asked (the bits ignored)", PagingPolicy::fifo);
      break;
    case PagingPolicy::random:
      break;
  }
  return rules;
}

// Pages 0 to 7, mostly from a working set of four or five, so hits happen.
std::vector<int> draw_references(Random& random) {
  const int length = random.between(8, 16);
  std::vector<int> set;
  while (static_cast<int>(set.size()) < 5) {
    const int page = random.between(0, 7);
    if (std::find(set.begin(), set.end(), page) == set.end()) set.push_back(page);
  }
  std::vector<int> pages;
  for (int i = 0; i < length; i++) {
    const int page = random.chance(85) ? random.pick(set) : random.between(0, 7);
    pages.push_back(page);
  }
  return pages;
}

std::string step_text(const study::PagingStep& step, size_t at) {
  std::string text =
      "reference " + std::to_string(at + 1) + ", page " + std::to_string(step.reference) + ": ";
  if (!step.fault) return text + "a hit, nothing changes";
  if (!step.victim) return text + "a fault, loaded into an empty frame";
  return text + "a fault, replaces page " + std::to_string(*step.victim) + " (" + step.why + ")";
}

Problem make(const std::string& name, Random& random) {
  const PagingTopic& topic = paging_topic(name);
  const auto pages = draw_references(random);
  const int frames = pages.size() >= 14 ? 4 : 3;
  const auto right = run(topic.policy, pages, frames);
  const auto values = values_of(right, right.faults);
  Problem problem;
  problem.topic = name;
  problem.paging = right;
  std::string string;
  for (int page : pages) add_to_list(string, " ", std::to_string(page));
  problem.given = {std::string("Rule: ") + topic.rule + ".",
                   "Empty frames fill in order, frame 1 first; every fault counts, the first "
                   "loads included.",
                   "Frames: " + std::to_string(frames) + ".", "References: " + string + "."};
  for (size_t at = 0; at < pages.size(); at++) {
    const std::string step = step_text(right.steps[at], at);
    problem.cells.push_back(
        {"reference " + std::to_string(at + 1) + " (page " + std::to_string(pages[at]) + ")",
         "frames", AnswerKind::pages, values[at], step + "; frames " + values[at]});
    problem.explanation.push_back(step + "; frames " + values[at]);
  }
  const std::string faults =
      std::to_string(right.faults) + " faults in " + std::to_string(pages.size()) + " references";
  const std::string ratio = "fault ratio = " + faults + " = " + values[pages.size() + 1];
  problem.cells.push_back({"total", "faults", AnswerKind::whole, values[pages.size()], faults});
  problem.cells.push_back(
      {"total", "fault ratio", AnswerKind::decimal, values[pages.size() + 1], ratio});
  problem.explanation.push_back(ratio);
  problem.wrong_rules = wrong_rules(topic.policy, pages, frames);
  return problem;
}

}  // namespace

void add_paging_topics(std::vector<Topic>& list) {
  for (const PagingTopic& topic : paging_topics) list.push_back({topic.name, topic.summary, make});
}

}  // namespace practice
