// paging.cpp: the page-replacement programs' dialogues and figures.
#include "study/programs/groups.h"

namespace study {

namespace {

// The reference string asked after its length.
Step references() {
  return each("references", "length", {number("page", "a page of the reference string")});
}

Description three_frames(std::string program, std::string summary) {
  return {program,
          "paging",
          std::move(summary),
          "study/engines/paging/paging_engines.cpp",
          {},
          {count("length", "the length of the reference string", 25), references()},
          {{"faults", FigureKind::whole, {"number of Page Faults="}},
           {"fault ratio", FigureKind::decimal, {"page fault ratio is ="}}}};
}

// rarepg and rarepg2: one engine; a row of boxes after every reference.
Description boxes(std::string program, std::string summary) {
  return {program,
          "paging",
          std::move(summary),
          "study/engines/paging/paging_engines.cpp",
          {},
          {count("length", "the length of the reference string", 29, false), references(),
           number("frames", "the number of frames", -32768, 9)},
          {{"frames", FigureKind::box_row}}};
}

}  // namespace

std::vector<Description> paging_descriptions() {
  return {
      three_frames("agedpg", "first-in-first-out replacement in three frames: faults and ratio"),
      three_frames("stalepg", "least-recently-used replacement in three frames: faults and ratio"),
      {"farsight",
       "paging",
       "optimal page replacement: the frames after every reference",
       "study/engines/paging/paging_engines.cpp",
       {},
       {count("length", "the length of the reference string", 5),
        number("frames", "the frame size", 1, 5), references()},
       // The faults are counted in a float: the whole part is the count.
       {{"faults", FigureKind::whole, {" page fault ="}},
        {"fault ratio", FigureKind::decimal, {"page fault ratio="}}}},
      boxes("rarepg", "least-frequently-used replacement, the frames drawn as boxes"),
      boxes("rarepg2", "least-frequently-used replacement, in the second layout"),
  };
}

}  // namespace study
