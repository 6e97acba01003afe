// sheet_html.cpp: the cells of a problem laid out as a table, a row per
// job, reference or step and a column per figure asked; a scheduling
// problem's sheet also has a blank time line to draw the chart on.
#include "practice/sheet_html.h"

#include <algorithm>
#include <cstdio>

#include "study/random.h"
#include "study/render/svg_charts.h"

namespace practice {
namespace {

std::string escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    // Each character is replaced once as it is copied, so the ampersand that starts a replacement
    // is not escaped again. The double quote is covered too, which lets the result stand inside a
    // quoted attribute.
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

template <typename T>
void add_once(std::vector<T>& list, const T& item) {
  // The linear search keeps items in the order first seen, which becomes the order of the table's
  // rows and columns; a sorted set would lose it.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// The pointer leads into the vector passed in, so it holds only while that vector lives unchanged.
// Null means no cell has this row and column, and if several do, the first is taken.
const Cell* cell_at(const std::vector<Cell>& cells, const std::string& row,
                    const std::string& column) {
  const auto found = std::find_if(cells.begin(), cells.end(), [&](const Cell& c) {
    return c.row == row && c.column == column;
  });
  return found == cells.end() ? nullptr : &*found;
}

std::string td(const char* blank_class, const Cell& cell, bool filled) {
  if (filled) return "<td>" + escaped(cell.value) + "</td>";
  return std::string("<td class=\"") + blank_class + "\"></td>";
}

// The asked cells are "blank" on the sheet; the workings beside them,
// "work": room to write, not marked.
std::string cells_table(const Problem& problem, bool filled) {
  std::vector<std::string> rows, columns;
  // Asked cells are gathered before workings, so a row or column found only in the workings comes
  // after all those of the asked cells.
  for (const auto* list : {&problem.cells, &problem.workings})
    for (const Cell& cell : *list) {
      add_once(rows, cell.row);
      add_once(columns, cell.column);
    }
  std::string html = "<table>\n<tr><th scope=\"col\"></th>";
  for (const auto& column : columns) html += "<th scope=\"col\">" + escaped(column) + "</th>";
  html += "</tr>\n";
  for (const auto& row : rows) {
    html += "<tr><th scope=\"row\">" + escaped(row) + "</th>";
    for (const auto& column : columns) {
      // Every row is crossed with every column. Where a pair is both asked and a working, the
      // asked cell wins; a pair that is neither becomes a grey box, so it is not taken for a place
      // to write.
      if (const Cell* asked = cell_at(problem.cells, row, column))
        html += td("blank", *asked, filled);
      else if (const Cell* working = cell_at(problem.workings, row, column))
        html += td("work", *working, filled);
      else
        html += "<td class=\"none\"></td>";
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

// A time line from 0 to the schedule's end, a tick a unit, with an empty
// band above it to draw the chart in; it scales to the page's width.
std::string time_grid_svg(const study::Timeline& timeline) {
  long long end = 0;
  // The largest end is taken over all segments, so their order does not matter; an empty timeline
  // gives 0.
  for (const auto& segment : timeline) end = std::max(end, segment.end);
  // Up to 30 units each tick is long and has a number; beyond that only every fifth is, so an end
  // of 32 shows 0, 5, 10 and so on to 30.
  const long long every = end <= 30 ? 1 : 5;
  // The margin on both sides leaves room for the numbers centred under the first and last ticks.
  // An end of 12 gives a width of 12 * 20 + 2 * 10 = 260.
  const int unit = 20, left = 10, width = int(end) * unit + 2 * left;
  std::string svg = "<svg class=\"grid\" role=\"img\" viewBox=\"0 0 " + std::to_string(width) +
                    " 64\" aria-label=\"a blank time line from 0 to " + std::to_string(end) +
                    " to draw the schedule on\">\n";
  svg += "<rect x=\"" + std::to_string(left) + "\" y=\"6\" width=\"" + std::to_string(end * unit) +
         "\" height=\"30\" fill=\"none\" stroke=\"#000\"/>\n";
  // The end is included, so 12 units get 13 ticks, one at each edge of the band.
  for (long long t = 0; t <= end; t++) {
    const std::string x = std::to_string(left + t * unit);
    svg += "<line x1=\"" + x + "\" y1=\"36\" x2=\"" + x + "\" y2=\"" +
           (t % every == 0 ? "44" : "40") + "\" stroke=\"#000\"/>\n";
    if (t % every == 0)
      svg += "<text x=\"" + x + "\" y=\"58\" font-size=\"12\" text-anchor=\"middle\">" +
             std::to_string(t) + "</text>\n";
  }
  // The dashed guides run from 1 to end - 1, because the rectangle already draws both edges.
  for (long long t = 1; t < end; t++) {
    const std::string x = std::to_string(left + t * unit);
    svg += "<line x1=\"" + x + "\" y1=\"6\" x2=\"" + x +
           "\" y2=\"36\" stroke=\"#bbb\" stroke-dasharray=\"2 3\"/>\n";
  }
  return svg + "</svg>\n";
}

std::string heading_text(const SheetHeading& heading) {
  std::string text = heading.topic;
  if (!heading.student.empty()) text += ", student " + heading.student;
  return text;
}

// The title is escaped here, but top and body go in as they are, so callers must escape any plain
// text they put in them.
std::string page(const std::string& title, const std::string& top, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         escaped(title) +
         "</title>\n<style>\n"
         "@page { margin: 15mm; }\n"
         "body { font-family: sans-serif; margin: 2em; color: #000; max-width: 48em; }\n"
         "section { break-inside: avoid; page-break-inside: avoid; margin-bottom: 2em; }\n"
         "table { border-collapse: collapse; margin: 0.5em 0; max-width: 100%; }\n"
         "th, td { border: 1px solid #000; padding: 0.3em 0.6em; text-align: left; }\n"
         "td.blank, td.work { min-width: 6em; height: 1.6em; }\n"
         "td.none { background: #ddd; }\n"
         "pre { font-size: 1em; white-space: pre-wrap; overflow-wrap: anywhere; }\n"
         "p.who { display: flex; flex-wrap: wrap; gap: 1em 2.5em; }\n"
         "p.who span { white-space: nowrap; }\n"
         "svg { max-width: 100%; height: auto; }\n"
         "svg.grid { width: 100%; }\n"
         "@media print { body { margin: 0; max-width: none; } }\n"
         "</style>\n</head>\n<body>\n<h1>" +
         escaped(title) + "</h1>\n" + top + body + "</body>\n</html>\n";
}

// The section is left open for the tables and charts that follow; worksheet_html and key_html each
// close it.
std::string given_html(const Problem& problem, int index) {
  std::string html = "<section>\n<h2>Problem " + std::to_string(index) + " (" +
                     escaped(problem.topic) + ")</h2>\n<pre>";
  for (const auto& line : problem.given) html += escaped(line) + "\n";
  return html + "</pre>\n";
}

std::string sheet_line(const SheetHeading& heading) {
  return "<p class=\"sheet\">Sheet " + escaped(heading.id) + "</p>\n";
}

}  // namespace

std::string sheet_id(const std::vector<Problem>& problems, const std::string& student) {
  // Each call continues from the hash before it, so the id depends on the student, the topics, the
  // given lines and their order. The newline after each text marks where it ends: "ab" then "c"
  // does not run together like "a" then "bc".
  std::uint64_t hash = hash_text("sheet\n" + student + '\n');
  for (const Problem& problem : problems) {
    hash = hash_text(problem.topic + '\n', hash);
    for (const auto& line : problem.given) hash = hash_text(line + '\n', hash);
  }
  char id[16];
  // The id shows the upper 32 bits as two groups of four hex digits, padded with zeros: a hash
  // starting 0012abcd prints as "0012-abcd". That is 9 characters and the closing null, within the
  // 16 of the buffer.
  std::snprintf(id, sizeof id, "%04x-%04x", unsigned(hash >> 48), unsigned((hash >> 32) & 0xffff));
  return id;
}

std::string worksheet_html(const std::vector<Problem>& problems, const SheetHeading& heading) {
  const std::string who =
      "<p class=\"who\"><span>Name: ____________________</span><span>Student id: " +
      (heading.student.empty() ? std::string("__________") : escaped(heading.student)) +
      "</span><span>Date: ______________</span></p>\n";
  std::string body;
  for (size_t i = 0; i < problems.size(); i++) {
    body += given_html(problems[i], int(i + 1));
    // Only a problem that carries a timeline gets the grid. The grid shows where the schedule
    // ends, but not the schedule itself.
    if (problems[i].timeline) body += time_grid_svg(*problems[i].timeline);
    body += cells_table(problems[i], false) + "</section>\n";
  }
  return page("Worksheet: " + heading_text(heading), sheet_line(heading) + who, body);
}

std::string key_html(const std::vector<Problem>& problems, const SheetHeading& heading) {
  std::string body;
  for (size_t i = 0; i < problems.size(); i++) {
    const Problem& problem = problems[i];
    // With filled set to true the workings are printed along with the asked values, in the same
    // table layout as the worksheet, so the two can be laid side by side.
    body += given_html(problem, int(i + 1)) + cells_table(problem, true);
    // The charts are SVG markup and go in unescaped, unlike the explanation steps below, which are
    // plain text.
    if (problem.timeline) body += study::gantt_svg(*problem.timeline, "Schedule") + "\n";
    if (problem.paging) body += study::frame_table_svg(*problem.paging, "Frames") + "\n";
    body += "<ol>\n";
    for (const auto& step : problem.explanation) body += "<li>" + escaped(step) + "</li>\n";
    body += "</ol>\n</section>\n";
  }
  return page("Answer key: " + heading_text(heading), sheet_line(heading), body);
}

}  // namespace practice
