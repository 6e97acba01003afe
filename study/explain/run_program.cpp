// run_program.cpp: the program started, waited for, and its record read back.
#include "study/explain/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace study {

namespace {

std::runtime_error failure(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// A fresh, empty file for the record, in TMPDIR or /tmp.
std::string record_file() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/osdemo-explain-XXXXXX";
  int fd = mkstemp(path.data());
  if (fd < 0) throw failure("cannot make a record file in " + path.substr(0, path.rfind('/')));
  close(fd);
  return path;
}

// Copies the program's output to standard output; true when it ended
// mid-line. Once nobody reads it, the rest is read and dropped, so the
// program still runs to its end.
bool pass_through(int from) {
  char buffer[65536];
  char last = '\n';
  bool reader_gone = false;
  for (;;) {
    ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    last = buffer[got - 1];
    for (ssize_t done = 0; done < got && !reader_gone;) {
      ssize_t put = write(STDOUT_FILENO, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      reader_gone = put < 0;
      done += put;
    }
  }
  return last != '\n';
}

int wait_for(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) throw failure("cannot wait for the program");
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// Starts the program with OSDEMO_SCANS naming the record and, when "output"
// is not -1, its standard output on that descriptor. The interrupt and quit
// signals are its own again: the terminal's Ctrl-C and Ctrl-\ reach it.
// Returns the error number of a start that failed.
int spawn(const std::string& path, const std::vector<std::string>& args,
          const std::string& record_path, int output, pid_t& child) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  setenv("OSDEMO_SCANS", record_path.c_str(), 1);
  int error = posix_spawn(&child, path.c_str(), &actions, &attributes, argv.data(), environ);
  unsetenv("OSDEMO_SCANS");
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return error;
}

std::string read_and_remove(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  unlink(path.c_str());
  return text.str();
}

}  // namespace

ProgramRun run_program(const std::string& path, const std::vector<std::string>& args) {
  std::string record_path = record_file();
  bool piped = !isatty(STDOUT_FILENO);
  int pipe_fds[2] = {-1, -1};
  if (piped && pipe2(pipe_fds, O_CLOEXEC) != 0) throw failure("cannot make a pipe");
  // While the program runs, Ctrl-C and Ctrl-\ are its own: this process waits.
  signal(SIGINT, SIG_IGN);
  signal(SIGQUIT, SIG_IGN);
  pid_t child = 0;
  int error = spawn(path, args, record_path, pipe_fds[1], child);
  if (piped) close(pipe_fds[1]);
  ProgramRun run;
  if (error == 0 && piped) run.ended_mid_line = pass_through(pipe_fds[0]);
  if (piped) close(pipe_fds[0]);
  if (error == 0) run.status = wait_for(child);
  signal(SIGINT, SIG_DFL);
  signal(SIGQUIT, SIG_DFL);
  run.record = read_and_remove(record_path);
  if (error != 0) {
    errno = error;
    throw failure("cannot start " + path);
  }
  return run;
}

}  // namespace study
