// reaper.h: the grader's children, reaped by whichever thread comes first.
//
// The grader is a subreaper: what a case leaves behind may become its child.
// Any thread may reap any child, so each run's own end is kept here for the
// thread that waits for it, and every other child is reaped and forgotten.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <optional>

struct ChildEnd {
  int status = 0;          // as waitpid gives it
  double cpu_seconds = 0;  // user and system time, with what it reaped itself
};

// Held while forking a child that will be waited for, until expect_child.
std::unique_lock<std::mutex> hold_reaper();
void expect_child(pid_t pid);

// Reaps every child that has ended; the end of "pid" once it has.
std::optional<ChildEnd> collect(pid_t pid);

// Kills and reaps every child that is no run's, and those that come in
// their place, until none is left: a run whose shepherd was killed leaves
// its processes to the grader, and none may outlive its case.
void kill_orphans_of_runs();
