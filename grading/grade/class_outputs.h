// class_outputs.h: what grading a class writes besides its lines: the class
// files (gradebook, JSON, the HTML report), a file per student in each
// per-run format, and the feedback handed back to each student.
#pragma once

#include <string>
#include <vector>

#include "grading/grade/reports.h"

struct ClassOutputs {
  std::string csv, json, html;         // files for the class
  std::string gradescope, junit, tap;  // directories: ID.json, ID.xml, ID.tap
  std::string feedback;                // a directory: ID.txt and ID.html
  bool show_expected = false;          // feedback and autograder show the expected lines too
  std::string visibility;              // of each autograder test
};

// Writes every output asked for; throws std::runtime_error naming a file
// that cannot be written.
void write_class_outputs(const ClassOutputs& outputs, const std::string& suite_name,
                         const std::vector<StudentResult>& students);

// A student's feedback: the score, then each case that did not pass with
// what differs and the likely mistake; as plain text and as one HTML page.
std::string feedback_text(const std::string& suite_name, const StudentResult& student,
                          bool show_expected);
std::string feedback_html(const std::string& suite_name, const StudentResult& student,
                          bool show_expected);

// The class report, one HTML file that needs no script nor network: the
// score histogram, each case class's failure rate, the most frequent likely
// mistakes, and a row per student, linking to its feedback page,
// feedback_prefix + ID + ".html", when the prefix is not empty.
std::string class_report_html(const std::string& suite_name,
                              const std::vector<StudentResult>& students,
                              const std::string& feedback_prefix);

// The rules a case's report names on its "looks like: " lines.
std::vector<std::string> likely_mistakes(const std::string& report);
