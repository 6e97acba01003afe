// run.h: runs one program in a working directory of its own, safely.
//
// No shell: the program is executed directly, in a session of its own, with
// standard input from a copy of a file, a given environment, resource limits
// and no descriptor but the three standard ones. A wall-clock timeout, a
// processor-time limit and a cap on output end it. Nothing it starts outlives
// it: under the sandbox its process namespace ends with it; without, a
// shepherd process between the grader and the program kills every
// descendant that is left, again and again until none is.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

struct Limits {
  double seconds = 5;                   // wall-clock time; processor time gets a second more
  std::size_t output = 1 << 20;         // bytes of standard output and error together
  std::size_t memory = 1024ull << 20;   // address space; 0: no limit
  std::size_t file_size = 64ull << 20;  // of any file written
  long processes = 0;                   // for the user; 0: no limit
};

struct Run {
  std::vector<std::string> argv;         // argv[0] is the executable's path
  std::vector<std::string> environment;  // NAME=value
  std::string directory;                 // the working directory
  std::string input;                     // the file read as standard input
  Limits limits;
  bool sandboxed = false;     // argv starts bwrap, which exits with 128 + N for signal N
  bool drop_to_user = false;  // as root: start it as "user" (the sandbox's)
  uid_t user = 0;
  gid_t group = 0;
};

struct Outcome {
  enum class End { exited, signalled, timed_out, processor_time, too_much_output };
  End end = End::exited;
  int status = 0;  // exit status, or the signal's number
  std::string output;
  std::string errors;
};

// The processor seconds a run may use: a second more than its wall-clock time.
long processor_limit(double seconds);

// Throws std::runtime_error when the program cannot be started at all.
Outcome run(const Run& request);

// Kills every run under way, and lets no new run start: for a program
// stopped by a signal, so nothing it ran outlives it.
void kill_every_run();

// "SIGSEGV" for 11; "signal N" for one without a name.
std::string signal_name(int signal);
