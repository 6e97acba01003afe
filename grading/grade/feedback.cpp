// feedback.cpp: what a student is handed back, as text and as a page.
#include <string>

#include "grading/grade/class_outputs.h"
#include "grading/grade/terminal_text.h"
#include "study/render/xml_text.h"

namespace {

// "score 12 of 14: 12 passed, ..." without the student's id in front.
std::string score_line(const StudentResult& student) {
  const std::string line = student_line(student);
  // Drops the id and the one character after it, so student_line() must start with exactly that
  // id; substr throws std::out_of_range if the line is shorter than the id.
  return line.substr(student.id.size() + 1);
}

const char* const page_style =
    "body{font-family:sans-serif;max-width:60rem;margin:2rem auto;padding:0 1rem}"
    "pre{background:#f4f4f4;padding:.5rem;overflow-x:auto}"
    ".pass{color:#176017}.fail{color:#a01010}";

}  // namespace

std::vector<std::string> likely_mistakes(const std::string& report) {
  const std::string mark = "looks like: ";
  std::vector<std::string> rules;
  for (std::size_t at = report.find(mark); at != std::string::npos;
       at = report.find(mark, at + 1)) {
    // Only a mark at the start of a line counts. Diff lines open with a space, '-' or '+', and
    // standard error lines are indented, so the same words quoted there are passed over.
    if (at != 0 && report[at - 1] != '\n') continue;
    const std::size_t end = report.find('\n', at);
    // With the mark at 0 and the line feed at 20, this takes 20 - 0 - 12 = 8 bytes. Without a line
    // feed, end is npos and the huge count is clamped to the rest of the report.
    rules.push_back(report.substr(at + mark.size(), end - at - mark.size()));
  }
  return rules;
}

std::string feedback_text(const std::string& suite_name, const StudentResult& student,
                          bool show_expected) {
  std::string text = suite_name + ": feedback for " + student.id + "\n" + score_line(student);
  for (const auto& graded : student.results) {
    if (graded.verdict == Verdict::pass) continue;
    text += "\n" + graded.name + " " + verdict_text(graded) + "\n" +
            indented(report_for_students(graded.report, show_expected), "    ");
  }
  // Filtered once as a whole, so names, verdicts and reports all pass through it.
  return terminal_text(text);
}

std::string feedback_html(const std::string& suite_name, const StudentResult& student,
                          bool show_expected) {
  using study::xml_escaped;
  // Escaped here once for both uses below; escaping it again would show entities as text.
  const std::string title = xml_escaped(suite_name + ": feedback for " + student.id);
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
                     title + "</title><style>" + page_style + "</style></head><body>\n<h1>" +
                     title + "</h1>\n<p>" + xml_escaped(score_line(student)) + "</p>\n";
  for (const auto& graded : student.results) {
    const bool passed = graded.verdict == Verdict::pass;
    page += "<h2>" + xml_escaped(graded.name) + " <span class=\"" + (passed ? "pass" : "fail") +
            "\">" + xml_escaped(verdict_text(graded)) + "</span></h2>\n";
    // Unlike the text form, passed cases are listed too, but without a report.
    if (!passed)
      page += "<pre>" + xml_escaped(report_for_students(graded.report, show_expected)) + "</pre>\n";
  }
  return page + "</body></html>\n";
}
