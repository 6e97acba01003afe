// paging_engines.h: the engines of the page-replacement programs. Each takes
// the reference string as typed and records the frames after every
// reference, in the program's own frame order, with each victim and why.
#pragma once

#include <string>
#include <vector>

#include "study/frames.h"

namespace study {

// What the engines add to a run: the notes where a rule is not the common
// textbook one.
struct PagingExplanation {
  PagingRun run;
  std::vector<std::string> notes;
};

// agedpg: three frames loaded in turn at a write position that runs 0, 1, 2
// and wraps to 0; a hit changes nothing, so the victim is the page loaded
// earliest.
PagingExplanation run_agedpg(const std::vector<int>& references);

// stalepg: as agedpg, but a hit moves its page to the frame just before the
// write position, the pages in between moving one place towards it; the
// write position then always meets the page used least recently.
PagingExplanation run_stalepg(const std::vector<int>& references);

// farsight: frames loaded in order while free; then the victim is the page
// used farthest ahead (looking from the current reference), or, when several
// are never used again, the one in the lowest frame.
PagingExplanation run_farsight(const std::vector<int>& references, int frames);

// rarepg and rarepg2: frames loaded in order while free; then the victim is
// the page referenced least often before this reference, every earlier
// reference counted (also those before the page was last loaded); among pages
// referenced once the one referenced first; among pages tied at a higher
// count the highest frame; a page referenced once beats any higher count.
PagingExplanation run_rarepg(const std::vector<int>& references, int frames);

}  // namespace study
