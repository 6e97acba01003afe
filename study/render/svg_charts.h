// svg_charts.h: the charts and tables of an explanation as SVG pictures, in a
// palette that colour-blind readers can tell apart, every figure also written
// as text so no colour carries meaning alone.
#pragma once

#include <string>
#include <vector>

#include "study/frames.h"
#include "study/render/table.h"
#include "study/timeline.h"

namespace study {

// A Gantt chart: a bar per segment with the process's name on it where it
// fits, idle stretches in grey, a time axis, and a legend of the processes.
std::string gantt_svg(const Timeline& timeline, const std::string& title);

// Tables one under another, each with its caption; header cells in bold,
// marked cells outlined and in bold, a cell's colour as its background.
std::string tables_svg(const std::vector<Table>& tables, const std::string& title);

// The frame table of a paging run (one column per reference, as in the
// terminal), each page in its own colour and each loaded page marked.
Table frame_table_of(const PagingRun& run);
std::string frame_table_svg(const PagingRun& run, const std::string& title);

}  // namespace study
