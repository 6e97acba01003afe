// gantt.h: a schedule as a terminal Gantt chart, three lines per row: the
// process names, a bar per segment (a colour, or a fill, per process), and the
// time axis with the time at each segment's start and the row's end.
//
//   P1      P2   idle P3
//   ████████▓▓▓▓▓·····▒▒▒▒
//   0       8    13   17  21
//
// A gap between two segments is drawn as an idle stretch; a context switch's
// cost is drawn as "switch". A long schedule
// wraps into further rows, each within style.width columns (a single name
// too wide for a row is shortened).
#pragma once

#include <string>
#include <vector>

#include "study/render/chart_style.h"
#include "study/timeline.h"

namespace study {

// The processes of a schedule in the order they first run; a process's
// position is its colour in every chart.
std::vector<std::string> processes_in_order(const Timeline& timeline);

// The segments with every gap between two of them filled by an idle segment.
Timeline with_idle_gaps(const Timeline& timeline);

std::string gantt_chart(const Timeline& timeline, const ChartStyle& style);

}  // namespace study
