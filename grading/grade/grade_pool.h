// grade_pool.h: cases graded by a pool of workers, taken in turn.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "grading/grade/grade_case.h"

struct Task {
  const Settings* settings;
  const Suite* suite;
  const SuiteCase* each;
};

// Grades every task on "jobs" workers; "done" is called for each, one at a
// time, in the order they finish. A case that cannot be set up stops the
// pool; its message is returned (empty when all went well).
std::string grade_all(const std::vector<Task>& tasks, int jobs,
                      const std::function<void(std::size_t, Graded)>& done);
