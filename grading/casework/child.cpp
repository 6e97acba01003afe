// child.cpp: the child's set-up, the program's start, and the shepherd that
// ends everything the program started.
#include "grading/casework/child.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "grading/casework/processes.h"

namespace {

volatile sig_atomic_t stop_asked = 0;

void ask_to_stop(int) {
  stop_asked = 1;
}

void tell(int report, ChildReport::Kind kind, int value, double cpu_seconds = 0) {
  const ChildReport message{kind, value, cpu_seconds};
  (void)!write(report, &message, sizeof message);
}

[[noreturn]] void cannot_start(const ChildPlan& plan) {
  tell(plan.report, ChildReport::cannot_start, errno);
  _exit(127);
}

void default_signals() {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int signal = 1; signal < NSIG; signal++) ::signal(signal, SIG_DFL);
}

// Dies with its parent; if the parent is gone already, now.
void die_with(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
}

void limit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit both{soft, hard};
  setrlimit(resource, &both);
}

void set_limits(const ChildPlan& plan) {
  limit(RLIMIT_CPU, plan.cpu_seconds, plan.cpu_seconds + 1);
  if (plan.memory != 0) limit(RLIMIT_AS, plan.memory, plan.memory);
  limit(RLIMIT_FSIZE, plan.file_size, plan.file_size);
  if (plan.processes != 0) limit(RLIMIT_NPROC, plan.processes, plan.processes);
  limit(RLIMIT_CORE, 0, 0);
}

// Root hands the sandbox to an unprivileged user, so that the process limit
// binds (it never binds root) and nothing runs with root's rights.
void become_user(const ChildPlan& plan, pid_t parent) {
  if (!plan.drop_to_user) return;
  if (setgroups(0, nullptr) != 0 || setresgid(plan.group, plan.group, plan.group) != 0 ||
      setresuid(plan.user, plan.user, plan.user) != 0)
    cannot_start(plan);
  die_with(parent);  // a change of user clears it
}

[[noreturn]] void exec_program(const ChildPlan& plan, pid_t parent) {
  if (dup2(plan.input, 0) < 0 || dup2(plan.output, 1) < 0 || dup2(plan.errors, 2) < 0 ||
      chdir(plan.directory) != 0)
    cannot_start(plan);
  become_user(plan, parent);
  set_limits(plan);
  prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  // Nothing the grader holds open reaches the program; the report pipe
  // closes itself at exec.
  close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  execve(plan.argv[0], plan.argv, plan.envp);
  cannot_start(plan);
}

// Waits for the program, reaping what is orphaned to it meanwhile; asked to
// stop (SIGTERM from the grader), it stops waiting. Then it kills all that is
// left and tells how the program ended.
[[noreturn]] void shepherd(const ChildPlan& plan) {
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  struct sigaction stop {};
  stop.sa_handler = ask_to_stop;  // no SA_RESTART: the wait below is interrupted
  sigaction(SIGTERM, &stop, nullptr);
  const pid_t shepherd_pid = getpid();
  const pid_t program = fork();
  if (program < 0) cannot_start(plan);
  if (program == 0) {
    signal(SIGTERM, SIG_DFL);
    die_with(shepherd_pid);
    exec_program(plan, shepherd_pid);
  }
  close(plan.input);
  close(plan.output);
  close(plan.errors);
  int status = 0;
  rusage usage{};
  bool ended = false;
  while (!ended && !stop_asked) {
    const pid_t reaped = wait4(-1, &status, 0, &usage);
    ended = reaped == program;
    if (reaped < 0 && errno != EINTR) break;
  }
  kill(program, SIGKILL);
  kill_children_until_none();
  if (ended) {
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    tell(plan.report, ChildReport::ended, status, cpu);
  }
  _exit(0);
}

}  // namespace

void start_child(const ChildPlan& plan) {
  setsid();  // its own session and process group, and no terminal to read
  default_signals();
  die_with(plan.grader);
  if (plan.shepherd) shepherd(plan);
  exec_program(plan, plan.grader);
}
