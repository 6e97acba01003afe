// osdemo-grade: runs a student's program on every case of a suite and
// compares its output, exit status and files with what the case expects.
//
//   osdemo grade DIR [options] -- PROGRAM [ARGS...]
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "casefiles.h"
#include "grade_case.h"
#include "processes.h"
#include "run.h"

namespace {

// Filled by parse() and completed by main, which replaces jobs 0 by the number of processors and
// sets the suite directory, the process limit and, with --sandbox, the bwrap path inside
// "grading".
struct Options {
  std::string directory;
  Settings grading;
  int jobs = 0;
  std::string junit, json, gradescope;
  bool tap = false;
  bool sandbox = false;
};

// Status 2 marks a run that could not be set up or finished, apart from 1, which main returns when
// cases did not pass.
[[noreturn]] void stop(const std::string& message) {
  std::cerr << "osdemo-grade: " << message << "\n";
  std::exit(2);
}

// A name without a slash is looked for on the caller's PATH, as a shell
// would; the result is absolute, since each case runs in its own directory.
std::string find_program(const std::string& name) {
  // An empty entry in PATH means the current directory, as in a shell. A name with a slash is made
  // absolute without a look at the file, so checked_program() still has to test it; an empty
  // result means nothing was found on PATH.
  if (name.find('/') == std::string::npos) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
      const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
      if (fs::is_regular_file(candidate) && access(candidate.c_str(), X_OK) == 0)
        return fs::absolute(candidate).string();
    }
    return "";
  }
  return fs::absolute(name).string();
}

// The program's absolute path, or a set-up error.
std::string checked_program(const std::string& name) {
  // stat follows symbolic links, so a link to an executable is accepted. A directory can pass the
  // X_OK test as well, hence the separate test for a regular file.
  const std::string resolved = find_program(name);
  if (resolved.empty()) stop(name + ": no such program on PATH");
  struct stat info;
  if (stat(resolved.c_str(), &info) != 0) stop(name + ": " + std::strerror(errno));
  if (!S_ISREG(info.st_mode) || access(resolved.c_str(), X_OK) != 0)
    stop(name + ": not an executable file");
  return resolved;
}

// Colour needs a terminal on standard output and no TAP, which other programs read. NO_COLOR
// counts only when it is set and not empty.
bool colour_wanted(const Options& options) {
  const char* no_colour = std::getenv("NO_COLOR");
  return !options.tap && isatty(1) && !(no_colour && *no_colour);
}

void parse(int argc, char** argv, Options& options) {
  int separator = 1;
  bool help = false;
  for (; separator < argc && std::string(argv[separator]) != "--"; separator++)
    help = help || std::string(argv[separator]) == "-h" || std::string(argv[separator]) == "--help";
  // Tested before the parse so that a forgotten "--" gets this message and not a complaint about
  // the program's arguments. A request for help needs no program and is let through.
  if (separator == argc && !help)
    stop("no program to grade (give it after --: osdemo grade DIR -- PROGRAM)");
  CLI::App app{"Grades a program against a suite of osdemo cases.", "osdemo grade"};
  app.add_option("DIR", options.directory, "the suite's directory")->required();
  app.add_option("--timeout", options.grading.timeout, "seconds per case (default 5)")
      ->type_name("SECONDS")
      ->check(CLI::PositiveNumber);
  app.add_option("--max-output", options.grading.max_output,
                 "bytes of output per case (default 1048576)")
      ->type_name("BYTES")
      ->check(CLI::PositiveNumber);
  app.add_option("--memory", options.grading.memory_mib,
                 "MiB of address space per case, 0 for no limit (default 1024)")
      ->type_name("MIB");
  app.add_option("-j,--jobs", options.jobs, "cases run at once (default: the processors)")
      ->type_name("N")
      ->check(CLI::Range(1, 256));
  std::string whitespace = "exact";
  app.add_option("--whitespace", whitespace, "exact, trailing or all (default exact)")
      ->type_name("RULE")
      ->check(CLI::IsMember({"exact", "trailing", "all"}));
  app.add_option("--junit", options.junit, "write JUnit XML to FILE")->type_name("FILE");
  app.add_option("--json", options.json, "write the results as JSON to FILE")->type_name("FILE");
  app.add_option("--gradescope", options.gradescope, "write an autograder results.json to FILE")
      ->type_name("FILE");
  app.add_flag("--tap", options.tap, "standard output in TAP only");
  app.add_flag("--sandbox", options.sandbox,
               "run each case under bwrap: no network, only its directory writable");
  app.footer(
      "Options come before --; PROGRAM and its ARGS follow it:\n  osdemo grade DIR [OPTIONS] -- "
      "PROGRAM [ARGS...]");
  try {
    app.parse(separator, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 reports a request for help as an error with exit code 0; app.exit prints the text.
    // Real errors go through stop() and end with status 2.
    if (error.get_exit_code() == 0) std::exit(app.exit(error));
    stop(error.what());
  }
  options.grading.whitespace = whitespace == "all"        ? Whitespace::all
                               : whitespace == "trailing" ? Whitespace::trailing
                                                          : Whitespace::exact;
  // Catches a "--" with nothing after it. Past this point the command has at least one word, which
  // main relies on when it resolves command[0].
  if (separator >= argc - 1)
    stop("no program to grade (give it after --: osdemo grade DIR -- PROGRAM)");
  for (int i = separator + 1; i < argc; i++) options.grading.command.push_back(argv[i]);
}

// A trial run, so a sandbox that cannot be made here is one clear error.
void check_sandbox(Options& options) {
  // A bwrap path that is not empty is what makes grade_case() use the sandbox. The suite directory
  // must already be set, since sandboxed() hides it in the trial too.
  options.grading.bwrap = find_program("bwrap");
  if (options.grading.bwrap.empty())
    stop("--sandbox needs bwrap (Debian package bubblewrap), which is not installed");
  TemporaryDirectory work("osdemo-grade");
  Run trial;
  trial.argv = sandboxed(options.grading, work.path(), {"/bin/true"});
  trial.environment = case_environment(work.path(), {});
  trial.directory = work.path().string();
  trial.input = "/dev/null";
  trial.limits.seconds = 10;
  // No limit on address space here: the trial asks whether a sandbox can be made, not whether it
  // fits the memory of a case.
  trial.limits.memory = 0;
  Outcome outcome;
  try {
    outcome = run(trial);
  } catch (const std::exception& failure) {
    stop(std::string("--sandbox: ") + failure.what());
  }
  if (outcome.end != Outcome::End::exited || outcome.status != 0) {
    // Only the first line of the errors goes into the one-line message. Without a line feed, find
    // gives npos and substr takes the whole text.
    std::string reason = outcome.errors.substr(0, outcome.errors.find('\n'));
    stop("--sandbox: bwrap cannot make a sandbox here" +
         (reason.empty() ? "" : ": " + visible(reason)));
  }
}

// A signal that stops grading (Ctrl-C, SIGTERM, SIGHUP) first kills every
// case under way and what they left, then ends the program as it would have.
// One ignored from the start (nohup) stays ignored.
std::atomic<bool> stopped_by_signal{false};

// Must run before any other thread starts, since threads inherit the mask of the one that creates
// them; a thread with these signals unblocked could be chosen to receive one and end the program
// without the clean-up.
void stop_cleanly_on_signals() {
  // Static because the detached thread goes on using the set after this function has returned.
  static sigset_t stoppers;
  sigemptyset(&stoppers);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction now;
    if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
      sigaddset(&stoppers, signal);
  }
  pthread_sigmask(SIG_BLOCK, &stoppers, nullptr);  // the workers inherit the mask
  std::thread([] {
    int signal = 0;
    sigwait(&stoppers, &signal);
    // Set before the kills: they let the workers finish, and main must then find the flag and wait
    // instead of printing a summary of killed cases.
    stopped_by_signal = true;
    kill_every_run();
    kill_strays();
    // With the default action restored and the signal unblocked in this thread, raise() ends the
    // process by that very signal, so the caller's shell sees an interrupted program and not an
    // exit status.
    std::signal(signal, SIG_DFL);
    pthread_sigmask(SIG_UNBLOCK, &stoppers, nullptr);
    raise(signal);
  }).detach();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  parse(argc, argv, options);
  Suite suite;
  try {
    suite = load_suite(options.directory);
    options.grading.suite_directory = options.directory;
  } catch (const std::exception& failure) {
    stop(failure.what());
  }
  options.grading.command[0] = checked_program(options.grading.command[0]);
  if (options.sandbox) check_sandbox(options);
  // hardware_concurrency() may return 0 when the number is unknown; one worker is then used.
  if (options.jobs == 0) options.jobs = std::max(1u, std::thread::hardware_concurrency());
  // A closed pipe on standard output then shows up as a failed write instead of killing the grader
  // in the middle of a case. start_child() restores the default for the graded programs.
  signal(SIGPIPE, SIG_IGN);
  // Orphaned descendants now get this process as their parent, which is how kill_strays()
  // recognises them. It has to be set before the first case runs.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  stop_cleanly_on_signals();
  // Counted once, before the cases start. With 300 tasks and 8 jobs the limit is 300 + 64 * 8 + 64
  // = 876.
  options.grading.processes = process_limit(options.jobs);
  const bool colour = colour_wanted(options);
  const std::string suite_name =
      suite.program.empty() ? fs::path(options.directory).filename().string() : suite.program;

  // Workers take the cases in turn; the lines come out in the suite's order.
  std::vector<Graded> results(suite.cases.size());
  std::vector<bool> done(suite.cases.size(), false);
  // Each next++ hands out a different index, so no two workers grade the same case.
  std::atomic<std::size_t> next{0};
  std::size_t printed = 0;
  std::mutex lock;
  std::string setup_error;
  if (options.tap) std::printf("TAP version 13\n1..%zu\n", suite.cases.size());
  auto work = [&] {
    for (std::size_t i = next++; i < suite.cases.size(); i = next++) {
      Graded graded;
      try {
        graded = grade_case(options.grading, suite, suite.cases[i]);
      } catch (const std::exception& failure) {
        std::lock_guard guard(lock);
        if (setup_error.empty()) setup_error = failure.what();
        // Moves the counter past the end so that no worker takes another case; those under way
        // still finish. The first error is the one kept.
        next = suite.cases.size();
        return;
      }
      std::lock_guard guard(lock);
      results[i] = graded;
      done[i] = true;
      // Prints the unbroken run of finished cases from "printed" on. If the cases at 1 and 2
      // finish first, nothing appears until the one at 0 is done, and then all three come out at
      // once.
      for (; printed < done.size() && done[printed]; printed++) {
        const std::string text = options.tap
                                     ? tap_line(static_cast<int>(printed) + 1, results[printed])
                                     : case_lines(results[printed], colour);
        std::fwrite(text.data(), 1, text.size(), stdout);
      }
      std::fflush(stdout);
    }
  };
  std::vector<std::thread> workers;
  for (int i = 0; i < options.jobs; i++) workers.emplace_back(work);
  for (auto& worker : workers) worker.join();
  while (stopped_by_signal) pause();  // the signal's thread ends the program
  // Has to wait until the workers are joined: it kills and reaps children of this process without
  // distinction, and would take those of a run still under way.
  kill_strays();
  if (!setup_error.empty()) stop(setup_error);

  const Totals sum = totals(results);
  char summary[160];
  std::snprintf(summary, sizeof summary, "%d of %zu cases passed, score %g of %g\n", sum.passed,
                results.size(), sum.score, sum.max_score);
  if (options.tap)
    std::printf("# %s", summary);
  else
    std::printf("%s", summary);
  try {
    if (!options.junit.empty()) write_file(options.junit, junit_report(suite_name, results));
    if (!options.json.empty()) write_file(options.json, json_report(suite_name, results));
    if (!options.gradescope.empty()) write_file(options.gradescope, gradescope_report(results));
  } catch (const std::exception& failure) {
    stop(failure.what());
  }
  return sum.passed == static_cast<int>(results.size()) ? 0 : 1;
}
