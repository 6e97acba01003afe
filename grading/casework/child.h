// child.h: what a run's child does between fork and exec.
//
// Only calls that are safe after a fork in a program with threads: system
// calls, no allocation. What goes wrong is told up the report pipe.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

// Sent up the report pipe: the program could not start (value: errno), or it
// ended (value: its wait status).
struct ChildReport {
  enum Kind { cannot_start = 1, ended = 2 } kind;
  int value;
  double cpu_seconds;
};

struct ChildPlan {
  char* const* argv;
  char* const* envp;
  const char* directory;
  int input, output, errors, report;
  pid_t grader;        // the child dies with it
  rlim_t cpu_seconds;  // SIGXCPU then, SIGKILL a second later
  rlim_t memory;       // address space; 0: no limit
  rlim_t file_size;
  rlim_t processes;   // 0: no limit
  bool drop_to_user;  // root starts the sandbox as "user", whom the limits bind
  uid_t user;
  gid_t group;
  bool shepherd;  // stay between grader and program, and end what it leaves
};

[[noreturn]] void start_child(const ChildPlan& plan);
