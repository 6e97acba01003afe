// frame_table.h: a paging run as a terminal table, one column per reference:
//
//   reference  7  0  1  2  0
//   frame 1    7  7  7  2  2
//   frame 2    ·  0  0  0  0
//   frame 3    ·  ·  1  1  1
//   fault      F  F  F  F  -
//   victim              7
//
// An empty frame shows "·" ("." in ASCII); "F" marks a fault, "-" a hit. With
// colour, the frame that took the page on a fault is shown in reverse video.
// A long run wraps into blocks of columns, each within style.width columns.
#pragma once

#include <string>
#include <vector>

#include "study/frames.h"
#include "study/render/chart_style.h"

namespace study {

// The pages referenced, in order.
std::vector<int> references_of(const PagingRun& run);

std::string frame_table(const PagingRun& run, const ChartStyle& style);

}  // namespace study
