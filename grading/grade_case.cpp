// grade_case.cpp: one case: its working directory, the run, the verdict
// and the report of what differs.
#include "grade_case.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sstream>

#include "run.h"

namespace {

// A missing file counts as an empty one, which is how an optional args file stays optional. The
// line feed that ends the text adds no extra line, but an empty line in the middle is kept:
// "a\n\nb\n" gives "a", "" and "b", so a case can pass an empty argument.
std::vector<std::string> lines_of_file(const fs::path& file) {
  std::vector<std::string> lines;
  if (!fs::exists(file)) return lines;
  std::stringstream text(read_file(file));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

// The student's standard error, shown (not compared) in a report: ten lines.
std::string errors_shown(const std::string& errors) {
  // Nothing written means no heading either, so a report gets this section only when there is
  // something to show.
  if (errors.empty()) return "";
  std::string text = "standard error:\n";
  std::size_t start = 0;
  // The count is tested only while text remains, so ten lines are shown in full and an eleventh
  // turns into "...". For a last line without a line feed, find gives npos, substr stops at the
  // end of the text, and start moves to the end, which ends the loop.
  for (int lines = 0; start < errors.size(); lines++) {
    if (lines == 10) return text + "  ...\n";
    const std::size_t end = errors.find('\n', start);
    text += "  " + visible(errors.substr(start, end - start)) + "\n";
    start = end == std::string::npos ? errors.size() : end + 1;
  }
  return text;
}

}  // namespace

// settings.bwrap and settings.suite_directory must be set before the call. The result is an
// argument vector for run(), with no shell in between, so spaces in paths and arguments need no
// quoting.
std::vector<std::string> sandboxed(const Settings& settings, const fs::path& work,
                                   std::vector<std::string> command) {
  // Everything read-only but the case's directory; the suite itself out of
  // sight, so its expected outputs cannot be read.
  const auto suite = fs::absolute(settings.suite_directory).string();
  std::vector<std::string> argv = {settings.bwrap, "--unshare-all", "--die-with-parent"};
  argv.insert(argv.end(), {"--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc"});
  // bwrap applies its mounts in the order given, later ones on top. The empty tmpfs must therefore
  // follow the read-only view of "/", and the writable directory must come last, or the tmpfs
  // would cover it if it lay below the suite.
  argv.insert(argv.end(), {"--tmpfs", suite, "--bind", work.string(), work.string()});
  argv.insert(argv.end(), {"--chdir", work.string(), "--"});
  argv.insert(argv.end(), command.begin(), command.end());
  return argv;
}

Graded grade_case(const Settings& settings, const Suite& suite, const SuiteCase& each) {
  Graded graded{each.name, each.class_name, each.weight, Verdict::pass, 0, "", 0};
  TemporaryDirectory work("osdemo-grade");
  if (fs::is_directory(each.directory / "files"))
    fs::copy(each.directory / "files", work.path(), fs::copy_options::recursive);
  // A copy, because the settings are shared by all the workers while the args belong to this case
  // alone. They go after the arguments given on the command line.
  auto command = settings.command;
  for (const auto& arg : lines_of_file(each.directory / "args")) command.push_back(arg);
  Run request;
  request.argv = settings.bwrap.empty() ? command : sandboxed(settings, work.path(), command);
  request.environment = case_environment(work.path(), suite.environment);
  request.directory = work.path().string();
  const fs::path answers = each.directory / "answers";
  // A case without answers reads end of file at once instead of waiting for the grader's own
  // input.
  request.input = fs::exists(answers) ? answers.string() : "/dev/null";
  request.limits.seconds = settings.timeout;
  request.limits.output = settings.max_output;
  // MiB to bytes: 1024 << 20 is 1073741824. Zero stays zero, which run() takes as no limit.
  request.limits.memory = settings.memory_mib << 20;
  request.limits.processes = settings.processes;

  const auto started = std::chrono::steady_clock::now();
  // A program that cannot be started makes run() throw. That is left to the caller, since it is a
  // set-up error and not a verdict on the program.
  const Outcome outcome = run(request);
  graded.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  char limit[96];
  switch (outcome.end) {
    case Outcome::End::timed_out:
      graded.verdict = Verdict::timeout;
      std::snprintf(limit, sizeof limit, "no end within %g s: its process group was killed\n",
                    settings.timeout);
      graded.report = limit;
      return graded;
    case Outcome::End::too_much_output:
      graded.verdict = Verdict::too_much_output;
      std::snprintf(limit, sizeof limit,
                    "more than %zu bytes of output: its process group was killed\n",
                    settings.max_output);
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
  if (!settings.bwrap.empty() && outcome.status > 128 && outcome.status < 128 + NSIG &&
      signal_name(outcome.status - 128).starts_with("SIG")) {
    // For example, status 139 gives 139 - 128 = 11, SIGSEGV on Linux. A number that signal_name()
    // does not know comes back as "signal N" in lower case, fails the "SIG" test and is compared
    // below as an ordinary status.
    graded.verdict = Verdict::crash;
    graded.signal = outcome.status - 128;
    graded.report = "ended by " + signal_name(graded.signal) + "\n" + errors_shown(outcome.errors);
    return graded;
  }

  // From here on each difference is appended to the report and the comparison goes on, so the
  // student sees wrong output, a wrong status and wrong files together.
  const fs::path expected = each.directory / "expected";
  if (auto diff = difference("standard output", read_file(expected / "stdout"), outcome.output,
                             settings.whitespace))
    graded.report += *diff;
  const int status = std::stoi(read_file(expected / "status"));
  if (status != outcome.status)
    graded.report += "status: expected " + std::to_string(status) + ", got " +
                     std::to_string(outcome.status) + "\n";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(expected)) files.push_back(entry.path());
  // A directory is listed in no particular order; sorting keeps the report the same from run to
  // run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    if (name == "stdout" || name == "status") continue;
    // What the program left under the name is read only if it is a plain
    // file: a symlink could show what it points to, a pipe would never end.
    const fs::path written = work.path() / name;
    // With an error code, a path that cannot be examined gives a type that is not regular and is
    // reported below, instead of an exception that would stop the whole grading.
    std::error_code error;
    const auto type = fs::symlink_status(written, error).type();
    if (type == fs::file_type::not_found) {
      graded.report += name + ": not written\n";
    } else if (type != fs::file_type::regular) {
      graded.report += name + ": not a plain file\n";
    } else if (auto diff =
                   difference(name, read_file(file), read_file(written), settings.whitespace)) {
      graded.report += *diff;
    }
  }
  // The report doubles as the verdict: empty means pass. Standard error must be added after this
  // test, or a program that merely wrote a warning would fail.
  if (!graded.report.empty()) {
    graded.verdict = Verdict::fail;
    graded.report += errors_shown(outcome.errors);
  }
  return graded;
}
