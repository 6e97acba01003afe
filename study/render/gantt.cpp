// gantt.cpp: the terminal Gantt chart.
#include "study/render/gantt.h"

#include <algorithm>
#include <cmath>

#include "study/render/text_width.h"

namespace study {

// Draws a schedule as text: gaps are closed with idle segments, each segment becomes a cell with a
// name, a colour number and a width, and the cells are packed into rows that are printed as three
// parallel lines. A process's index in the list of names is its colour number, so that list's
// order decides the fill or colour. Widths are settled before any row is cut, and rows break only
// between cells.
std::vector<std::string> processes_in_order(const Timeline& timeline) {
  std::vector<std::string> names;
  for (const Segment& segment : timeline)
    if (segment.process && std::find(names.begin(), names.end(), *segment.process) == names.end())
      names.push_back(*segment.process);
  return names;
}

// Compares each segment with the one before it, so the timeline has to be in time order: 0-5
// followed by 8-10 gains an idle 5-8. Time before the first segment is not filled.
Timeline with_idle_gaps(const Timeline& timeline) {
  Timeline filled;
  for (const Segment& segment : timeline) {
    if (!filled.empty() && filled.back().end < segment.start)
      filled.push_back(Segment{std::nullopt, filled.back().end, segment.start});
    filled.push_back(segment);
  }
  return filled;
}

namespace {

constexpr int idle = -1;
constexpr int switching = -2;

// One segment as drawn: its name, its fill and its width in columns.
struct Cell {
  std::string label;
  int colour = idle;  // the process's position, or idle or switching
  long long start = 0;
  int width = 0;
};

std::string fill_of(int colour, const ChartStyle& style) {
  static const char* const shades[] = {"█", "▓", "▒", "░"};
  static const char* const ascii[] = {"#", "=", "+", "%", "*", "@"};
  // Both negative colours must return before the modulo below, which would give a negative index
  // for them. Without terminal colours, fills repeat after four processes in Unicode and six in
  // ASCII.
  if (colour == idle) return style.unicode ? "·" : ".";
  if (colour == switching) return style.unicode ? "╱" : "/";
  if (style.colour) return style.unicode ? "█" : "#";
  return style.unicode ? shades[colour % 4] : ascii[colour % 6];
}

std::string painted(const std::string& text, int colour, const ChartStyle& style) {
  if (!style.colour || colour < 0) return text;
  return ansi_colour(colour) + text + "\x1b[0m";
}

std::vector<Cell> cells_of(const Timeline& filled, const ChartStyle& style) {
  std::vector<std::string> names = processes_in_order(filled);
  long long total = filled.back().end - filled.front().start;
  // Columns per time unit, at most 6. With width 80 and 21 units it is 72 / 21, about 3.4. The
  // caller must pass at least one segment.
  double per_unit = total > 0 ? std::min(6.0, (style.width - 8.0) / static_cast<double>(total)) : 1;
  int widest_label = std::max(4, style.width / 2);
  std::vector<Cell> cells;
  for (const Segment& segment : filled) {
    Cell cell;
    cell.label = shortened(
        printable(segment.process.value_or(segment.switching ? "switch" : "idle")), widest_label);
    if (segment.switching) cell.colour = switching;
    if (segment.process)
      cell.colour =
          static_cast<int>(std::find(names.begin(), names.end(), *segment.process) - names.begin());
    cell.start = segment.start;
    int scaled = static_cast<int>(std::lround(per_unit * (segment.end - segment.start)));
    int label_width = static_cast<int>(columns_of(cell.label));
    // A short segment is widened until its name and start time each leave a blank after them: "P1"
    // at time 100 with a scaled width of 3 gets 4 columns. Cells can therefore add up to more than
    // the style's width.
    cell.width = std::max({scaled, label_width + 1, static_cast<int>(digits(segment.start)) + 1});
    cells.push_back(cell);
  }
  return cells;
}

// One row of the chart, cells [first, last), ending at time "end".
std::string row_of(const std::vector<Cell>& cells, std::size_t first, std::size_t last,
                   long long end, const ChartStyle& style) {
  std::string names, bar, axis;
  for (std::size_t i = first; i < last; i++) {
    const Cell& cell = cells[i];
    names += painted(padded(cell.label, cell.width), cell.colour, style);
    std::string fill;
    for (int c = 0; c < cell.width; c++) fill += fill_of(cell.colour, style);
    bar += painted(fill, cell.colour, style);
    axis += padded(std::to_string(cell.start), cell.width);
  }
  axis += std::to_string(end);
  return trimmed_right(names) + "\n" + bar + "\n" + axis + "\n";
}

}  // namespace

std::string gantt_chart(const Timeline& timeline, const ChartStyle& style) {
  if (timeline.empty()) return "";
  Timeline filled = with_idle_gaps(timeline);
  std::vector<Cell> cells = cells_of(filled, style);
  std::string chart;
  std::size_t first = 0;
  int used = 0;
  for (std::size_t i = 0; i < cells.size(); i++) {
    long long end = i + 1 < cells.size() ? cells[i + 1].start : filled.back().end;
    // The row's closing time is printed after its last cell, so its digits must fit too: 70
    // columns used, a 9-column cell and the end time 120 need 82, which wraps at width 80.
    int needed = cells[i].width + static_cast<int>(digits(end));
    // Testing i > first gives each row at least one cell, even one wider than the row.
    if (i > first && used + needed > style.width) {
      chart += row_of(cells, first, i, cells[i].start, style);
      first = i;
      used = 0;
    }
    used += cells[i].width;
  }
  return chart + row_of(cells, first, cells.size(), filled.back().end, style);
}

}  // namespace study
