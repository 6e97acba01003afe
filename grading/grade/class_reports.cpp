// class_reports.cpp: a class's lines, its gradebook and its JSON.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "grading/grade/reports.h"
#include "study/render/csv_field.h"

namespace {

// The classes of all the students' cases, in the order they first appear.
std::vector<std::string> classes_of(const std::vector<StudentResult>& students) {
  // A vector with a linear search rather than a set, because the order found here becomes the
  // order of the gradebook's columns.
  std::vector<std::string> classes;
  for (const auto& student : students)
    for (const auto& graded : student.results)
      if (std::find(classes.begin(), classes.end(), graded.class_name) == classes.end())
        classes.push_back(graded.class_name);
  return classes;
}

// Only passed cases add their weight. A student with no cases of the class gets 0, the same as one
// who failed them all.
double class_score(const StudentResult& student, const std::string& name) {
  double score = 0;
  for (const auto& graded : student.results)
    if (graded.class_name == name && graded.verdict == Verdict::pass) score += graded.weight;
  return score;
}

}  // namespace

Counts counts(const std::vector<Graded>& results) {
  Counts sum;
  for (const auto& graded : results) {
    // Each result adds to one counter. There is no default branch, so a new verdict needs its own
    // case here or it is left out of the lines, the gradebook and the report.
    switch (graded.verdict) {
      case Verdict::pass:
        sum.passed++;
        break;
      case Verdict::fail:
        sum.failed++;
        break;
      case Verdict::timeout:
        sum.timeout++;
        break;
      case Verdict::crash:
        sum.crash++;
        break;
      case Verdict::too_much_output:
        sum.too_much_output++;
        break;
    }
  }
  return sum;
}

std::string student_line(const StudentResult& student) {
  const std::string head = student.id + " score " + number_text(totals(student.results).score) +
                           " of " + number_text(student.max_score) + ": ";
  const std::string note = student.note.empty() ? "" : " (" + student.note + ")";
  // Without a program there are no results to count, so the reason takes the place of the counts;
  // the note about the roster follows in both forms.
  if (!student.missing.empty()) return head + student.missing + note + "\n";
  const Counts sum = counts(student.results);
  // The fixed words take about 50 characters and five ints at most 55, so the text fits.
  char text[160];
  std::snprintf(text, sizeof text, "%d passed, %d failed, %d timeout, %d crash, %d too much output",
                sum.passed, sum.failed, sum.timeout, sum.crash, sum.too_much_output);
  return head + text + note + "\n";
}

std::string class_summary(const std::vector<StudentResult>& students) {
  double scores = 0, most = 0;
  int perfect = 0, missing = 0, noted = 0;
  for (const auto& student : students) {
    const Totals sum = totals(student.results);
    scores += sum.score;
    // Students may have suites of their own with different maxima; the summary shows the largest
    // of them.
    most = std::max(most, student.max_score);
    missing += !student.missing.empty();
    noted += !student.note.empty();
    // The test of "missing" is needed: a student without a program has no results, and 0 passed of
    // 0 would otherwise count as perfect.
    perfect += student.missing.empty() && sum.passed == static_cast<int>(student.results.size());
  }
  // Students without a program stay in the divisor with a score of 0, so they lower the mean. An
  // empty class gives 0 rather than a division by zero.
  const double mean = students.empty() ? 0 : scores / static_cast<double>(students.size());
  return std::to_string(students.size()) + " students, mean score " + number_text(mean) + " of " +
         number_text(most) + "; " + std::to_string(perfect) + " passed every case, " +
         std::to_string(missing) + " without a program" +
         (noted > 0 ? ", " + std::to_string(noted) + " not on the roster" : "") + "\n";
}

// The columns are five counts between the scores and one score per case class, then the note. The
// header and the rows are built separately and must keep the same order.
std::string gradebook_csv(const std::vector<StudentResult>& students) {
  const auto classes = classes_of(students);
  std::string csv = "student,score,max_score,passed,failed,timeout,crash,too_much_output";
  for (const auto& name : classes) {
    csv += ',';
    csv += study::csv_field(name);
  }
  csv += ",note\n";
  for (const auto& student : students) {
    const Counts sum = counts(student.results);
    // Only free text goes through csv_field; the numbers are added as they are.
    std::vector<std::string> row = {study::csv_field(student.id),
                                    number_text(totals(student.results).score),
                                    number_text(student.max_score)};
    for (int count : {sum.passed, sum.failed, sum.timeout, sum.crash, sum.too_much_output})
      row.push_back(std::to_string(count));
    // Walks the class list shared by all students, so every row has the same number of fields even
    // where suites differ.
    for (const auto& name : classes) row.push_back(number_text(class_score(student, name)));
    // The reason and the note share one column, with a separator only when both are there.
    const bool both = !student.missing.empty() && !student.note.empty();
    row.push_back(study::csv_field(student.missing + (both ? "; " : "") + student.note));
    for (std::size_t i = 0; i < row.size(); i++) {
      if (i > 0) csv += ',';
      csv += row[i];
    }
    csv += '\n';
  }
  return csv;
}

std::string class_json_report(const std::string& suite_name,
                              const std::vector<StudentResult>& students) {
  nlohmann::json all = nlohmann::json::array();
  for (const auto& student : students) {
    // Parses the single-run report back into an object, so a student's entry keeps the same fields
    // as a report of one run. For a student without a program it is made from an empty result
    // list.
    auto entry = nlohmann::json::parse(json_report(suite_name, student.results));
    // The suite's name is given once for the whole class at the top level.
    entry.erase("suite");
    entry["student"] = student.id;
    entry["max_score"] = student.max_score;
    // "reason" and "note" appear only when there is something to say, so a reader of the JSON must
    // treat both keys as optional.
    if (!student.missing.empty()) entry["reason"] = student.missing;
    if (!student.note.empty()) entry["note"] = student.note;
    all.push_back(entry);
  }
  return json_text({{"suite", suite_name}, {"students", all}});
}
