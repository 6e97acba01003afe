/*
 * Checks that steps pushed for the end of the program run in reverse order, and that a signal runs
 * just the signal-safe ones before it ends the process. The first test reads the order from a
 * string kept in the test process. The others end their process, so each runs in a child under
 * EXPECT_EXIT, which compares what the steps wrote to standard error.
 */
#include "console/exit_steps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "console/system_calls.h"

namespace {

// What the steps did, in order; each step writes one letter.
std::string done;
void step_a() {
  done += 'a';
}
void step_b() {
  done += 'b';
}
void step_c() {
  done += 'c';
}
// A signal-safe step that shows it ran: the letter goes to standard error.
void step_written() {
  write_all(STDERR_FILENO, "s", 1);
}
void step_unsafe_written() {
  write_all(STDERR_FILENO, "u", 1);
}

TEST(ExitSteps, RunLastInFirstOutEachOnce) {
  done.clear();
  push_exit_step(step_a, StepSafety::at_exit_only);
  int b = push_exit_step(step_b, StepSafety::signal_safe);
  push_exit_step(step_c, StepSafety::at_exit_only);
  drop_exit_step(b);
  run_exit_steps();
  EXPECT_EQ(done, "ca");
  run_exit_steps();
  EXPECT_EQ(done, "ca");
}

TEST(ExitSteps, ASignalRunsTheSignalSafeOnesThenEndsByIt) {
  EXPECT_EXIT(
      {
        start_exit_steps();
        push_exit_step(step_unsafe_written, StepSafety::at_exit_only);
        push_exit_step(step_written, StepSafety::signal_safe);
        raise(SIGTERM);
      },
      testing::KilledBySignal(SIGTERM), "^s$");
}

TEST(ExitSteps, AtExitAllRun) {
  EXPECT_EXIT(
      {
        start_exit_steps();
        push_exit_step(step_unsafe_written, StepSafety::at_exit_only);
        push_exit_step(step_written, StepSafety::signal_safe);
        std::exit(3);
      },
      testing::ExitedWithCode(3), "^su$");
}

TEST(ExitSteps, AnIgnoredSignalStaysIgnored) {
  // The signal must be ignored before start_exit_steps, which has to leave that setting alone.
  // Leaving through _Exit skips the exit handlers, so the step could have written its letter only
  // from the signal.
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);
        start_exit_steps();
        push_exit_step(step_written, StepSafety::signal_safe);
        raise(SIGHUP);
        std::_Exit(5);
      },
      testing::ExitedWithCode(5), "^$");
}

}  // namespace
