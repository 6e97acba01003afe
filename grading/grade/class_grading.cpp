// class_grading.cpp: the students, their programs, and their lines.
#include "grading/grade/class_grading.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "grading/grade/grade_pool.h"
#include "grading/grade/terminal_text.h"

namespace {

// Compares whole path components, so /s/anna is not inside /s/ann, while a directory counts as
// inside itself. An empty directory, which is what fs::canonical gives on an error, holds nothing.
bool inside(const fs::path& path, const fs::path& directory) {
  auto [end, _] = std::mismatch(directory.begin(), directory.end(), path.begin(), path.end());
  return !directory.empty() && end == directory.end();
}

// PROGRAM in the student's directory, or why it cannot be run: the file
// graded is the student's own, so one whose real file lies elsewhere (a
// link to a classmate's program or to a reference) is not.
std::string program_of(const fs::path& directory, const std::string& id, const std::string& name,
                       std::string& missing) {
  const fs::path program = fs::absolute(directory / name);
  std::error_code error;
  // fs::status follows links, so a link whose target is gone is reported as no program. The real
  // path is resolved only after the simpler tests pass.
  const auto status = fs::status(program, error);
  if (!fs::exists(status))
    missing = "no program " + id + "/" + name;
  else if (!fs::is_regular_file(status) || access(program.c_str(), X_OK) != 0)
    missing = id + "/" + name + " is not an executable file";
  else if (const auto real = fs::canonical(program, error);
           error || !inside(real, fs::canonical(directory, error)))
    missing = name + " is a link to " +
              (inside(real, fs::canonical(directory.parent_path(), error))
                   ? "another student's file"
                   : "a file outside " + id + "/");
  // The path is returned even when a reason was set; callers have to look at "missing" to know
  // whether it may be run.
  return program.string();
}

double max_score(const Suite& suite) {
  double most = 0;
  for (const auto& each : suite.cases) most += each.weight;
  return most;
}

}  // namespace

// Roster students keep the roster's order; the rest come from a sorted set, because
// directory_iterator promises no order.
std::vector<Student> students_of(const fs::path& submissions, const Settings& common,
                                 const ClassSuites& suites,
                                 const std::vector<std::string>& roster) {
  std::set<std::string> submitted;
  for (const auto& entry : fs::directory_iterator(submissions))
    if (entry.is_directory()) submitted.insert(entry.path().filename().string());
  std::vector<std::string> ids = roster;
  const std::set<std::string> on_roster(roster.begin(), roster.end());
  for (const auto& id : submitted)
    if (!on_roster.contains(id)) ids.push_back(id);
  std::vector<Student> students;
  for (const auto& id : ids) {
    Student student;
    student.result.id = id;
    student.result.position = students.size();
    // Each student gets a copy of the common settings in which only command[0] is replaced, so
    // further arguments stay the same for all.
    student.settings = common;
    student.suite = suites.of(id);
    if (!roster.empty() && !on_roster.contains(id)) student.result.note = "not on the roster";
    if (!submitted.contains(id))
      student.result.missing = "no submission";
    else
      student.settings.command[0] =
          program_of(submissions / id, id, common.command[0], student.result.missing);
    // A reason found earlier is kept: a missing program is reported before a missing suite.
    if (student.suite == nullptr) {
      if (student.result.missing.empty()) student.result.missing = "no suite of its own";
    } else {
      student.result.max_score = max_score(*student.suite);
    }
    students.push_back(std::move(student));
  }
  return students;
}

// The tasks hold pointers into "students" and its suites, so the vector must not grow or move
// until grade_all returns.
std::string grade_class(std::vector<Student>& students, int jobs) {
  std::vector<Task> tasks;
  std::vector<std::size_t> owner, left(students.size(), 0);
  for (std::size_t s = 0; s < students.size(); s++) {
    auto& student = students[s];
    if (!student.result.missing.empty()) continue;
    // Every result slot exists before grading starts, so cases may finish in any order and still
    // land in suite order.
    student.result.results.resize(student.suite->cases.size());
    for (const auto& each : student.suite->cases) {
      tasks.push_back({&student.settings, student.suite, &each});
      owner.push_back(s);
      left[s]++;
    }
  }
  std::size_t printed = 0;
  auto print_ready = [&] {
    // Stops at the first student with cases left. With 0, 2, 0 left, only the first line is
    // printed; the third waits until the second student is done.
    for (; printed < students.size() && left[printed] == 0; printed++) {
      const std::string line = terminal_line(student_line(students[printed].result));
      std::fwrite(line.data(), 1, line.size(), stdout);
    }
    std::fflush(stdout);
  };
  // Prints the leading students without cases now, since no callback would do it if there were no
  // tasks at all.
  print_ready();
  std::vector<std::size_t> first_task(students.size(), 0);
  // Going down, the last write for a student is their lowest task. Owners 0, 0, 2 give first tasks
  // 0 and 2, so task 1 fills slot 1 of student 0.
  for (std::size_t t = tasks.size(); t-- > 0;) first_task[owner[t]] = t;
  // "left", "printed" and the results are changed here without a lock, so this relies on grade_all
  // not running two callbacks at once.
  return grade_all(tasks, jobs, [&](std::size_t t, Graded graded) {
    auto& student = students[owner[t]];
    student.result.results[t - first_task[owner[t]]] = std::move(graded);
    left[owner[t]]--;
    print_ready();
  });
}
