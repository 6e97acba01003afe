// svg_charts.cpp: the SVG pictures.
#include "study/render/svg_charts.h"

#include <algorithm>

#include "study/render/chart_style.h"
#include "study/render/gantt.h"
#include "study/render/svg_document.h"
#include "study/render/text_width.h"

namespace study {

namespace {

// Lays out two kinds of picture, Gantt charts and tables, by computing pixel positions and adding
// shapes to an SvgDocument, whose finished text is returned. Text is measured as columns times a
// fixed character width, which decides column widths, legend spacing and whether a label fits. A
// Gantt chart scales time to a fixed width, while a table picture grows with its contents and is
// measured completely before the document is created. A paging run is first converted to a table
// and then takes the same path as any other.
constexpr double char_width = 8.5;  // of the 14-pixel monospace font
constexpr double margin = 16;
constexpr double bar_top = 40;
constexpr double bar_height = 36;
constexpr double chart_width = 900;

double text_width(const std::string& text) {
  return char_width * static_cast<double>(columns_of(text));
}

// Needs at least one segment. Ticks at the starts and at the final end are enough, because the
// gaps have been filled and one segment's end is the next one's start.
void draw_axis(SvgDocument& svg, const Timeline& filled, double x0, double per_unit) {
  double axis_y = bar_top + bar_height;
  svg.line(x0, axis_y,
           x0 + per_unit * static_cast<double>(filled.back().end - filled.front().start), axis_y,
           "#000000");
  // Far enough left that the first label is always written.
  double last_label_end = -1e9;
  auto tick = [&](long long time) {
    double x = x0 + per_unit * static_cast<double>(time - filled.front().start);
    svg.line(x, axis_y, x, axis_y + 6, "#000000");
    std::string label = std::to_string(time);
    // The tick mark stays, but a label that would come within 4 pixels of the last written one is
    // dropped. "10" is 17 wide, so at x = 100 it ends at 108.5; another two-digit label at 115
    // would start at 106.5 and is skipped.
    if (x - text_width(label) / 2 < last_label_end + 4) return;
    svg.text(x, axis_y + 22, label, "middle");
    last_label_end = x + text_width(label) / 2;
  };
  for (const Segment& segment : filled) tick(segment.start);
  tick(filled.back().end);
}

// The names must be in the same order as for the bars, since the index picks the colour. An entry
// for "P1" moves x by 20 + 17 + 20 = 57.
void draw_legend(SvgDocument& svg, const std::vector<std::string>& names, double y) {
  double x = margin;
  for (std::size_t n = 0; n < names.size(); n++) {
    svg.rect(x, y - 12, 14, 14, svg_colour(static_cast<int>(n)), "#000000");
    svg.text(x + 20, y, names[n]);
    x += 20 + text_width(names[n]) + 20;
  }
  svg.rect(x, y - 12, 14, 14, "#DDDDDD", "#000000");
  svg.text(x + 20, y, "idle");
}

}  // namespace

std::string gantt_svg(const Timeline& timeline, const std::string& title) {
  Timeline filled = with_idle_gaps(timeline);
  std::vector<std::string> names = processes_in_order(filled);
  long long total = filled.empty() ? 0 : filled.back().end - filled.front().start;
  // A total of 21 units gives about 42.9 pixels per unit, so a 4-unit segment is about 171 wide.
  // An empty timeline gives 0, and the picture then holds just the title and the legend's idle
  // entry.
  double per_unit = total > 0 ? chart_width / static_cast<double>(total) : 0;
  int width = static_cast<int>(chart_width + 2 * margin);
  SvgDocument svg(width, 160, title);
  svg.text(margin, 24, title, "start", "#000000", true);
  for (const Segment& segment : filled) {
    double x = margin + per_unit * static_cast<double>(segment.start - filled.front().start);
    double w = per_unit * static_cast<double>(segment.end - segment.start);
    int n = segment.process
                ? static_cast<int>(std::find(names.begin(), names.end(), *segment.process) -
                                   names.begin())
                : -1;
    const char* unnamed = segment.switching ? "#999999" : "#DDDDDD";
    svg.rect(x, bar_top, w, bar_height, n < 0 ? unnamed : svg_colour(n), "#000000");
    std::string label = segment.process.value_or(segment.switching ? "switch" : "idle");
    // A name that does not fit with 4 pixels to spare is left off the bar: "P1" needs a width of
    // at least 21.
    if (text_width(label) + 4 <= w)
      svg.text(x + w / 2, bar_top + 23, label, "middle", n < 0 ? "#000000" : svg_text_colour(n));
  }
  if (!filled.empty()) draw_axis(svg, filled, margin, per_unit);
  draw_legend(svg, names, 140);
  return svg.finished();
}

namespace {

constexpr double row_height = 24;

// Rows may be longer than the header, so the list grows to the longest row; draw_row relies on
// this when it indexes widths by cell. The 16 added leaves 8 pixels on each side of the widest
// text: "reference" gives 76.5 + 16 = 92.5.
std::vector<double> column_widths(const Table& table) {
  std::vector<double> widths(table.header.size(), 0);
  for (std::size_t c = 0; c < table.header.size(); c++) widths[c] = text_width(table.header[c]);
  for (const std::vector<TableCell>& row : table.rows) {
    if (row.size() > widths.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); c++)
      widths[c] = std::max(widths[c], text_width(row[c].text));
  }
  for (double& w : widths) w += 16;
  return widths;
}

void draw_row(SvgDocument& svg, const std::vector<TableCell>& row,
              const std::vector<double>& widths, double y, bool heading) {
  double x = margin;
  for (std::size_t c = 0; c < row.size(); c++) {
    const TableCell& cell = row[c];
    // A cell's own colour takes precedence over the heading's grey.
    std::string fill = cell.colour >= 0 ? svg_colour(cell.colour) : heading ? "#EEEEEE" : "#FFFFFF";
    svg.rect(x, y, widths[c], row_height, fill, cell.marked ? "#000000" : "#999999");
    // The second outline, 2 pixels inside the first, shows a marked cell without relying on
    // colour.
    if (cell.marked) svg.rect(x + 2, y + 2, widths[c] - 4, row_height - 4, "none", "#000000");
    std::string ink = cell.colour >= 0 ? svg_text_colour(cell.colour) : "#000000";
    svg.text(x + widths[c] / 2, y + 17, cell.text, "middle", ink, heading || cell.marked);
    x += widths[c];
  }
}

// The caption takes 28, the header and each row 24, and the space below 16. Five rows give 28 + 6
// * 24 + 16 = 188. The offsets in tables_svg must agree with this, or tables would overlap or be
// cut off.
double table_height(const Table& table) {
  return 28 + row_height * static_cast<double>(table.rows.size() + 1) + 16;
}

}  // namespace

std::string tables_svg(const std::vector<Table>& tables, const std::string& title) {
  // The starting height is the room for the title and must equal the starting y of the drawing
  // pass below.
  double width = 0, height = 40;
  for (const Table& table : tables) {
    std::vector<double> widths = column_widths(table);
    double sum = 0;
    for (double w : widths) sum += w;
    width = std::max({width, sum, text_width(table.caption)});
    height += table_height(table);
  }
  width = std::max(width, text_width(title));
  SvgDocument svg(static_cast<int>(width + 2 * margin), static_cast<int>(height), title);
  svg.text(margin, 24, title, "start", "#000000", true);
  double y = 40;
  for (const Table& table : tables) {
    std::vector<double> widths = column_widths(table);
    svg.text(margin, y + 18, table.caption);
    draw_row(svg, cells_of(table.header), widths, y + 28, true);
    for (std::size_t r = 0; r < table.rows.size(); r++)
      draw_row(svg, table.rows[r], widths, y + 28 + row_height * static_cast<double>(r + 1), false);
    y += table_height(table);
  }
  return svg.finished();
}

Table frame_table_of(const PagingRun& run) {
  std::vector<int> pages;  // in the order first referenced: their colours
  // Returns a page's position in the list, appending the page on first sight.
  auto colour = [&](int page) {
    auto at = std::find(pages.begin(), pages.end(), page);
    if (at == pages.end()) at = pages.insert(pages.end(), page);
    return static_cast<int>(at - pages.begin());
  };
  // Numbering the pages before any cell is built ties colours to reference order and not to the
  // order in which frames are scanned: 7 0 1 2 0 gives 7 colour 0, 0 colour 1, 1 colour 2 and 2
  // colour 3.
  for (const PagingStep& step : run.steps) colour(step.reference);
  Table table;
  table.header.push_back("reference");
  // There is no wrapping as in the terminal: a longer run makes a wider picture.
  for (const PagingStep& step : run.steps) table.header.push_back(std::to_string(step.reference));
  for (int f = 0; f < run.frame_count; f++) {
    std::vector<TableCell> row{TableCell{"frame " + std::to_string(f + 1)}};
    for (const PagingStep& step : run.steps) {
      std::optional<int> page = static_cast<std::size_t>(f) < step.frames.size()
                                    ? step.frames[static_cast<std::size_t>(f)]
                                    : std::nullopt;
      // A page is marked in the step whose fault loaded it, not in later steps where it merely
      // stays.
      if (page)
        row.push_back(
            TableCell{std::to_string(*page), colour(*page), step.fault && *page == step.reference});
      else
        row.push_back(TableCell{"-"});
    }
    table.rows.push_back(row);
  }
  std::vector<TableCell> faults{TableCell{"fault"}}, victims{TableCell{"victim"}};
  for (const PagingStep& step : run.steps) {
    faults.push_back(TableCell{step.fault ? "F" : "-"});
    victims.push_back(TableCell{step.victim ? std::to_string(*step.victim) : ""});
  }
  table.rows.push_back(faults);
  table.rows.push_back(victims);
  table.caption = std::to_string(run.faults) + " faults in " + std::to_string(run.steps.size()) +
                  " references, " + std::to_string(run.frame_count) + " frames";
  return table;
}

std::string frame_table_svg(const PagingRun& run, const std::string& title) {
  return tables_svg({frame_table_of(run)}, title);
}

}  // namespace study
