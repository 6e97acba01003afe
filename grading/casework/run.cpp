// run.cpp: the parent's side of a run: the child's start, and the poll loop
// over its output, its report and its end.
#include "grading/casework/run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>

#include "grading/casework/child.h"
#include "grading/casework/processes.h"
#include "grading/casework/reaper.h"

namespace {

using Clock = std::chrono::steady_clock;

// The runs under way, for kill_every_run.
std::mutex live_lock;
std::set<pid_t> live_children;
bool stopping = false;

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

void make_pipe(Descriptor& read_end, Descriptor& write_end) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) fail("cannot make a pipe");
  read_end.reset(ends[0]);
  write_end.reset(ends[1]);
}

// Standard input: a copy of the answers in memory, so that nothing the
// program can see of it (/proc/self/fd/0) leads to the suite.
int input_copy(const std::string& path) {
  if (path == "/dev/null") {
    Descriptor nothing(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (nothing.get() < 0) fail(path);
    return nothing.release();
  }
  // Never through a link, never waiting on a pipe.
  Descriptor source(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info;
  if (source.get() < 0 || fstat(source.get(), &info) != 0) fail(path);
  if (!S_ISREG(info.st_mode)) {
    errno = EINVAL;
    fail(path + " is not a regular file");
  }
  Descriptor copy(memfd_create("answers", MFD_CLOEXEC));
  if (copy.get() < 0) fail("cannot copy " + path);
  char block[65536];
  for (ssize_t got; (got = read(source.get(), block, sizeof block)) != 0;) {
    if (got < 0 || write(copy.get(), block, got) != got) fail("cannot copy " + path);
  }
  lseek(copy.get(), 0, SEEK_SET);
  return copy.release();
}

std::vector<char*> pointers(const std::vector<std::string>& strings) {
  std::vector<char*> list;
  for (const auto& text : strings) list.push_back(const_cast<char*>(text.c_str()));
  list.push_back(nullptr);
  return list;
}

// What the poll loop watches, and what it has seen.
struct Watch {
  Descriptor output, errors, report, exited;
  pid_t pid = 0;
  std::optional<ChildEnd> end;
  std::optional<ChildReport> program_end;
  int start_error = 0;
  Outcome outcome;
};

void read_stream(Descriptor& stream, std::string& into) {
  char block[65536];
  const ssize_t got = read(stream.get(), block, sizeof block);
  if (got > 0)
    into.append(block, got);
  else if (got == 0 || errno != EINTR)
    stream.reset();
}

void read_report(Watch& watch) {
  ChildReport message;
  const ssize_t got = read(watch.report.get(), &message, sizeof message);
  if (got == sizeof message && message.kind == ChildReport::cannot_start)
    watch.start_error = message.value;
  else if (got == sizeof message)
    watch.program_end = message;
  else if (got == 0 || errno != EINTR)
    watch.report.reset();
}

pid_t start(const Run& request, ChildPlan& plan) {
  auto held = hold_reaper();  // so no other thread reaps it before it is expected
  {
    std::lock_guard live(live_lock);
    if (stopping) throw std::runtime_error("stopped");
  }
  const pid_t pid = fork();
  if (pid < 0) fail("cannot start a process");
  if (pid == 0) start_child(plan);
  expect_child(pid);
  std::lock_guard live(live_lock);
  live_children.insert(pid);
  (void)request;
  return pid;
}

// Asks the child to end the run: the shepherd kills what the program left;
// bwrap's death takes its whole process namespace with it.
void stop_child(const Watch& watch, bool shepherd) {
  kill(watch.pid, shepherd ? SIGTERM : SIGKILL);
}

bool open_streams(const Watch& watch) {
  return watch.output.get() >= 0 || watch.errors.get() >= 0 || watch.report.get() >= 0;
}

// One turn of the loop: waits up to "wait", then reads what has come.
void watch_once(Watch& watch, Clock::duration wait) {
  pollfd watched[4] = {{watch.output.get(), POLLIN, 0},
                       {watch.errors.get(), POLLIN, 0},
                       {watch.report.get(), POLLIN, 0},
                       {watch.end ? -1 : watch.exited.get(), POLLIN, 0}};
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(wait).count() + 1;
  // Without a process descriptor (an old kernel) the end is polled for.
  if (watch.exited.get() < 0) ms = std::min<long long>(ms, 10);
  if (poll(watched, 4, static_cast<int>(ms)) < 0 && errno != EINTR)
    fail("cannot wait for the program");
  if (watched[0].revents != 0) read_stream(watch.output, watch.outcome.output);
  if (watched[1].revents != 0) read_stream(watch.errors, watch.outcome.errors);
  if (watched[2].revents != 0) read_report(watch);
  if (!watch.end) watch.end = collect(watch.pid);
}

// Until the child has ended and its streams are closed: a limit passed asks
// it to stop, again every 50 ms, and after two seconds it is killed.
void watch_run(Watch& watch, const Run& request) {
  const bool shepherd = !request.sandboxed;
  const auto started = Clock::now();
  const auto deadline = started + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(request.limits.seconds));
  std::optional<Clock::time_point> asked, ended;
  using std::chrono::milliseconds;
  while (!watch.end || open_streams(watch)) {
    const auto now = Clock::now();
    auto& outcome = watch.outcome;
    if (!watch.end && outcome.end == Outcome::End::exited) {
      if (outcome.output.size() + outcome.errors.size() > request.limits.output)
        outcome.end = Outcome::End::too_much_output;
      else if (now >= deadline)
        outcome.end = Outcome::End::timed_out;
    }
    if (!watch.end && outcome.end != Outcome::End::exited &&
        (!asked || now - *asked > milliseconds(50))) {
      if (!asked) asked = now;
      stop_child(watch, shepherd && now - *asked < std::chrono::seconds(2));
    }
    if (watch.end && !ended) ended = now;
    // What a program that escaped the shepherd left holding its output.
    if (ended && now - *ended > std::chrono::seconds(1)) {
      kill_session(watch.pid);
      break;
    }
    const auto next = asked || ended ? now + milliseconds(50) : deadline;
    watch_once(watch, std::max(next - now, Clock::duration::zero()));
  }
}

void take_end(Watch& watch, const Run& request) {
  Outcome& outcome = watch.outcome;
  if (outcome.end != Outcome::End::exited) return;
  int status = watch.end->status;
  double cpu = watch.end->cpu_seconds;
  if (!request.sandboxed && watch.program_end) {
    status = watch.program_end->value;
    cpu = watch.program_end->cpu_seconds;
  }
  if (WIFSIGNALED(status)) {
    outcome.end = Outcome::End::signalled;
    outcome.status = WTERMSIG(status);
  } else {
    outcome.status = WEXITSTATUS(status);
    // bwrap ends with 128 + N when the program was ended by signal N.
    if (request.sandboxed && outcome.status > 128 && outcome.status < 128 + NSIG &&
        signal_name(outcome.status - 128).starts_with("SIG")) {
      outcome.end = Outcome::End::signalled;
      outcome.status -= 128;
    }
  }
  // SIGXCPU comes at the processor-time limit, SIGKILL a second after it to
  // a program that ignores SIGXCPU; the time counted may fall a little short.
  const double limit = static_cast<double>(processor_limit(request.limits.seconds));
  const bool at_limit =
      outcome.status == SIGXCPU || (outcome.status == SIGKILL && cpu >= limit * 0.9);
  if (outcome.end == Outcome::End::signalled && at_limit)
    outcome.end = Outcome::End::processor_time;
}

}  // namespace

long processor_limit(double seconds) {
  return static_cast<long>(std::ceil(seconds)) + 1;
}

Outcome run(const Run& request) {
  Descriptor input(input_copy(request.input));
  Watch watch;
  Descriptor out_write, err_write, report_write;
  make_pipe(watch.output, out_write);
  make_pipe(watch.errors, err_write);
  make_pipe(watch.report, report_write);
  auto argv = pointers(request.argv);
  auto envp = pointers(request.environment);
  const auto& limits = request.limits;
  ChildPlan plan{
      argv.data(),          envp.data(),      request.directory.c_str(),
      input.get(),          out_write.get(),  err_write.get(),
      report_write.get(),   getpid(),         static_cast<rlim_t>(processor_limit(limits.seconds)),
      limits.memory,        limits.file_size, static_cast<rlim_t>(limits.processes),
      request.drop_to_user, request.user,     request.group,
      !request.sandboxed};
  watch.pid = start(request, plan);
  out_write.reset();
  err_write.reset();
  report_write.reset();
  input.reset();
  watch.exited.reset(static_cast<int>(syscall(SYS_pidfd_open, watch.pid, 0)));
  watch_run(watch, request);
  kill_orphans_of_runs();
  {
    std::lock_guard live(live_lock);
    live_children.erase(watch.pid);
  }
  if (watch.start_error != 0) {
    errno = watch.start_error;
    fail(request.argv[0]);
  }
  take_end(watch, request);
  return std::move(watch.outcome);
}

void kill_every_run() {
  std::lock_guard guard(live_lock);
  stopping = true;
  for (pid_t child : live_children) kill(child, SIGKILL);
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
  return "signal " + std::to_string(signal);
}
