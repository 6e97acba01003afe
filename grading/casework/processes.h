// processes.h: finding and ending the processes a run leaves, and the limit
// on how many a run may make.
//
// The scans read /proc with plain system calls and no allocation, so they are
// safe between fork and exec and in a process forked from one with threads.
#pragma once

#include <sys/types.h>

#include <functional>

// Kills this process's children, and those that come to it in turn (it is a
// subreaper), again and again until it has none left.
void kill_children_until_none();

// Kills every process of "session" (one that left it with setsid is not found).
void kill_session(pid_t session);

// Kills every child of this process (a subreaper) that "is_run" does not
// own: what a run left when the process between it and the grader was
// killed. True when it found one.
bool kill_orphans(const std::function<bool(pid_t)>& is_run);

// The tasks (threads count) the user "user" has now, and room for "jobs"
// cases at once: a fork bomb in one case leaves the others room.
long process_limit(uid_t user, int jobs);
