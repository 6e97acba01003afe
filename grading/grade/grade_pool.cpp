// grade_pool.cpp: the workers.
#include "grading/grade/grade_pool.h"

#include <atomic>
#include <mutex>
#include <thread>

std::string grade_all(const std::vector<Task>& tasks, int jobs,
                      const std::function<void(std::size_t, Graded)>& done) {
  std::atomic<std::size_t> next{0};
  std::mutex lock;
  std::string setup_error;
  auto work = [&] {
    for (std::size_t i = next++; i < tasks.size(); i = next++) {
      Graded graded;
      try {
        graded = grade_case(*tasks[i].settings, *tasks[i].suite, *tasks[i].each);
      } catch (const std::exception& failure) {
        std::lock_guard guard(lock);
        if (setup_error.empty()) setup_error = failure.what();
        // Moves the counter to the end, so that the other workers finish the case in hand and take
        // no more.
        next = tasks.size();
        return;
      }
      // The same lock guards done and setup_error: done needs no locking of its own, but a slow
      // one holds up the other workers.
      std::lock_guard guard(lock);
      done(i, std::move(graded));
    }
  };
  std::vector<std::thread> workers;
  for (int i = 0; i < jobs; i++) workers.emplace_back(work);
  for (auto& worker : workers) worker.join();
  return setup_error;
}
