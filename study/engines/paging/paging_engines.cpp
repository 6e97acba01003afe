// paging_engines.cpp: the engines of agedpg, stalepg, farsight and rarepg.
#include "study/engines/paging/paging_engines.h"

#include <algorithm>
#include <optional>

#include "study/number_text.h"

namespace study {

namespace {

using Frames = std::vector<std::optional<int>>;

// One reference's step: a hit, or a fault loading "frame" with its victim.
void record(PagingRun& run, int reference, const Frames& frames, bool fault,
            std::optional<int> victim, std::string why) {
  run.steps.push_back({reference, frames, fault, victim, fault ? std::move(why) : ""});
  if (fault) run.faults++;
}

// Moves the page hit in frame j next to the write position's far side, the
// pages in between one place towards it: stalepg's reordering.
void move_to_newest(Frames& frames, int j, int write) {
  std::optional<int> page = frames[static_cast<std::size_t>(j)];
  // This is the frame just before the write position, also when write stands at 3 and has not
  // wrapped yet: (3 + 2) % 3 = 2, as for 0. With write 1 and frames A B C, a hit on B moves C to
  // index 1 and A to index 2 and puts B at index 0, giving B C A; the write position now meets C,
  // the oldest use. While frames are free, the pages moved all lie below write, so no empty frame
  // is shifted.
  int newest = (write + 2) % 3;
  while (j != newest) {
    frames[static_cast<std::size_t>(j)] = frames[static_cast<std::size_t>((j + 1) % 3)];
    j = (j + 1) % 3;
  }
  frames[static_cast<std::size_t>(j)] = page;
}

// agedpg and stalepg: the write position runs 0, 1, 2 and wraps to 0.
PagingExplanation three_frames(const std::vector<int>& references, bool reorder_on_hit) {
  PagingExplanation out;
  out.run.frame_count = 3;
  Frames frames(3);
  int write = 0;
  std::vector<std::size_t> loaded(3),
      used(3);  // per frame: the reference that loaded, last used it
  for (std::size_t i = 0; i < references.size(); i++) {
    int page = references[i];
    auto at = std::find(frames.begin(), frames.end(), std::optional<int>(page));
    if (at != frames.end()) {
      // The frames are reordered before the step is recorded, so the step shows them as the hit
      // leaves them.
      if (reorder_on_hit) move_to_newest(frames, static_cast<int>(at - frames.begin()), write);
      record(out.run, page, frames, false, std::nullopt, "");
      continue;
    }
    // Wrapping waits until the next fault, so after the increment below write is the frame's
    // number counted from 1, as the texts want it: index 2 gives "frame 3".
    if (write == 3) write = 0;
    std::size_t frame = static_cast<std::size_t>(write++);
    std::optional<int> victim = frames[frame];
    std::string why = "frame " + n(write) + " is still free";
    if (victim && reorder_on_hit) {
      std::size_t last = 0;  // the frames move, so the victim's last use is looked up by page
      // The last match among the earlier references wins. The victim was loaded by one of them, so
      // a number from 1 up is found.
      for (std::size_t k = 0; k < i; k++)
        if (references[k] == *victim) last = k + 1;
      why = "frame " + n(write) + " holds " + n(*victim) + ", used least recently, at reference " +
            n(static_cast<long long>(last));
    } else if (victim) {
      why = "frame " + n(write) + " holds " + n(*victim) + ", loaded earliest, at reference " +
            n(static_cast<long long>(loaded[frame]));
    }
    frames[frame] = page;
    // Kept as the reference's number from 1. Only the run without reordering reads it, where a
    // page stays in the frame that loaded it.
    loaded[frame] = i + 1;
    record(out.run, page, frames, true, victim, why);
  }
  return out;
}

// farsight and rarepg: faults load the frames in order while one is free;
// then "choose" names the frame to replace and says why.
using Chooser = std::size_t (*)(const Frames&, const std::vector<int>&, std::size_t, std::string&);

// A page is loaded only on a miss, so no page stands in two frames. The chooser runs only once
// next_free has passed the last frame, so it can count on every frame holding a page. With a frame
// count of zero or less, each reference is a fault that loads nothing.
PagingRun loaded_in_order(const std::vector<int>& references, int frame_count, Chooser choose) {
  PagingRun run;
  run.frame_count = std::max(frame_count, 0);
  Frames frames(static_cast<std::size_t>(run.frame_count));
  std::size_t next_free = 0;
  for (std::size_t i = 0; i < references.size(); i++) {
    int page = references[i];
    if (std::find(frames.begin(), frames.end(), std::optional<int>(page)) != frames.end()) {
      record(run, page, frames, false, std::nullopt, "");
      continue;
    }
    if (frames.empty()) {
      record(run, page, frames, true, std::nullopt, "no frames: nothing is loaded");
      continue;
    }
    std::string why;
    std::size_t frame =
        next_free < frames.size() ? next_free++ : choose(frames, references, i, why);
    // An empty text marks a free frame, so a chooser has to fill it in.
    if (why.empty()) why = "frame " + n(static_cast<long long>(frame) + 1) + " is still free";
    std::optional<int> victim = frames[frame];
    frames[frame] = page;
    record(run, page, frames, true, victim, why);
  }
  return run;
}

}  // namespace

// With 1 2 3 1 4, the hit on 1 leaves it in frame 1, and 4 replaces it there.
PagingExplanation run_agedpg(const std::vector<int>& references) {
  PagingExplanation out = three_frames(references, false);
  out.notes.push_back(
      "First in, first out as in the textbook: three frames, loaded in turn; a hit changes "
      "nothing.");
  return out;
}

// With 1 2 3 1 4, the hit on 1 turns the frames into 2 3 1, so 4 replaces 2, last used at
// reference 2.
PagingExplanation run_stalepg(const std::vector<int>& references) {
  PagingExplanation out = three_frames(references, true);
  out.notes.push_back(
      "Least recently used as in the textbook, kept by moving pages between frames: every hit "
      "moves its page next to the write position's far side, so the frames shown are not where "
      "the pages were loaded.");
  return out;
}

namespace {

// farsight's look-ahead from reference i: the frame whose page comes back
// last, or the lowest frame whose page never comes back.
std::size_t farthest(const Frames& frames, const std::vector<int>& references, std::size_t i,
                     std::string& why) {
  std::vector<bool> marked(frames.size());
  std::size_t count = 0;
  std::vector<std::string> uses;
  // Stops with one frame unmarked, so the search for the victim below ends inside the frames.
  // Reference i itself is a miss and marks nothing. With pages 1 2 3 loaded and 4 1 3 2 to come, 1
  // and 3 are marked and 2 goes; with 4 1 4 to come, only 1 is marked and the lowest unmarked
  // frame, holding 2, goes.
  for (std::size_t m = i; m < references.size() && count + 1 < frames.size(); m++)
    for (std::size_t f = 0; f < frames.size(); f++)
      if (frames[f] == references[m] && !marked[f]) {
        marked[f] = true;
        count++;
        uses.push_back(n(references[m]) + " at reference " + n(static_cast<long long>(m) + 1));
      }
  std::size_t victim = 0;
  while (marked[victim]) victim++;
  std::string page = frames[victim] ? n(*frames[victim]) : "nothing";
  std::string next = "never used again";
  // If the victim does come back, the marking stopped because all other frames were marked at
  // earlier references, which makes this use the farthest.
  for (std::size_t m = i; m < references.size(); m++)
    if (frames[victim] == references[m]) {
      next = "next used at reference " + n(static_cast<long long>(m) + 1) + ", farthest ahead";
      break;
    }
  why = "frame " + n(static_cast<long long>(victim) + 1) + " holds " + page + ", " + next;
  for (std::size_t u = 0; u < uses.size(); u++)
    why += (u == 0 ? " (sooner: " : ", ") + uses[u] + (u + 1 == uses.size() ? ")" : "");
  return victim;
}

}  // namespace

PagingExplanation run_farsight(const std::vector<int>& references, int frame_count) {
  PagingExplanation out;
  out.run = loaded_in_order(references, frame_count, farthest);
  out.notes.push_back(
      "Optimal replacement as in the textbook; when several pages are never used again, the one "
      "in the lowest frame goes. The table shows 0 in a frame not loaded yet.");
  return out;
}

namespace {

// rarepg's choice among full frames at reference i (from 0).
std::size_t least_frequent(const Frames& frames, const std::vector<int>& references, std::size_t i,
                           std::string& why) {
  int st = 100, pos = 100;
  std::size_t ps = 0;
  std::vector<int> counts;
  for (std::size_t k = 0; k < frames.size(); k++) {
    int a = 0, nk = 0;
    // Runs backwards, so nk ends as the number of the page's earliest reference.
    for (std::size_t ch = i; ch-- > 0;)
      if (references[ch] == frames[k]) {
        a++;
        nk = static_cast<int>(ch) + 1;
      }
    counts.push_back(a);
    // Equal counts pass this test, so the later frame wins: counts 3 2 2 pick frame 3. Once a page
    // used once has set st to 1, no higher count passes here.
    if (a > 1 && st >= a) st = a, ps = k;
    if (a == 1 && pos > nk) pos = nk, st = 1, ps = k;
  }
  why = "frame " + n(static_cast<long long>(ps) + 1) + " holds " + n(*frames[ps]) + ", used " +
        n(counts[ps]) + (counts[ps] == 1 ? " time" : " times") + " so far";
  if (counts[ps] == 1)
    why += ", and of the pages used once it was referenced first (at reference " + n(pos) + ")";
  else if (std::count(counts.begin(), counts.end(), counts[ps]) > 1)
    why += ", tied with another: the highest such frame goes";
  return ps;
}

}  // namespace

// With 1 2 1 3 2 3 and two frames, the last 3 finds 1 and 2 loaded with two references each, as
// 2's use before it was replaced still counts; the tie sends out 2, in the higher frame.
PagingExplanation run_rarepg(const std::vector<int>& references, int frame_count) {
  PagingExplanation out;
  out.run = loaded_in_order(references, frame_count, least_frequent);
  out.notes.push_back(
      "Least frequently used, with the program's own ties: every earlier reference counts, even "
      "those before the page was last loaded (the textbook counts since the page came in); a "
      "page used once goes before any page used more, the earliest such first; among pages "
      "tied at a higher count, the highest frame.");
  return out;
}

}  // namespace study
