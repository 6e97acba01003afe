// class_grading.h: a whole class at once. SUBMISSIONS holds a directory per
// student; PROGRAM is taken in each, and every student is graded against
// their own suite where the class's directory holds one, else the class's.
#pragma once

#include <string>
#include <vector>

#include "grading/grade/grade_case.h"
#include "grading/grade/reports.h"

struct Student {
  StudentResult result;  // its name, why it has no program, its cases
  Settings settings;     // its PROGRAM
  const Suite* suite = nullptr;
};

// The students of "submissions" in name order, each with its suite. With a
// roster ("roster" not empty) its students come first, in its order, those
// without a directory scoring 0 with "no submission"; the directories it
// does not name follow, graded and marked "not on the roster".
std::vector<Student> students_of(const fs::path& submissions, const Settings& common,
                                 const ClassSuites& suites,
                                 const std::vector<std::string>& roster = {});

// Grades every student's cases on "jobs" workers, in parallel across
// students; prints a line per student in order as each is done. Returns the
// message of a case that could not be set up (empty when none).
std::string grade_class(std::vector<Student>& students, int jobs);
