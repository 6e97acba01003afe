// osdemo-grade: runs a student's program on every case of a suite and
// compares its output, exit status and files with what the case expects.
//
//   osdemo grade DIR [options] -- PROGRAM [ARGS...]
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "casefiles.h"
#include "compare.h"
#include "reports.h"
#include "run.h"
#include "suite.h"

namespace {

// Runs the program once per case on several threads, then prints the verdicts and a summary and
// writes the report files asked for. parse and main fill one Options value before any thread
// starts; after that the workers only read it. Each worker takes the next case, grade_case runs it
// in a directory of its own and compares the outcome, and the result goes under one lock into
// shared vectors that are printed in suite order. Set-up errors end in stop; after the workers are
// joined, stray processes are killed and the exit status tells whether every case passed.
struct Options {
  std::string directory;
  double timeout = 5;
  std::size_t max_output = 1 << 20;
  std::size_t memory_mib = 1024;
  // 0 means not given: the option itself accepts only 1 to 256, and main puts in the number of
  // processors.
  int jobs = 0;
  Whitespace whitespace = Whitespace::exact;
  std::string junit, json, gradescope;
  bool tap = false;
  bool sandbox = false;
  std::vector<std::string> command;  // PROGRAM and ARGS, PROGRAM made absolute
  std::string bwrap;
  long processes = 0;  // the limit on the user's processes while a case runs
};

// Status 2 keeps a set-up error apart from status 1, which means that some case did not pass. It
// is called from the main thread only; a worker records its error and lets main call this after
// the join.
[[noreturn]] void stop(const std::string& message) {
  std::cerr << "osdemo-grade: " << message << "\n";
  std::exit(2);
}

// A name without a slash is looked for on the caller's PATH, as a shell
// would; the result is absolute, since each case runs in its own directory.
std::string find_program(const std::string& name) {
  if (name.find('/') == std::string::npos) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
      // An empty entry in PATH stands for the current directory.
      const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
      if (fs::is_regular_file(candidate) && access(candidate.c_str(), X_OK) == 0)
        return fs::absolute(candidate).string();
    }
    return "";
  }
  // A name with a slash is not checked here; checked_program does that and reports why it cannot
  // be used.
  return fs::absolute(name).string();
}

// The program's absolute path, or a set-up error.
std::string checked_program(const std::string& name) {
  const std::string resolved = find_program(name);
  if (resolved.empty()) stop(name + ": no such program on PATH");
  struct stat info;
  // stat follows symbolic links, so a link to an executable file is accepted.
  if (stat(resolved.c_str(), &info) != 0) stop(name + ": " + std::strerror(errno));
  if (!S_ISREG(info.st_mode) || access(resolved.c_str(), X_OK) != 0)
    stop(name + ": not an executable file");
  return resolved;
}

// A missing file gives no lines, so a case may leave it out. An empty line is kept: "a\n\nb\n"
// gives "a", "" and "b", the middle one an empty argument when the file is "args".
std::vector<std::string> lines_of_file(const fs::path& file) {
  std::vector<std::string> lines;
  if (!fs::exists(file)) return lines;
  std::stringstream text(read_file(file));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

std::string indented(const std::string& text, const std::string& margin) {
  std::string result;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // Without a further line feed "end" is npos, and substr cuts the oversized count at the end of
    // the text. The last line gets a line feed either way, so "a\nb" comes out as two whole lines.
    result += margin + text.substr(start, end - start) + "\n";
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return result;
}

// The student's standard error, shown (not compared) in a report: ten lines.
std::string errors_shown(const std::string& errors) {
  if (errors.empty()) return "";
  std::string text = "standard error:\n";
  std::size_t start = 0;
  for (int lines = 0; start < errors.size(); lines++) {
    // Tested only when there is more text, so exactly ten lines are shown without the dots and an
    // eleventh brings them.
    if (lines == 10) return text + "  ...\n";
    const std::size_t end = errors.find('\n', start);
    text += "  " + visible(errors.substr(start, end - start)) + "\n";
    start = end == std::string::npos ? errors.size() : end + 1;
  }
  return text;
}

std::vector<std::string> sandboxed(const Options& options, const fs::path& work,
                                   std::vector<std::string> command) {
  // Everything read-only but the case's directory; the suite itself out of
  // sight, so its expected outputs cannot be read.
  const auto suite = fs::absolute(options.directory).string();
  // bwrap carries out the mounts in the order given. The read-only root comes first, the empty
  // tmpfs then covers the suite, and the case's directory is bound last so that it stays writable
  // on top of both.
  std::vector<std::string> argv = {options.bwrap,
                                   "--unshare-all",
                                   "--die-with-parent",
                                   "--ro-bind",
                                   "/",
                                   "/",
                                   "--dev",
                                   "/dev",
                                   "--proc",
                                   "/proc",
                                   "--tmpfs",
                                   suite,
                                   "--bind",
                                   work.string(),
                                   work.string(),
                                   "--chdir",
                                   work.string(),
                                   "--"};
  argv.insert(argv.end(), command.begin(), command.end());
  return argv;
}

// Starts from a pass and returns early when the program did not end by itself. Otherwise each
// mismatch adds to the report, and a report with anything in it makes the case fail. It runs on
// several threads at once, so it changes nothing but its own locals; an exception from it ends the
// whole run as a set-up error.
Graded grade_case(const Options& options, const Suite& suite, const SuiteCase& each) {
  Graded graded{each.name, each.class_name, each.weight, Verdict::pass, 0, "", 0};
  TemporaryDirectory work("osdemo-grade");
  if (fs::is_directory(each.directory / "files"))
    fs::copy(each.directory / "files", work.path(), fs::copy_options::recursive);
  auto command = options.command;
  // The case's own arguments follow those given on the command line, one for each line of the
  // file.
  for (const auto& arg : lines_of_file(each.directory / "args")) command.push_back(arg);
  Run request;
  request.argv = options.sandbox ? sandboxed(options, work.path(), command) : command;
  request.environment = case_environment(work.path(), suite.environment);
  request.directory = work.path().string();
  const fs::path answers = each.directory / "answers";
  // Without answers the program meets the end of its input at once, instead of reading the
  // grader's own standard input.
  request.input = fs::exists(answers) ? answers.string() : "/dev/null";
  request.limits.seconds = options.timeout;
  request.limits.output = options.max_output;
  // MiB to bytes: 1024 becomes 1073741824, and 0 stays 0, which means no limit.
  request.limits.memory = options.memory_mib << 20;
  request.limits.processes = options.processes;

  // The steady clock is not moved when the system's time is set, so the measured seconds cannot
  // jump.
  const auto started = std::chrono::steady_clock::now();
  const Outcome outcome = run(request);
  graded.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  char limit[96];
  switch (outcome.end) {
    case Outcome::End::timed_out:
      graded.verdict = Verdict::timeout;
      std::snprintf(limit, sizeof limit, "no end within %g s: its process group was killed\n",
                    options.timeout);
      graded.report = limit;
      return graded;
    case Outcome::End::too_much_output:
      graded.verdict = Verdict::too_much_output;
      std::snprintf(limit, sizeof limit,
                    "more than %zu bytes of output: its process group was killed\n",
                    options.max_output);
      graded.report = limit;
      return graded;
    case Outcome::End::signalled:
      graded.verdict = Verdict::crash;
      graded.signal = outcome.status;
      graded.report =
          "ended by " + signal_name(outcome.status) + "\n" + errors_shown(outcome.errors);
      return graded;
    case Outcome::End::exited:
      break;
  }
  // Under bwrap a program ended by signal N exits with 128 + N.
  if (options.sandbox && outcome.status > 128 && outcome.status < 128 + NSIG &&
      signal_name(outcome.status - 128).starts_with("SIG")) {
    // The condition also asks for a known signal name, so a status above 128 that matches none is
    // compared as an ordinary exit status. For example, 139 becomes signal 11, SIGSEGV.
    graded.verdict = Verdict::crash;
    graded.signal = outcome.status - 128;
    graded.report = "ended by " + signal_name(graded.signal) + "\n" + errors_shown(outcome.errors);
    return graded;
  }

  const fs::path expected = each.directory / "expected";
  if (auto diff = difference("standard output", read_file(expected / "stdout"), outcome.output,
                             options.whitespace))
    graded.report += *diff;
  // stoi throws when the file does not start with a number. That stops the run as an error in the
  // suite rather than counting against the program.
  const int status = std::stoi(read_file(expected / "status"));
  if (status != outcome.status)
    graded.report += "status: expected " + std::to_string(status) + ", got " +
                     std::to_string(outcome.status) + "\n";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(expected)) files.push_back(entry.path());
  // A directory is listed in no fixed order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    // These two were compared above and do not name files the program should write.
    if (name == "stdout" || name == "status") continue;
    // What the program left under the name is read only if it is a plain
    // file: a symlink could show what it points to, a pipe would never end.
    const fs::path written = work.path() / name;
    std::error_code error;
    // symlink_status looks at the link itself and not its target. With the error argument a
    // missing file comes back as not_found instead of an exception.
    const auto type = fs::symlink_status(written, error).type();
    if (type == fs::file_type::not_found) {
      graded.report += name + ": not written\n";
    } else if (type != fs::file_type::regular) {
      graded.report += name + ": not a plain file\n";
    } else if (auto diff =
                   difference(name, read_file(file), read_file(written), options.whitespace)) {
      graded.report += *diff;
    }
  }
  // Tested before standard error is added, so output there alone never fails a case and is shown
  // only with one that failed.
  if (!graded.report.empty()) {
    graded.verdict = Verdict::fail;
    graded.report += errors_shown(outcome.errors);
  }
  return graded;
}

// The fields of /proc/PID/stat after the command's name, from the state on.
std::vector<std::string> stat_fields(const fs::path& process) {
  std::ifstream file(process / "stat");
  std::string line;
  std::getline(file, line);
  // The command's name stands in parentheses and may hold spaces and parentheses itself, so the
  // last one marks its end. After it, index 0 is the state, 1 the parent's process ID and 17 the
  // number of threads.
  const auto close = line.rfind(')');
  std::vector<std::string> fields;
  // A process that ended after it was listed leaves no line to read, so callers check the size
  // before they index.
  if (close == std::string::npos) return fields;
  std::stringstream rest(line.substr(close + 1));
  for (std::string field; rest >> field;) fields.push_back(field);
  return fields;
}

std::vector<pid_t> processes_in_proc() {
  std::vector<pid_t> pids;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    // Only the entries named by digits alone are processes; /proc holds other files too.
    if (std::all_of(name.begin(), name.end(), [](char ch) { return std::isdigit(ch); }))
      pids.push_back(std::stoi(name));
  }
  return pids;
}

// Limits a fork bomb: the user's tasks now (threads count), and room for the cases.
long process_limit(int jobs) {
  if (geteuid() == 0) return 0;  // not enforced for root
  long tasks = 0;
  for (pid_t pid : processes_in_proc()) {
    const fs::path process = "/proc/" + std::to_string(pid);
    struct stat info;
    // Skips other users' processes and those that have ended since the listing.
    if (stat(process.c_str(), &info) != 0 || info.st_uid != geteuid()) continue;
    const auto fields = stat_fields(process);
    // A process whose fields can no longer be read still counts as one task.
    tasks += fields.size() > 17 ? std::stol(fields[17]) : 1;  // num_threads
  }
  // The user's present tasks are part of the sum because the limit covers all of the user's
  // processes, not just the cases. With 200 tasks and 4 jobs it is 200 + 256 + 64 = 520.
  return tasks + 64L * jobs + 64;
}

// What a case's program left outside its group comes to us, its reaper:
// killed and reaped once every case is done, and so are its own children,
// which come to us in turn. A few seconds at most.
void kill_strays() {
  // 500 rounds with a pause of 10 ms each come to about five seconds.
  for (int round = 0; round < 500; round++) {
    for (pid_t pid : processes_in_proc()) {
      const auto fields = stat_fields("/proc/" + std::to_string(pid));
      // Only direct children are killed. Their own children become ours when they die, and a later
      // round finds them.
      if (fields.size() > 1 && std::stol(fields[1]) == getpid()) kill(pid, SIGKILL);
    }
    pid_t reaped;
    // WNOHANG returns 0 when children remain but none has ended yet, and -1 when there are none,
    // which is what ends the rounds below.
    while ((reaped = waitpid(-1, nullptr, WNOHANG)) > 0) {
    }
    if (reaped < 0) return;  // no child left
    usleep(10000);
  }
}

bool colour_wanted(const Options& options) {
  const char* no_colour = std::getenv("NO_COLOR");
  // TAP output is meant for programs and stays plain; an empty NO_COLOR counts as unset.
  return !options.tap && isatty(1) && !(no_colour && *no_colour);
}

std::string coloured(const std::string& report, bool colour) {
  if (!colour) return report;
  std::string result;
  std::size_t start = 0;
  while (start < report.size()) {
    const std::size_t end = report.find('\n', start);
    const std::string line = report.substr(start, end - start);
    // The four spaces are the margin case_lines adds. The "---" and "+++" lines head a diff and
    // are not removed or added lines, so they stay uncoloured.
    const bool removed = line.starts_with("    -") && !line.starts_with("    ---");
    const bool added = line.starts_with("    +") && !line.starts_with("    +++");
    result += removed ? "\033[31m" + line + "\033[0m\n"
              : added ? "\033[32m" + line + "\033[0m\n"
                      : line + "\n";
    start = end == std::string::npos ? report.size() : end + 1;
  }
  return result;
}

std::string case_lines(const Graded& graded, bool colour) {
  const std::string verdict = verdict_text(graded);
  const bool passed = graded.verdict == Verdict::pass;
  std::string text = graded.name + " " +
                     (colour ? (passed ? "\033[32m" : "\033[31m") + verdict + "\033[0m" : verdict) +
                     "\n";
  // The margin must go on first, since coloured recognises a diff's lines by it.
  return text + coloured(indented(graded.report, "    "), colour);
}

// Only what stands before the first "--" is parsed as options; the rest is copied untouched, so a
// "-h" or "--jobs" meant for the graded program never reaches this parser.
void parse(int argc, char** argv, Options& options) {
  int separator = 1;
  bool help = false;
  // A request for help is noticed early, so that it works without a program or a "--".
  for (; separator < argc && std::string(argv[separator]) != "--"; separator++)
    help = help || std::string(argv[separator]) == "-h" || std::string(argv[separator]) == "--help";
  if (separator == argc && !help)
    stop("no program to grade (give it after --: osdemo grade DIR -- PROGRAM)");
  CLI::App app{"Grades a program against a suite of osdemo cases.", "osdemo grade"};
  app.add_option("DIR", options.directory, "the suite's directory")->required();
  app.add_option("--timeout", options.timeout, "seconds per case (default 5)")
      ->check(CLI::PositiveNumber);
  app.add_option("--max-output", options.max_output, "bytes of output per case (default 1048576)")
      ->check(CLI::PositiveNumber);
  app.add_option("--memory", options.memory_mib,
                 "MiB of address space per case, 0 for no limit (default 1024)");
  app.add_option("-j,--jobs", options.jobs, "cases run at once (default: the processors)")
      ->check(CLI::Range(1, 256));
  std::map<std::string, Whitespace> rules = {
      {"exact", Whitespace::exact}, {"trailing", Whitespace::trailing}, {"all", Whitespace::all}};
  app.add_option("--whitespace", options.whitespace, "exact, trailing or all (default exact)")
      ->transform(CLI::CheckedTransformer(rules));
  app.add_option("--junit", options.junit, "write JUnit XML to FILE");
  app.add_option("--json", options.json, "write the results as JSON to FILE");
  app.add_option("--gradescope", options.gradescope, "write an autograder results.json to FILE");
  app.add_flag("--tap", options.tap, "standard output in TAP only");
  app.add_flag("--sandbox", options.sandbox,
               "run each case under bwrap: no network, only its directory writable");
  app.footer("Options come before --; PROGRAM and its ARGS follow it.");
  try {
    // Passing "separator" as the argument count hides the "--" and all after it from the parser.
    app.parse(separator, argv);
  } catch (const CLI::ParseError& error) {
    // Help arrives as an exception with exit code 0, and app.exit prints its text. Real mistakes
    // go through stop and so end with status 2 like other set-up errors.
    if (error.get_exit_code() == 0) std::exit(app.exit(error));
    stop(error.what());
  }
  // Catches a "--" with nothing after it: for "DIR --" argc is 3 and separator 2. Past this point
  // the command has at least one entry, which main relies on.
  if (separator >= argc - 1)
    stop("no program to grade (give it after --: osdemo grade DIR -- PROGRAM)");
  for (int i = separator + 1; i < argc; i++) options.command.push_back(argv[i]);
}

// A trial run, so a sandbox that cannot be made here is one clear error.
void check_sandbox(Options& options) {
  // Set before the trial, since sandboxed puts it first in the command; the cases use the same
  // path later.
  options.bwrap = find_program("bwrap");
  if (options.bwrap.empty())
    stop("--sandbox needs bwrap (Debian package bubblewrap), which is not installed");
  TemporaryDirectory work("osdemo-grade");
  Run trial;
  // The trial uses the same mounts as a real case, so whatever stops bwrap here would stop every
  // case.
  trial.argv = sandboxed(options, work.path(), {"/bin/true"});
  trial.environment = case_environment(work.path(), {});
  trial.directory = work.path().string();
  trial.input = "/dev/null";
  trial.limits.seconds = 10;
  trial.limits.memory = 0;
  Outcome outcome;
  try {
    outcome = run(trial);
  } catch (const std::exception& failure) {
    stop(std::string("--sandbox: ") + failure.what());
  }
  if (outcome.end != Outcome::End::exited || outcome.status != 0) {
    // Only the first line of bwrap's message is shown; without a line feed substr takes the whole
    // text.
    std::string reason = outcome.errors.substr(0, outcome.errors.find('\n'));
    stop("--sandbox: bwrap cannot make a sandbox here" +
         (reason.empty() ? "" : ": " + visible(reason)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  parse(argc, argv, options);
  Suite suite;
  try {
    suite = load_suite(options.directory);
  } catch (const std::exception& failure) {
    stop(failure.what());
  }
  options.command[0] = checked_program(options.command[0]);
  if (options.sandbox) check_sandbox(options);
  // hardware_concurrency may return 0 when the number is unknown, so at least one worker is
  // started.
  if (options.jobs == 0) options.jobs = std::max(1u, std::thread::hardware_concurrency());
  // Writing to a pipe whose reader has gone then gives an error instead of killing the grader.
  signal(SIGPIPE, SIG_IGN);
  // From here on, orphaned descendants are handed to this process instead of init. It has to be
  // set before the first case starts, or kill_strays would not find them.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  // Needs the final number of jobs, and counts the user's tasks before any case adds its own.
  options.processes = process_limit(options.jobs);
  const bool colour = colour_wanted(options);
  const std::string suite_name =
      suite.program.empty() ? fs::path(options.directory).filename().string() : suite.program;

  // Workers take the cases in turn; the lines come out in the suite's order.
  std::vector<Graded> results(suite.cases.size());
  // Marks the results that are ready to print. A vector<bool> packs neighbouring entries into
  // shared words, so even writes to different cases need the lock.
  std::vector<bool> done(suite.cases.size(), false);
  std::atomic<std::size_t> next{0};
  std::size_t printed = 0;
  std::mutex lock;
  std::string setup_error;
  if (options.tap) std::printf("TAP version 13\n1..%zu\n", suite.cases.size());
  auto work = [&] {
    // The atomic increment gives each index to one worker only. Once the cases run out, each
    // worker gets an index past the end and leaves.
    for (std::size_t i = next++; i < suite.cases.size(); i = next++) {
      Graded graded;
      try {
        graded = grade_case(options, suite, suite.cases[i]);
      } catch (const std::exception& failure) {
        std::lock_guard guard(lock);
        // The first error is kept. Moving "next" to the end keeps the other workers from taking
        // new cases, while those already running are finished.
        if (setup_error.empty()) setup_error = failure.what();
        next = suite.cases.size();
        return;
      }
      std::lock_guard guard(lock);
      results[i] = graded;
      done[i] = true;
      // Prints as far as the results reach without a gap. If case 2 ends first it waits; case 0
      // then prints alone, and case 1 brings out both 1 and 2.
      for (; printed < done.size() && done[printed]; printed++) {
        const std::string text = options.tap
                                     ? tap_line(static_cast<int>(printed) + 1, results[printed])
                                     : case_lines(results[printed], colour);
        std::fwrite(text.data(), 1, text.size(), stdout);
      }
      // Shows each verdict at once even when standard output is a file or a pipe, where it would
      // otherwise be buffered.
      std::fflush(stdout);
    }
  };
  std::vector<std::thread> workers;
  for (int i = 0; i < options.jobs; i++) workers.emplace_back(work);
  for (auto& worker : workers) worker.join();
  // Must wait for the join: it kills every child of this process and reaps any that ended, which
  // would take running cases away from their workers.
  kill_strays();
  // Reported only now, so the strays are gone before stop ends the process.
  if (!setup_error.empty()) stop(setup_error);

  const Totals sum = totals(results);
  char summary[160];
  std::snprintf(summary, sizeof summary, "%d of %zu cases passed, score %g of %g\n", sum.passed,
                results.size(), sum.score, sum.max_score);
  // The "# " makes the summary a comment to a TAP reader.
  if (options.tap)
    std::printf("# %s", summary);
  else
    std::printf("%s", summary);
  // The reports come last, so a file that cannot be written still leaves the verdicts on standard
  // output, but the exit status becomes 2.
  try {
    if (!options.junit.empty()) write_file(options.junit, junit_report(suite_name, results));
    if (!options.json.empty()) write_file(options.json, json_report(suite_name, results));
    if (!options.gradescope.empty()) write_file(options.gradescope, gradescope_report(results));
  } catch (const std::exception& failure) {
    stop(failure.what());
  }
  return sum.passed == static_cast<int>(results.size()) ? 0 : 1;
}
