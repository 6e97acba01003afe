// generate_paging.cpp: cases of the five page-replacement programs.
#include <algorithm>
#include <cstdlib>

#include "grading/cases/generate.h"
#include "study/inputs/references.h"
#include "study/policies/paging.h"
#include "study/programs/description.h"

namespace {

// What sets the paging dialogues apart.
struct Pager {
  int capacity;       // references the string's table holds
  int fixed_frames;   // 3 for the programs with three frames; 0 when asked
  int most_frames;    // frames the tables hold when asked
  bool frames_first;  // farsight asks for the frames before the string
};

// A pager's shape as its description gives it: a program that asks for no
// frame count has three.
Pager described(const std::string& program) {
  const study::Description& d = *study::description_of(program);
  if (!d.reads("frames")) return {d.field("length").high, 3, 3, false};
  bool frames_first = false;
  for (const study::Step& step : d.dialogue) {
    if (step.repeat == "references") break;
    frames_first = frames_first || step.field.role == "frames";
  }
  return {d.field("length").high, 0, d.field("frames").high, frames_first};
}

const Pager three_frames = described("agedpg");  // agedpg, stalepg
const Pager farsight = described("farsight");
const Pager rarepg = described("rarepg");  // rarepg, rarepg2

const std::vector<int> textbook = {7, 0, 1, 2, 0, 3, 0, 4, 2, 3, 0, 3, 2, 1, 2, 0, 1, 7, 0, 1};

Case dialogue(const Pager& shape, const std::vector<int>& pages, int frames, std::string what) {
  Case result;
  result.answers.push_back({std::to_string(pages.size()), true});
  auto frame_answer = Answer{std::to_string(frames), true};
  if (shape.frames_first && shape.fixed_frames == 0) result.answers.push_back(frame_answer);
  for (int page : pages) result.answers.push_back({std::to_string(page), true});
  if (!shape.frames_first && shape.fixed_frames == 0) result.answers.push_back(frame_answer);
  result.description = what + ": " + std::to_string(frames) + (frames == 1 ? " frame" : " frames") +
                       ", references " + numbers_text(pages);
  return result;
}

int frames_for(const Pager& shape, Random& random) {
  return shape.fixed_frames != 0 ? shape.fixed_frames : random.between(1, shape.most_frames);
}

std::vector<int> random_pages(int count, Random& random) {
  std::vector<int> pages;
  for (int i = 0; i < count; i++) pages.push_back(random.between(0, 9));
  return pages;
}

template <const Pager& shape>
Case typical(Random& random) {
  const int length = random.between(std::min(shape.capacity, 3), std::min(shape.capacity, 15));
  const auto pages = random_pages(length, random);
  return dialogue(shape, pages, frames_for(shape, random), "typical");
}

// Three frames, as the textbook has them: where the string is cut short to
// fit, its four distinct pages still force a replacement.
template <const Pager& shape>
Case from_textbook(Random&) {
  std::vector<int> pages(textbook.begin(),
                         textbook.begin() + std::min<int>(shape.capacity, textbook.size()));
  return dialogue(shape, pages, 3, "the textbook string");
}

// More distinct pages than frames, so that every program must replace.
template <const Pager& shape>
Case replacements(Random& random) {
  const int length = random.between(std::min(shape.capacity, 4), std::min(shape.capacity, 15));
  const int frames =
      shape.fixed_frames != 0 ? 3 : random.between(1, std::min(shape.most_frames, length - 1));
  auto pages = random_pages(length, random);
  for (int i = 0; i <= frames; i++) pages[i] = random.between(0, 9) + 10 * i;  // distinct
  random.shuffle(pages);
  return dialogue(shape, pages, frames, "more distinct pages than frames");
}

// After each page's first load every reference hits: no more pages than frames.
template <const Pager& shape>
Case all_hits(Random& random) {
  const int frames = frames_for(shape, random);
  const int distinct = random.between(1, frames);
  std::vector<int> set;
  for (int i = 0; i < distinct; i++) set.push_back(random.between(0, 30) + 31 * i);
  const int length = random.between(std::min(shape.capacity, 4), shape.capacity);
  std::vector<int> pages;
  for (int i = 0; i < length; i++) pages.push_back(random.pick(set));
  return dialogue(shape, pages, frames, "no more pages than frames");
}

// With three frames, a cycle of four pages faults at every reference under
// first-in-first-out and least-recently-used; elsewhere pages never repeat.
template <const Pager& shape>
Case all_faults(Random& random) {
  const int frames = frames_for(shape, random);
  const int length = random.between(std::min(shape.capacity, 4), shape.capacity);
  const int base = random.between(0, 50);
  std::vector<int> pages;
  for (int i = 0; i < length; i++)
    pages.push_back(shape.fixed_frames != 0 ? base + i % 4 : base + i);
  return dialogue(shape, pages, frames, "every reference faults");
}

// Page 0 first, and a second 0 or a -1 later on.
template <const Pager& shape>
Case page_zero(Random& random) {
  auto pages = random_pages(
      random.between(std::min(shape.capacity, 3), std::min(shape.capacity, 12)), random);
  pages[0] = 0;
  const int at = random.between(1, static_cast<int>(pages.size()) - 1);
  pages[at] = random.chance(50) ? 0 : -1;
  return dialogue(shape, pages, frames_for(shape, random),
                  "page 0 first, page " + std::to_string(pages[at]) + " at reference " +
                      std::to_string(at + 1));
}

template <const Pager& shape, int sign>
Case length(Random& random) {
  return count_only(random, sign, "a string of ", " references");
}

template <const Pager& shape>
Case capacity(Random& random) {
  return dialogue(shape, random_pages(shape.capacity, random),
                  shape.fixed_frames != 0 ? 3 : shape.most_frames,
                  "the longest string, the most frames");
}

template <const Pager& shape>
Case too_many(Random& random) {
  // Where frames are asked, half the cases ask for too many of them instead.
  if (shape.fixed_frames == 0 && random.chance(50)) {
    const int frames = shape.most_frames + random.between(1, 5);
    auto result = dialogue(shape, random_pages(random.between(1, shape.capacity), random), frames,
                           "more frames than the table holds");
    if (shape.frames_first) result.answers.resize(2);  // refused as soon as it is typed
    return result;
  }
  const int length = shape.capacity + random.between(1, 20);
  Case result;
  result.answers.push_back({std::to_string(length), true});
  result.description = "a string of " + std::to_string(length) + ", longer than the table holds";
  return result;
}

// The usual policies a paging program's may be mistaken for.
constexpr study::PagingPolicy usual_policies[] = {
    study::PagingPolicy::fifo, study::PagingPolicy::lru, study::PagingPolicy::opt,
    study::PagingPolicy::lfu};

long long faults_of(study::PagingPolicy policy, const std::vector<int>& pages, int frames) {
  const auto references = study::references_of(std::vector<long long>(pages.begin(), pages.end()));
  return study::count_faults(policy, references, frames, {});
}

// A string on which the program's policy faults at least twice more or
// fewer than each other usual policy, so that a program following another
// fails it; strings of 12 references or more are drawn until one does.
template <const Pager& shape, study::PagingPolicy policy>
Case tells_policy(Random& random) {
  for (;;) {
    const int frames =
        shape.fixed_frames != 0 ? 3 : random.between(2, std::min(4, shape.most_frames));
    auto pages = random_pages(random.between(12, shape.capacity), random);
    for (auto& page : pages) page %= frames + 3;  // few pages, so that choices matter
    const long long own = faults_of(policy, pages, frames);
    bool tells = true;
    for (const auto other : usual_policies)
      tells = tells && (other == policy || std::abs(faults_of(other, pages, frames) - own) >= 2);
    if (tells)
      return dialogue(shape, pages, frames,
                      std::string(study::policy_name(policy)) + " faults " + std::to_string(own) +
                          " times, every other usual policy two or more away");
  }
}

template <const Pager& shape>
std::vector<CaseClass> classes() {
  std::vector<CaseClass> list = {
      {"typical", "a random reference string", typical<shape>},
      {"textbook", "the textbook string 7 0 1 2 0 3 0 4 2 3 0 3 2 1 2 0 1 7 0 1",
       from_textbook<shape>},
      {"all-hits", "no more pages than frames: only the first loads fault", all_hits<shape>},
      {"all-faults", "every reference faults", all_faults<shape>},
      {"page-zero", "page 0 (and -1) among the references", page_zero<shape>},
      {"capacity", "the longest string the table holds", capacity<shape>},
      {"too-many", "a string or frame count over capacity (status 1)", too_many<shape>},
  };
  append(list, spoiled_classes<typical<shape>>());
  list.push_back({"zero-count", "a string of 0 references", length<shape, 0>});
  list.push_back({"negative-count", "a string of a negative length", length<shape, -1>});
  list.push_back({"replacements", "more distinct pages than frames", replacements<shape>});
  return list;
}

// The classes of a program following "policy", with one telling it from the
// other usual policies. farsight's five references are too few for one: no
// string of five tells two policies apart by two faults.
template <const Pager& shape, study::PagingPolicy policy>
std::vector<CaseClass> classes_telling() {
  auto list = classes<shape>();
  list.push_back({"policy", "the program's policy two faults or more from each other usual one",
                  tells_policy<shape, policy>});
  return list;
}

}  // namespace

void add_paging_cases(std::map<std::string, ProgramCases>& programs) {
  using study::PagingPolicy;
  programs["agedpg"] = {classes_telling<three_frames, PagingPolicy::fifo>(), {}};
  programs["stalepg"] = {classes_telling<three_frames, PagingPolicy::lru>(), {}};
  programs["farsight"] = {classes<farsight>(), {}};
  programs["rarepg"] = {classes_telling<rarepg, PagingPolicy::lfu>(), {}};
  programs["rarepg2"] = {classes_telling<rarepg, PagingPolicy::lfu>(), {}};
}
