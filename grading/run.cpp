// run.cpp: fork, the child's set-up, and the parent's poll loop.
#include "run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// The runs under way, by process group, for kill_every_run.
std::mutex live_lock;
// Guarded by live_lock. A group is added right after its fork and removed when run() returns or
// throws.
std::set<pid_t> live_groups;
// Also guarded by live_lock. Once true it stays true, and run() refuses to start anything more.
bool stopping = false;

// Takes the group off the list on every way out of run(), exceptions included.
struct LiveGroup {
  pid_t pid;
  ~LiveGroup() {
    std::lock_guard guard(live_lock);
    live_groups.erase(pid);
  }
};

// Owns one file descriptor and closes it on destruction; a negative number stands for none.
// Copying is disabled because two owners would close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Reads errno, so it must be called before anything else can change it.
[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

void make_pipe(Descriptor& read_end, Descriptor& write_end) {
  int ends[2];
  // Close-on-exec is set as the pipe is made because other workers fork at the same time. A write
  // end inherited by another case's program would keep this pipe open, and its reader would not
  // see the end.
  if (pipe2(ends, O_CLOEXEC) != 0) fail("cannot make a pipe");
  read_end.reset(ends[0]);
  write_end.reset(ends[1]);
}

void limit(int resource, rlim_t value) {
  // Soft and hard limit are set together, so an unprivileged program cannot raise the soft one
  // again.
  const rlimit both{value, value};
  setrlimit(resource, &both);
}

// In the child, between fork and exec: only calls that are safe after a fork
// in a program with threads. A failure sends errno down "report".
[[noreturn]] void start_child(const Run& request, char* const* argv, char* const* envp, int input,
                              int output, int errors, int report) {
  setsid();  // its own session and process group, and no terminal to read
  // A blocked or ignored signal stays so across exec. The grader blocks its stop signals and
  // ignores SIGPIPE; without these resets the graded program would start that way and could behave
  // differently from a run in a shell.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int signal = 1; signal < NSIG; signal++) ::signal(signal, SIG_DFL);
  if (dup2(input, 0) < 0 || dup2(output, 1) < 0 || dup2(errors, 2) < 0 ||
      chdir(request.directory.c_str()) != 0) {
    const int error = errno;
    (void)!write(report, &error, sizeof error);
    _exit(127);
  }
  const auto& limits = request.limits;
  // Whole seconds, kept above the time limit: 2.5 s gives 3 + 1 = 4. A program busy on one
  // processor thus meets the parent's deadline first and is reported as a timeout, not as ended by
  // a signal.
  limit(RLIMIT_CPU, static_cast<rlim_t>(std::ceil(limits.seconds)) + 1);
  if (limits.memory != 0) limit(RLIMIT_AS, limits.memory);
  limit(RLIMIT_FSIZE, limits.file_size);
  if (limits.processes != 0) limit(RLIMIT_NPROC, limits.processes);
  limit(RLIMIT_CORE, 0);
  // Returns only on failure. There is no search on PATH, so argv[0] must be a usable path.
  execve(argv[0], argv, envp);
  const int error = errno;
  (void)!write(report, &error, sizeof error);
  _exit(127);
}

// The pointers borrow from the strings, which must outlive them. run() builds both lists before
// the fork, because allocating memory in the child of a program with threads could deadlock.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
  std::vector<char*> list;
  for (const auto& text : strings) list.push_back(const_cast<char*>(text.c_str()));
  list.push_back(nullptr);
  return list;
}

void kill_group(pid_t pid) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);  // in case it had not made its group yet
}

}  // namespace

Outcome run(const Run& request) {
  Descriptor input(open(request.input.c_str(), O_RDONLY | O_CLOEXEC));
  if (input.get() < 0) fail(request.input);
  Descriptor out_read, out_write, err_read, err_write, report_read, report_write;
  make_pipe(out_read, out_write);
  make_pipe(err_read, err_write);
  make_pipe(report_read, report_write);
  auto argv = pointers(request.argv);
  auto envp = pointers(request.environment);

  // Held across the fork, so kill_every_run never misses a group being made.
  std::unique_lock live(live_lock);
  if (stopping) throw std::runtime_error("stopped");
  const pid_t pid = fork();
  if (pid < 0) fail("cannot start a process");
  if (pid == 0)
    start_child(request, argv.data(), envp.data(), input.get(), out_write.get(), err_write.get(),
                report_write.get());
  // Still under the lock taken before the fork, so kill_every_run() sees either no child or a
  // registered one.
  live_groups.insert(pid);
  live.unlock();
  const LiveGroup registered{pid};
  // The parent's copies of the write ends must go, or the reads below would wait for an end of
  // file that cannot come while the parent itself holds the pipe open.
  out_write.reset();
  err_write.reset();
  report_write.reset();
  int error = 0;
  // Waits until the child has executed the program or failed. A successful exec closes the report
  // pipe, so the read gives 0 bytes; a failure delivers the child's errno, which becomes the
  // message of the exception.
  if (read(report_read.get(), &error, sizeof error) == sizeof error) {
    waitpid(pid, nullptr, 0);
    errno = error;
    fail(request.argv[0]);
  }
  // Becomes readable when the process ends, so one poll can watch for output and exit together.
  Descriptor exited(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));

  Outcome outcome;
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(request.limits.seconds));
  bool reaped = false;
  int wait_status = 0;
  // Goes on until both streams are closed and the program is reaped. Either can come first: a
  // program may close its output and keep running, or exit with output still in the pipe.
  while (out_read.get() >= 0 || err_read.get() >= 0 || !reaped) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      // After the exit the deadline only bounds the reading of leftover output, so passing it is
      // no longer a timeout.
      if (!reaped) outcome.end = Outcome::End::timed_out;
      break;
    }
    // poll skips negative descriptors and leaves their revents at 0, so closed streams and a
    // reaped process need no special case.
    pollfd watched[3] = {{out_read.get(), POLLIN, 0},
                         {err_read.get(), POLLIN, 0},
                         {reaped ? -1 : exited.get(), POLLIN, 0}};
    // Without a process descriptor (an old kernel) the end is polled for.
    const int wait_ms = exited.get() < 0 ? 10 : static_cast<int>(left.count()) + 1;
    if (poll(watched, 3, wait_ms) < 0 && errno != EINTR) fail("cannot wait for the program");
    for (int stream = 0; stream < 2; stream++) {
      // Any event leads to a read, not just POLLIN: a closed pipe may report POLLHUP alone, and
      // the read then returns 0 and closes the stream.
      if (watched[stream].revents == 0) continue;
      char block[65536];
      const ssize_t got = read(watched[stream].fd, block, sizeof block);
      if (got <= 0) {
        (stream == 0 ? out_read : err_read).reset();
        continue;
      }
      (stream == 0 ? outcome.output : outcome.errors).append(block, got);
    }
    // Both streams count towards one limit, and exactly the limit is still allowed.
    if (outcome.output.size() + outcome.errors.size() > request.limits.output) {
      outcome.end = Outcome::End::too_much_output;
      break;
    }
    if (!reaped && (watched[2].revents != 0 || exited.get() < 0) &&
        waitpid(pid, &wait_status, exited.get() < 0 ? WNOHANG : 0) == pid) {
      reaped = true;
      // What it started dies with it; what it wrote before is still read,
      // for at most a second more.
      kill(-pid, SIGKILL);
      deadline = std::min(deadline, Clock::now() + std::chrono::seconds(1));
    }
  }
  kill_group(pid);
  // After a timeout or too much output the program has not been reaped yet. The SIGKILL just sent
  // lets this wait end, and no zombie is left.
  if (!reaped) waitpid(pid, &wait_status, 0);
  if (outcome.end == Outcome::End::exited) {
    if (WIFSIGNALED(wait_status)) {
      outcome.end = Outcome::End::signalled;
      outcome.status = WTERMSIG(wait_status);
    } else {
      outcome.status = WEXITSTATUS(wait_status);
    }
  }
  return outcome;
}

// Does not reap: each run() notices the end of its own program and cleans up. Setting "stopping"
// under the same lock makes later calls of run() throw instead of starting a process.
void kill_every_run() {
  std::lock_guard guard(live_lock);
  stopping = true;
  for (pid_t group : live_groups) kill_group(group);
}

std::string signal_name(int signal) {
  static const std::pair<int, const char*> names[] = {
      {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"}, {SIGILL, "SIGILL"},
      {SIGTRAP, "SIGTRAP"}, {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"},   {SIGFPE, "SIGFPE"},
      {SIGKILL, "SIGKILL"}, {SIGUSR1, "SIGUSR1"}, {SIGSEGV, "SIGSEGV"}, {SIGUSR2, "SIGUSR2"},
      {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"}, {SIGTERM, "SIGTERM"}, {SIGXCPU, "SIGXCPU"},
      {SIGXFSZ, "SIGXFSZ"}, {SIGSYS, "SIGSYS"}};
  for (const auto& [number, name] : names)
    if (number == signal) return name;
  // The lower-case form matters: grade_case() tells known signals from unknown ones by the prefix
  // "SIG".
  return "signal " + std::to_string(signal);
}
