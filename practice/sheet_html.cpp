// sheet_html.cpp: the cells of a problem laid out as a table, a row per
// job, reference or step and a column per figure asked.
#include "practice/sheet_html.h"

#include <algorithm>

#include "study/render/svg_charts.h"

namespace practice {
namespace {

std::string escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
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
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

std::string cells_table(const Problem& problem, bool filled) {
  std::vector<std::string> rows, columns;
  for (const Cell& cell : problem.cells) {
    add_once(rows, cell.row);
    add_once(columns, cell.column);
  }
  std::string html = "<table>\n<tr><th scope=\"col\"></th>";
  for (const auto& column : columns) html += "<th scope=\"col\">" + escaped(column) + "</th>";
  html += "</tr>\n";
  for (const auto& row : rows) {
    html += "<tr><th scope=\"row\">" + escaped(row) + "</th>";
    for (const auto& column : columns) {
      const auto cell =
          std::find_if(problem.cells.begin(), problem.cells.end(),
                       [&](const Cell& c) { return c.row == row && c.column == column; });
      if (cell == problem.cells.end())
        html += "<td class=\"none\"></td>";
      else
        html += filled ? "<td>" + escaped(cell->value) + "</td>" : "<td class=\"blank\"></td>";
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

std::string page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         escaped(title) +
         "</title>\n<style>\n"
         "body { font-family: sans-serif; margin: 2em; color: #000; }\n"
         "section { page-break-inside: avoid; margin-bottom: 2em; }\n"
         "table { border-collapse: collapse; margin: 0.5em 0; }\n"
         "th, td { border: 1px solid #000; padding: 0.3em 0.6em; text-align: left; }\n"
         "td.blank { min-width: 6em; height: 1.6em; }\n"
         "td.none { background: #ddd; }\n"
         "pre { font-size: 1em; }\n"
         "@media print { body { margin: 0; } }\n"
         "</style>\n</head>\n<body>\n<h1>" +
         escaped(title) + "</h1>\n" + body + "</body>\n</html>\n";
}

std::string given_html(const Problem& problem, int index) {
  std::string html = "<section>\n<h2>Problem " + std::to_string(index) + " (" +
                     escaped(problem.topic) + ")</h2>\n<pre>";
  for (const auto& line : problem.given) html += escaped(line) + "\n";
  return html + "</pre>\n";
}

}  // namespace

std::string worksheet_html(const std::vector<Problem>& problems, const std::string& heading) {
  std::string body;
  for (size_t i = 0; i < problems.size(); i++)
    body += given_html(problems[i], int(i + 1)) + cells_table(problems[i], false) + "</section>\n";
  return page("Worksheet: " + heading, body);
}

std::string key_html(const std::vector<Problem>& problems, const std::string& heading) {
  std::string body;
  for (size_t i = 0; i < problems.size(); i++) {
    const Problem& problem = problems[i];
    body += given_html(problem, int(i + 1)) + cells_table(problem, true);
    if (problem.timeline) body += study::gantt_svg(*problem.timeline, "Schedule") + "\n";
    if (problem.paging) body += study::frame_table_svg(*problem.paging, "Frames") + "\n";
    body += "<ol>\n";
    for (const auto& step : problem.explanation) body += "<li>" + escaped(step) + "</li>\n";
    body += "</ol>\n</section>\n";
  }
  return page("Answer key: " + heading, body);
}

}  // namespace practice
