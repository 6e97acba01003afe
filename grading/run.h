// run.h: runs one program in a working directory of its own, safely.
//
// No shell: the program is executed directly, in a session and process group
// of its own, with standard input from a file, a given environment and
// resource limits. A timeout and a cap on output end it; at its end the whole
// process group is killed, so nothing it started keeps running.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct Limits {
  double seconds = 5;                   // wall-clock time; CPU time gets a second more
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
};

struct Outcome {
  enum class End { exited, signalled, timed_out, too_much_output } end = End::exited;
  int status = 0;  // exit status, or the signal's number
  std::string output;
  std::string errors;
};

// Throws std::runtime_error when the program cannot be started at all.
Outcome run(const Run& request);

// Kills the process group of every run under way, and lets no new run
// start: for a program stopped by a signal, so nothing it ran outlives it.
void kill_every_run();

// "SIGSEGV" for 11; "signal N" for one without a name.
std::string signal_name(int signal);
