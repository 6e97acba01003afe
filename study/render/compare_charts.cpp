// compare_charts.cpp: the curve, the seek chart and the stacked pictures.
#include "study/render/compare_charts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "study/render/svg_document.h"
#include "study/render/text_width.h"
#include "study/render/xml_text.h"

namespace study {
namespace {

// Draws comparison curves and disk head paths, each as terminal text and as SVG, and stacks
// finished SVG pictures into one. The text charts scale values to whole rows or columns with
// integer arithmetic and fit themselves to the style's width; the SVG ones map them to coordinates
// on a fixed drawing width. The helpers for the largest value and for rows are shared so that
// marks and axis labels follow the same scale.
constexpr int curve_rows = 10;

// Starting from 1 keeps the divisions by the result valid when there are no lines or all values
// are 0.
long long largest_of(const std::vector<CurveLine>& lines) {
  long long largest = 1;
  for (const CurveLine& line : lines)
    for (long long v : line.values) largest = std::max(largest, v);
  return largest;
}

// The row (0 at the top) of a value on a chart of `rows` rows up to `largest`.
int row_of(long long value, long long largest, int rows) {
  // Half of largest is added to round to the nearest row. With largest 20 and 10 rows, 20 lands on
  // row 0, 10 on row 4 and 0 on row 9; a value outside 0 to largest would give a row off the grid.
  return rows - 1 - int((value * (rows - 1) + largest / 2) / largest);
}

// A coordinate as the SVG writer prints it.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// A picture's width and height, read from its root element.
double root_size(const std::string& svg, const std::string& attribute) {
  // Takes the first match in the text, so the root element's attribute must come before any other
  // of that name. The 3 skips the leading blank, the equals sign and the quote; a missing
  // attribute counts as 0.
  const std::size_t at = svg.find(" " + attribute + "=\"");
  return at == std::string::npos ? 0 : std::atof(svg.c_str() + at + attribute.size() + 3);
}

}  // namespace

std::string curve_chart(const std::vector<long long>& points, const std::vector<CurveLine>& lines,
                        const std::string& x_label, const ChartStyle& style) {
  const long long largest = largest_of(lines);
  const int label_width = int(digits(largest)) + 1;
  const int count = int(points.size());
  // Columns per point, after room is kept for the x label. At width 80, with a label_width of 3, a
  // 10-letter x label and 20 points, 63 / 20 gives 3.
  const int step = std::clamp(
      (style.width - label_width - 2 - int(x_label.size()) - 2) / std::max(1, count), 1, 4);
  // When even one column per point is too wide, the later points are left off: 100 points at width
  // 80 and a label_width of 3 show 75. A note under the chart then says so.
  const int shown = std::min(count, std::max(1, (style.width - label_width - 2) / step));
  std::vector<std::string> grid(curve_rows, std::string(size_t(shown * step), ' '));
  for (const CurveLine& line : lines)
    for (int p = 0; p < shown; ++p) {
      // Each line needs at least `shown` values. The mark goes in the last column of the point's
      // step, the same column as the axis tick below.
      char& cell = grid[row_of(line.values[p], largest, curve_rows)][p * step + step - 1];
      // A cell already holding another line's mark turns into a star and stays one, whatever is
      // drawn there later.
      cell = cell == ' ' || cell == line.mark ? line.mark : '*';
    }
  std::string out;
  for (int row = 0; row < curve_rows; ++row) {
    // The reverse of row_of, rounded: with largest 20, row 5 is 20 - 104 / 9 = 9.
    const long long value = largest - (largest * row + (curve_rows - 1) / 2) / (curve_rows - 1);
    const bool labelled = row == 0 || row == curve_rows - 1 || row == curve_rows / 2;
    out += right_aligned(labelled ? std::to_string(row == curve_rows - 1 ? 0 : value) : "",
                         label_width) +
           " |" + trimmed_right(grid[row]) + "\n";
  }
  std::string axis(size_t(shown * step), '-'), labels(size_t(shown * step), ' ');
  for (int p = 0; p < shown; ++p) {
    axis[p * step + step - 1] = '+';
    const std::string text = std::to_string(points[p]);
    const int end = p * step + step;
    // A number is written only where it fits its step with a blank to spare; the first and last
    // points get theirs regardless. It ends under its tick, except that it never starts left of
    // column 0.
    if (step >= int(text.size()) + 1 || p == 0 || p == shown - 1)
      labels.replace(size_t(std::max(0, end - int(text.size()))), text.size(), text);
  }
  out += std::string(label_width, ' ') + " +" + axis + "\n";
  out += std::string(label_width + 2, ' ') + trimmed_right(labels) + "  " + x_label + "\n";
  std::string legend;
  for (const CurveLine& line : lines) legend += std::string("  ") + line.mark + " " + line.name;
  out += std::string(label_width, ' ') + legend + "  * more than one\n";
  if (shown < count) out += "(the first " + std::to_string(shown) + " points shown)\n";
  return out;
}

std::string curve_svg(const std::vector<long long>& points, const std::vector<CurveLine>& lines,
                      const std::string& x_label, const std::string& title) {
  const double left = 60, top = 40, width = 600, height = 300;
  const long long largest = largest_of(lines);
  SvgDocument svg(int(left + width + 200), int(top + height + 60), title);
  svg.text(left, 24, title, "start", "#000000", true);
  svg.line(left, top + height, left + width, top + height, "#000000");
  svg.line(left, top, left, top + height, "#000000");
  const double count = double(std::max<size_t>(1, points.size()));
  // Each point sits in the middle of an equal slot: three points lie at 160, 360 and 560.
  auto x_of = [&](size_t p) { return left + width * (double(p) + 0.5) / count; };
  // SVG's y grows downwards, so the scaled value is taken from the bottom edge.
  auto y_of = [&](long long v) { return top + height - height * double(v) / double(largest); };
  for (size_t p = 0; p < points.size(); ++p)
    svg.text(x_of(p), top + height + 20, std::to_string(points[p]), "middle");
  svg.text(left + width / 2, top + height + 44, x_label, "middle");
  svg.text(left - 8, top + 5, std::to_string(largest), "end");
  svg.text(left - 8, top + height, "0", "end");
  for (size_t l = 0; l < lines.size(); ++l) {
    const std::string colour = svg_colour(int(l));
    const std::vector<long long>& v = lines[l].values;
    for (size_t p = 0; p < v.size(); ++p) {
      if (p > 0) svg.line(x_of(p - 1), y_of(v[p - 1]), x_of(p), y_of(v[p]), colour);
      svg.rect(x_of(p) - 3, y_of(v[p]) - 3, 6, 6, colour, "#000000");
    }
    const double y = top + 20 * double(l);
    svg.rect(left + width + 20, y - 10, 12, 12, colour, "#000000");
    svg.text(left + width + 40, y, lines[l].name);
  }
  return svg.finished();
}

std::string seek_chart(const std::vector<long long>& path, long long cylinders,
                       const ChartStyle& style) {
  const int label_width = int(digits(cylinders - 1));
  // Leaves out the label, the two blanks after it and one spare column. The minimum of 2 keeps the
  // first and last cylinder in separate columns on a very narrow terminal.
  const int span = std::max(2, style.width - label_width - 3);
  auto column = [&](long long c) {
    // Rounds down: with 200 cylinders and a span of 74, cylinder 53 falls in column 19 and 199 in
    // column 73. A single cylinder would divide by zero, so it gets column 0.
    return cylinders > 1 ? int(c * (span - 1) / (cylinders - 1)) : 0;
  };
  const std::string mark = style.unicode ? "●" : "*";
  const std::string trail = style.unicode ? "·" : "-";
  std::string out = std::string(label_width, ' ') + "  0" +
                    right_aligned(std::to_string(cylinders - 1), span - 1) + "\n";
  int before = -1;
  for (long long cylinder : path) {
    const int at = column(cylinder);
    std::string row;
    // The first row has no earlier position and shows only its mark. Later rows draw a trail from
    // the previous column to the new one, whichever way the head moved.
    const int from = before < 0 ? at : std::min(before, at);
    const int to = before < 0 ? at : std::max(before, at);
    for (int c = 0; c <= to; ++c) row += c == at ? mark : c >= from ? trail : " ";
    out += right_aligned(std::to_string(cylinder), label_width) + "  " + row + "\n";
    before = at;
  }
  return out;
}

std::string seek_svg(const std::vector<long long>& path, long long cylinders,
                     const std::string& title) {
  const double left = 60, top = 50, width = 600, row = 24;
  // An empty path still gets the height of one row.
  const double height = row * double(std::max<size_t>(1, path.size()));
  SvgDocument svg(int(left + width + 40), int(top + height + 20), title);
  svg.text(left, 24, title, "start", "#000000", true);
  auto x_of = [&](long long c) {
    return left + (cylinders > 1 ? width * double(c) / double(cylinders - 1) : 0);
  };
  svg.line(left, top - 10, left + width, top - 10, "#000000");
  svg.text(left, top - 16, "0", "middle");
  svg.text(left + width, top - 16, std::to_string(cylinders - 1), "middle");
  for (size_t s = 0; s < path.size(); ++s) {
    const double y = top + row * double(s) + row / 2;
    // Rows are evenly spaced, so y - row is the middle of the row before.
    if (s > 0) svg.line(x_of(path[s - 1]), y - row, x_of(path[s]), y, svg_colour(4));
    svg.rect(x_of(path[s]) - 4, y - 4, 8, 8, svg_colour(0), "#000000");
    svg.text(left - 8, y + 5, std::to_string(path[s]), "end");
  }
  return svg.finished();
}

std::string stacked_svg(const std::vector<std::string>& pictures, const std::string& title) {
  double width = 0, height = 0;
  std::string body;
  for (const std::string& picture : pictures) {
    // Cuts off what stands before the root element, since an XML declaration may appear only at
    // the very start of a document.
    std::string inner = picture.substr(std::min(picture.size(), picture.find("<svg")));
    // The y attribute moves the nested picture below those already placed, so height must still be
    // the sum of the earlier ones here and grow only afterwards.
    inner.replace(0, 4, "<svg y=\"" + number(height) + "\"");
    body += inner;
    width = std::max(width, root_size(picture, "width"));
    height += root_size(picture, "height");
  }
  const std::string w = number(width), h = number(height);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\" role=\"img\">\n<title>" +
         xml_escaped(title) + "</title>\n" + body + "</svg>\n";
}

}  // namespace study
