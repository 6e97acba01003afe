// exit_steps.h: the one list of what is undone when the program ends — the
// terminal's own mode put back, a copy's temporary file removed, graphics
// mode left, the output written out. The steps run last in, first out, each
// once: all of them at exit, and those marked safe in a signal handler when
// Ctrl-C, Ctrl-\, SIGTERM, SIGHUP or SIGPIPE ends the program, which then
// ends by that signal (or goes to a handler the program set before the layer
// started). A signal the caller ignored (nohup, trap '' INT) stays ignored.
#pragma once

#include <signal.h>

enum class StepSafety {
  signal_safe,   // async-signal-safe: runs from the signal handlers too
  at_exit_only,  // may allocate or write through the C library: at exit only
};
using ExitStep = void (*)();

// Run before anything else: the handlers installed. Run again, it installs
// them again where they were replaced.
void start_exit_steps();

// Puts a step on top of the list and returns its place, for drop_exit_step.
int push_exit_step(ExitStep step, StepSafety safety);

// The step at "place" is no longer needed; it will not run.
void drop_exit_step(int place);

// Runs the steps still to run, the last pushed first: all of them, or the
// signal-safe ones only (async-signal-safe itself).
void run_exit_steps();
void run_signal_safe_exit_steps();

// The signals that run the steps: held off while a step's data changes, so
// the handler never sees it half changed.
sigset_t exit_signals();
