#include "console/exit_steps.h"

#include <csignal>
#include <cstdlib>
#include <iterator>

namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

struct Step {
  ExitStep run;
  StepSafety safety;
  bool waiting;  // pushed, not dropped, not run yet
};

// A handful of steps at most are ever pushed: one each for the terminal, the
// output, graphics mode and a copy under way.
Step steps[16];
volatile std::sig_atomic_t step_count = 0;

// What handled each of ending_signals before: its default, or a handler of
// the program's own, set before the layer started.
struct sigaction previous[std::size(ending_signals)];

// The steps, then the signal goes on as it would have without this handler:
// to the handler that was there before, or to its default ending.
void end_by_signal(int signal_number) {
  run_signal_safe_exit_steps();
  struct sigaction before = {};
  before.sa_handler = SIG_DFL;
  for (std::size_t i = 0; i < std::size(ending_signals); i++)
    if (ending_signals[i] == signal_number) before = previous[i];
  sigaction(signal_number, &before, nullptr);
  raise(signal_number);  // delivered when this handler returns
}

// Those of the steps still to run that "chosen" picks, the last pushed first.
// A step that ends the program itself (an exit inside a step) leaves the
// rest to that exit.
template <typename Chosen>
void run_steps(Chosen chosen) {
  for (int place = step_count - 1; place >= 0; place--) {
    Step& step = steps[place];
    if (!step.waiting || !chosen(step)) continue;
    step.waiting = false;
    step.run();
  }
}

}  // namespace

sigset_t exit_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : ending_signals) sigaddset(&set, signal_number);
  return set;
}

void start_exit_steps() {
  struct sigaction ours = {};
  ours.sa_handler = end_by_signal;
  ours.sa_mask = exit_signals();
  ours.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(ending_signals); i++) {
    struct sigaction current;
    if (sigaction(ending_signals[i], nullptr, &current) != 0) continue;
    if (current.sa_handler == SIG_IGN || current.sa_handler == end_by_signal) continue;
    previous[i] = current;
    sigaction(ending_signals[i], &ours, nullptr);
  }
}

int push_exit_step(ExitStep step, StepSafety safety) {
  sigset_t held = exit_signals(), before;
  sigprocmask(SIG_BLOCK, &held, &before);
  int place = step_count;
  if (place == static_cast<int>(std::size(steps))) std::abort();  // a step pushed in a loop
  steps[place] = {step, safety, true};
  step_count = place + 1;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  // Registered again with each step: at exit the steps run before anything
  // made before the step is destroyed, whatever the step still needs.
  std::atexit(run_exit_steps);
  return place;
}

void drop_exit_step(int place) {
  sigset_t held = exit_signals(), before;
  sigprocmask(SIG_BLOCK, &held, &before);
  steps[place].waiting = false;
  while (step_count > 0 && !steps[step_count - 1].waiting) step_count = step_count - 1;
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void run_exit_steps() {
  run_steps([](const Step&) { return true; });
}

void run_signal_safe_exit_steps() {
  run_steps([](const Step& step) { return step.safety == StepSafety::signal_safe; });
}
