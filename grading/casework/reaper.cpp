// reaper.cpp: the ends of the children waited for, by process id.
#include "grading/casework/reaper.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <map>

#include "grading/casework/processes.h"

namespace {

// Reaps ended children under one lock and keeps the end of an expected one until collect is called
// for its id. A run takes the lock before its fork and holds it through expect_child; otherwise
// another thread could reap the child first and its end would be lost.
std::mutex reaper_lock;
std::map<pid_t, std::optional<ChildEnd>> expected;

double seconds_of(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

void reap_every_ended_child() {
  int status = 0;
  rusage usage{};
  pid_t pid;
  while ((pid = wait4(-1, &status, WNOHANG, &usage)) > 0) {
    if (auto found = expected.find(pid); found != expected.end())
      found->second = ChildEnd{status, seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime)};
  }
}

}  // namespace

std::unique_lock<std::mutex> hold_reaper() {
  return std::unique_lock(reaper_lock);
}

// Takes no lock itself: the caller must still hold the one from hold_reaper.
void expect_child(pid_t pid) {
  expected[pid] = std::nullopt;
}

void kill_orphans_of_runs() {
  std::lock_guard guard(reaper_lock);  // no run is between its fork and expect_child
  while (kill_orphans([](pid_t pid) { return expected.contains(pid); })) {
    const timespec millisecond{0, 1000000};
    nanosleep(&millisecond, nullptr);
    reap_every_ended_child();
  }
  // kill_orphans passes over zombies, so one that ended since the last reap is taken here.
  reap_every_ended_child();
}

std::optional<ChildEnd> collect(pid_t pid) {
  std::lock_guard guard(reaper_lock);
  reap_every_ended_child();
  auto found = expected.find(pid);
  // Empty for a child still running, and also for an id never expected or already collected.
  if (found == expected.end() || !found->second) return std::nullopt;
  const ChildEnd end = *found->second;
  expected.erase(found);
  return end;
}
