// class_outputs.cpp: every file grading a class writes, a student's files
// named by their id.
#include "grading/grade/class_outputs.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "grading/casework/casefiles.h"
#include "study/render/xml_text.h"

namespace {

// A student with no cases (no program, no submission) in an autograder's
// results.json: the score 0 and why.
std::string gradescope_missing(const StudentResult& student) {
  // nlohmann::json reads a braced list of pairs that each begin with a string as an object; the
  // empty test list needs array() to be written as [].
  return json_text({{"score", 0}, {"output", student.missing}, {"tests", nlohmann::json::array()}});
}

// The missing program is reported as one test case with an error, so that the student doesn't look
// like an empty, passing suite. The counts are written out by hand and must agree with that single
// case.
std::string junit_missing(const std::string& suite_name, const StudentResult& student) {
  using study::xml_escaped;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<testsuites tests=\"1\" failures=\"0\" errors=\"1\">\n"
         "  <testsuite name=\"" +
         xml_escaped(suite_name) +
         "\" tests=\"1\" failures=\"0\" errors=\"1\" time=\"0\">\n"
         "    <testcase classname=\"" +
         xml_escaped(suite_name) + "\" name=\"program\" time=\"0\">\n      <error message=\"" +
         xml_escaped(student.missing) + "\"/>\n    </testcase>\n  </testsuite>\n</testsuites>\n";
}

// The plan 1..0 announces no tests, and SKIP carries the reason on the same line.
std::string tap_missing(const StudentResult& student) {
  return "TAP version 13\n1..0 # SKIP " + student.missing + "\n";
}

// The feedback directory as a link from the class report's own directory.
std::string link_prefix(const std::string& html, const std::string& feedback) {
  // An empty prefix makes the class report show plain ids instead of links.
  if (feedback.empty()) return "";
  // lexically_relative compares names without looking at the disk, so both paths are made absolute
  // and normalized first. A report out/class.html with feedback in fb gives "../fb/"; with
  // feedback in out/fb it gives "fb/".
  const fs::path from = fs::absolute(html).lexically_normal().parent_path();
  return fs::absolute(feedback).lexically_normal().lexically_relative(from).string() + "/";
}

// Calls text_of once per student and writes the result as ID plus the extension. An empty
// directory name means this output was not asked for.
void write_each(const std::string& directory, const std::string& extension,
                const std::vector<StudentResult>& students,
                const std::function<std::string(const StudentResult&)>& text_of) {
  if (directory.empty()) return;
  std::error_code error;
  // A directory that already exists is no error. The error code form is used so that the message
  // can name the directory.
  fs::create_directories(directory, error);
  if (error) throw std::runtime_error("cannot make " + directory + ": " + error.message());
  for (const auto& student : students)
    write_file(fs::path(directory) / (student.id + extension), text_of(student));
}

}  // namespace

// The outputs are written one after the other, so when one throws, the earlier ones are already on
// disk and the later ones are not written.
void write_class_outputs(const ClassOutputs& outputs, const std::string& suite_name,
                         const std::vector<StudentResult>& students) {
  if (!outputs.csv.empty()) write_file(outputs.csv, gradebook_csv(students));
  if (!outputs.json.empty()) write_file(outputs.json, class_json_report(suite_name, students));
  if (!outputs.html.empty())
    write_file(outputs.html, class_report_html(suite_name, students,
                                               link_prefix(outputs.html, outputs.feedback)));
  // Students without a program get a file too, built from the reason instead of from results. The
  // same choice is made for JUnit and TAP below.
  write_each(outputs.gradescope, ".json", students, [&](const StudentResult& student) {
    return student.missing.empty()
               ? gradescope_report(student.results, outputs.visibility, outputs.show_expected)
               : gradescope_missing(student);
  });
  write_each(outputs.junit, ".xml", students, [&](const StudentResult& student) {
    return student.missing.empty() ? junit_report(suite_name, student.results)
                                   : junit_missing(suite_name, student);
  });
  write_each(outputs.tap, ".tap", students, [](const StudentResult& student) {
    return student.missing.empty() ? tap_report(student.results) : tap_missing(student);
  });
  write_each(outputs.feedback, ".txt", students, [&](const StudentResult& student) {
    return feedback_text(suite_name, student, outputs.show_expected);
  });
  // Goes in the same directory as the text files. The ".html" must match the ending that the class
  // report puts in its links.
  write_each(outputs.feedback, ".html", students, [&](const StudentResult& student) {
    return feedback_html(suite_name, student, outputs.show_expected);
  });
}
