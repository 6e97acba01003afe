// class_html.cpp: the class report, one page with its charts drawn in SVG.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "grading/grade/class_outputs.h"
#include "study/render/xml_text.h"

namespace {

using study::xml_escaped;

// A link's path: the bytes an URL may hold as they are, the others as %XX.
std::string url_path(const std::string& path) {
  std::string url;
  // The bytes are unsigned so that those above 127 are valid arguments to isalnum and print as
  // exactly two hex digits. The percent sign is encoded too, so decoding gives back the same path:
  // "a b%" becomes "a%20b%25".
  for (unsigned char ch : path) {
    if (std::isalnum(ch) ||
        std::string_view("-._~/@").find(static_cast<char>(ch)) != std::string_view::npos) {
      url += static_cast<char>(ch);
    } else {
      // Room for the percent sign, two digits and the closing null.
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", ch);
      url += code;
    }
  }
  return url;
}

// "value" sets only the bar's length; "shown" is the text printed after it, so a chart can show
// more than the bare number.
struct Bar {
  std::string label;
  double value = 0;  // 0 to "most"
  std::string shown;
};

// Horizontal bars, a row each: the label, the bar, the value shown.
std::string bar_chart(const std::string& title, const std::vector<Bar>& bars, double most) {
  // Pixels: 180 for the labels, 360 for the longest bar and 80 for the value after it. Eleven bars
  // give a height of 22 * 11 + 8 = 250.
  const int row = 22, label = 180, width = 360;
  const int height = row * static_cast<int>(bars.size()) + 8;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" +
                    std::to_string(label + width + 80) + "\" height=\"" + std::to_string(height) +
                    "\"><title>" + xml_escaped(title) + "</title>\n";
  for (std::size_t i = 0; i < bars.size(); i++) {
    const int y = row * static_cast<int>(i) + 4;
    // A value of 5 with "most" 10 draws 180 pixels. When "most" is 0 the bars have no length,
    // which avoids dividing by zero.
    const double length = most > 0 ? bars[i].value / most * width : 0;
    // The label is anchored at its end, 6 pixels left of the bar, so long labels grow to the left;
    // the value starts 6 pixels after the bar's end.
    svg += "<text x=\"" + std::to_string(label - 6) + "\" y=\"" + std::to_string(y + 15) +
           "\" text-anchor=\"end\">" + xml_escaped(bars[i].label) + "</text><rect x=\"" +
           std::to_string(label) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           number_text(length) + "\" height=\"18\" fill=\"#4a72b0\"/><text x=\"" +
           number_text(label + length + 6) + "\" y=\"" + std::to_string(y + 15) + "\">" +
           xml_escaped(bars[i].shown) + "</text>\n";
  }
  return svg + "</svg>\n";
}

// Students by their share of the score: 0-9 %, 10-19 %, ..., 90-99 %, 100 %.
std::string histogram(const std::vector<StudentResult>& students) {
  // Ten bins of ten percent each and one for the full score alone.
  std::vector<Bar> bins(11);
  for (int i = 0; i < 10; i++)
    bins[i].label = std::to_string(10 * i) + "–" + std::to_string(10 * i + 9) + " %";
  bins[10].label = "100 %";
  for (const auto& student : students) {
    // A student whose maximum is 0 counts as a share of 0, in the lowest bin.
    const double share =
        student.max_score > 0 ? totals(student.results).score / student.max_score : 0;
    // The small addend keeps a share that rounding left just under a boundary, such as 0.7, in the
    // bin it belongs to. A share of 0.95 goes to bin 9 and 1.0 to bin 10, which is also the cap.
    bins[std::min(10, static_cast<int>(share * 10 + 1e-9))].value++;
  }
  double most = 0;
  for (auto& bin : bins) {
    bin.shown = number_text(bin.value);
    // The fullest bin sets the scale, so its bar takes the whole width.
    most = std::max(most, bin.value);
  }
  // Reversed only after the filling, which relies on index i meaning i * 10 percent; the full
  // score ends up on top.
  std::reverse(bins.begin(), bins.end());
  return bar_chart("students by score", bins, most);
}

// Each class's cases that did not pass, of all the students' cases of it.
std::string failure_rates(const std::vector<StudentResult>& students) {
  // The map sorts by name, so the order in which classes first appear is kept apart and used for
  // the bars.
  std::vector<std::string> order;
  std::map<std::string, std::pair<int, int>> tally;  // failed, run
  for (const auto& student : students)
    for (const auto& graded : student.results) {
      // try_emplace leaves an existing tally alone, and "fresh" is true only the first time a
      // class is met.
      auto [at, fresh] = tally.try_emplace(graded.class_name, 0, 0);
      if (fresh) order.push_back(graded.class_name);
      // Anything but a pass adds one, so timeouts and crashes count as failures here.
      at->second.first += graded.verdict != Verdict::pass;
      at->second.second++;
    }
  std::vector<Bar> bars;
  for (const auto& name : order) {
    const auto [failed, run] = tally[name];
    // "run" is at least 1, since a class enters the tally only along with a case. One failure in
    // four cases reads "25 % (1 of 4)".
    const double rate = 100.0 * failed / run;
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.0f %% (%d of %d)", rate, failed, run);
    bars.push_back({name, rate, shown});
  }
  return bar_chart("failure rate per case class", bars, 100);
}

// The likely mistakes, by how many students' cases show them.
std::string mistakes_table(const std::vector<StudentResult>& students) {
  // The set counts a student once per rule, however many cases show it: one student with the same
  // mistake in three cases gives 1 student and 3 cases.
  std::map<std::string, std::pair<std::set<std::string>, int>> seen;  // students, cases
  for (const auto& student : students)
    for (const auto& graded : student.results)
      for (const auto& rule : likely_mistakes(graded.report)) {
        seen[rule].first.insert(student.id);
        seen[rule].second++;
      }
  if (seen.empty()) return "<p>No case showed a usual mistake.</p>\n";
  // A map cannot be reordered by count, so its entries are copied to a vector first.
  std::vector<std::pair<std::string, std::pair<std::set<std::string>, int>>> rows(seen.begin(),
                                                                                  seen.end());
  // Most students first. The stable sort leaves rules with equal counts in the map's alphabetical
  // order.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.second.first.size() > b.second.first.size();
  });
  std::string table = "<table><tr><th>looks like</th><th>students</th><th>cases</th></tr>\n";
  for (const auto& [rule, where] : rows)
    table += "<tr><td>" + xml_escaped(rule) + "</td><td>" + std::to_string(where.first.size()) +
             "</td><td>" + std::to_string(where.second) + "</td></tr>\n";
  return table + "</table>\n";
}

std::string student_rows(const std::vector<StudentResult>& students,
                         const std::string& feedback_prefix) {
  std::string table =
      "<table><tr><th>student</th><th>score</th><th>of</th><th>passed</th><th>failed</th>"
      "<th>timeout</th><th>crash</th><th>too much output</th><th>note</th></tr>\n";
  for (const auto& student : students) {
    const Counts sum = counts(student.results);
    const std::string id = xml_escaped(student.id);
    // The path is percent-encoded for the URL first and then escaped for the attribute; the two
    // steps are not interchangeable. Without a prefix there is no page to link to, so the bare id
    // is shown.
    const std::string name =
        feedback_prefix.empty()
            ? id
            : "<a href=\"" + xml_escaped(url_path(feedback_prefix + student.id + ".html")) + "\">" +
                  id + "</a>";
    const bool both = !student.missing.empty() && !student.note.empty();
    table += "<tr><td>" + name + "</td><td>" + number_text(totals(student.results).score) +
             "</td><td>" + number_text(student.max_score) + "</td>";
    // These five counts must stay in the order of the header cells above.
    for (int count : {sum.passed, sum.failed, sum.timeout, sum.crash, sum.too_much_output})
      table += "<td>" + std::to_string(count) + "</td>";
    table +=
        "<td>" + xml_escaped(student.missing + (both ? "; " : "") + student.note) + "</td></tr>\n";
  }
  return table + "</table>\n";
}

const char* const report_style =
    "body{font-family:sans-serif;max-width:72rem;margin:2rem auto;padding:0 1rem}"
    "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:.2rem .5rem;"
    "text-align:left}svg text{font:13px sans-serif}";

}  // namespace

std::string class_report_html(const std::string& suite_name,
                              const std::vector<StudentResult>& students,
                              const std::string& feedback_prefix) {
  // Escaped once here, as it is used both as the page's title and as its heading.
  const std::string title = xml_escaped(suite_name + ": the class's results");
  // The chart and table functions return finished markup and escape their own text, so they are
  // joined as they are; the class summary is plain text and is escaped here.
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + title +
         "</title><style>" + report_style + "</style></head><body>\n<h1>" + title + "</h1>\n<p>" +
         xml_escaped(class_summary(students)) + "</p>\n<h2>Scores</h2>\n" + histogram(students) +
         "<h2>Failure rate per case class</h2>\n" + failure_rates(students) +
         "<h2>Most frequent likely mistakes</h2>\n" + mistakes_table(students) +
         "<h2>Students</h2>\n" + student_rows(students, feedback_prefix) + "</body></html>\n";
}
