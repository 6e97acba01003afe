// grade_case.cpp: one case: its working directory, the run, the verdict
// and the report of what differs.
#include "grading/grade/grade_case.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>

#include "grading/casework/run.h"
#include "grading/grade/terminal_text.h"
#include "study/mistakes/diagnosis.h"

namespace {

std::vector<std::string> lines_of_file(const fs::path& file) {
  std::vector<std::string> lines;
  if (!fs::exists(file)) return lines;
  std::stringstream text(read_file(file));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

// What a program that did not end by itself had printed last: the end of
// its standard output, five lines at most, each cut to its last bytes.
std::string output_tail(std::string_view output) {
  if (output.empty()) return "no standard output before it ended\n";
  if (output.back() == '\n') output.remove_suffix(1);
  const std::size_t most = 5;
  std::vector<std::string_view> last;  // from the end; one more tells there were more
  for (std::size_t end = output.size(); last.size() <= most;) {
    const std::size_t newline = end == 0 ? std::string_view::npos : output.rfind('\n', end - 1);
    const std::size_t from = newline == std::string_view::npos ? 0 : newline + 1;
    last.push_back(output.substr(from, end - from));
    if (newline == std::string_view::npos) break;
    end = newline;
  }
  const bool more = last.size() > most;
  if (more) last.pop_back();
  std::string text =
      more ? "standard output before it ended, its last " + std::to_string(most) + " lines:\n"
           : "standard output before it ended:\n";
  for (auto line = last.rbegin(); line != last.rend(); ++line)
    text += "  " + visible_window(*line, line->size()) + "\n";
  return text;
}

std::set<std::string> names_in(const fs::path& directory) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(directory, error))
    names.insert(entry.path().filename().string());
  return names;
}

// The screen image of a diagram drawn headless is not compared.
std::string screen_file(const Suite& suite) {
  const auto found = suite.environment.find("OSDEMO_SCREEN");
  if (found == suite.environment.end() || !found->second.starts_with("png:")) return "";
  return found->second.substr(4);
}

Run request_for(const Settings& settings, const Suite& suite, const SuiteCase& each,
                const fs::path& work) {
  auto command = settings.command;
  for (const auto& arg : lines_of_file(each.directory / "args")) command.push_back(arg);
  const bool sandboxed = !settings.sandbox.bwrap.empty();
  Run request;
  request.argv = sandboxed ? ::sandboxed(settings.sandbox, work, command) : command;
  request.environment =
      case_environment(sandboxed ? fs::path(sandbox_home) : work, suite.environment);
  request.directory = work.string();
  const fs::path answers = each.directory / "answers";
  request.input = fs::exists(answers) ? answers.string() : "/dev/null";
  request.limits.seconds = settings.timeout;
  request.limits.output = settings.max_output;
  request.limits.memory = settings.memory_mib << 20;
  request.limits.processes = settings.processes;
  request.sandboxed = sandboxed;
  request.drop_to_user = sandboxed && settings.sandbox.drop_to_user;
  request.user = settings.sandbox.user;
  request.group = settings.sandbox.group;
  return request;
}

// The run; once more when bwrap itself could not lay the sandbox out: a
// place it covers was removed meanwhile (osdemo uninstalled while grading).
Outcome run_case(const Settings& settings, const Suite& suite, const SuiteCase& each,
                 const fs::path& work) {
  Outcome outcome = run(request_for(settings, suite, each, work));
  const bool not_laid_out = !settings.sandbox.bwrap.empty() &&
                            outcome.end == Outcome::End::exited && outcome.status == 1 &&
                            outcome.output.empty() && outcome.errors.starts_with("bwrap: Can't ");
  return not_laid_out ? run(request_for(settings, suite, each, work)) : outcome;
}

// A limit the grader set, or a signal: the verdict without comparing.
bool ended_early(const Outcome& outcome, const Settings& settings, Graded& graded) {
  char limit[112];
  switch (outcome.end) {
    case Outcome::End::timed_out:
      std::snprintf(limit, sizeof limit, "no end within %g s: its process group was killed\n",
                    settings.timeout);
      graded.verdict = Verdict::timeout;
      break;
    case Outcome::End::processor_time:
      std::snprintf(limit, sizeof limit,
                    "more than %ld s of processor time: its process group was killed\n",
                    processor_limit(settings.timeout));
      graded.verdict = Verdict::timeout;
      break;
    case Outcome::End::too_much_output:
      std::snprintf(limit, sizeof limit,
                    "more than %zu bytes of output: its process group was killed\n",
                    settings.max_output);
      graded.verdict = Verdict::too_much_output;
      break;
    case Outcome::End::signalled:
      graded.verdict = Verdict::crash;
      graded.signal = outcome.status;
      graded.report = "ended by " + signal_name(outcome.status) + "\n" +
                      errors_excerpt(outcome.errors) + output_tail(outcome.output);
      return true;
    case Outcome::End::exited:
      return false;
  }
  graded.report = limit;
  if (graded.verdict == Verdict::timeout) graded.report += output_tail(outcome.output);
  return true;
}

// One expected file against what the working directory holds under its name.
std::string compare_file(const std::string& name, const fs::path& expected, const fs::path& work,
                         const SuiteCase& each, Whitespace mode) {
  const fs::path given = each.directory / "files" / name;
  const bool input =
      fs::exists(given) && !file_difference(name, expected, given, Whitespace::exact);
  // What the program left under the name is read only if it is a plain
  // file: a symlink could show what it points to, a pipe would never end.
  const fs::path written = work / name;
  std::error_code error;
  const auto type = fs::symlink_status(written, error).type();
  if (type == fs::file_type::not_found) return name + (input ? " removed\n" : ": not written\n");
  if (type != fs::file_type::regular) return name + ": not a plain file\n";
  std::optional<std::string> diff;
  try {
    diff = file_difference(name, expected, written, mode);
  } catch (const std::exception&) {
    return name + ": cannot be read\n";
  }
  if (!diff) return "";
  if (input) diff->replace(0, name.size() + std::string(" differs").size(), name + " changed");
  return *diff;
}

// What the working directory holds besides the files wanted: the first
// twenty by name, and how many more (a program may leave millions).
std::string unexpected_entries(const fs::path& work, const std::set<std::string>& wanted,
                               const std::string& screen) {
  const std::size_t named = 20;
  std::set<std::string> first;
  long more = 0;
  std::error_code error;
  for (fs::directory_iterator it(work, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (wanted.contains(name) || name == screen) continue;
    first.insert(name);
    if (first.size() > named) first.erase(std::prev(first.end())), more++;
  }
  std::string report;
  for (const auto& name : first) {
    report += (fs::is_directory(fs::symlink_status(work / name, error)) ? "unexpected directory "
                                                                        : "unexpected file ") +
              terminal_line(name) + "\n";
  }
  if (more > 0) report += "... " + std::to_string(more) + " more unexpected\n";
  return report;
}

// expected/ holds every file the working directory holds after the run.
std::string compare_files(const Settings& settings, const Suite& suite, const SuiteCase& each,
                          const fs::path& work) {
  const fs::path expected = each.directory / "expected";
  const Whitespace mode = settings.whitespace_files ? settings.whitespace : Whitespace::exact;
  std::set<std::string> wanted = names_in(expected);
  wanted.erase("stdout");
  wanted.erase("status");
  std::string report;
  for (const auto& name : wanted) report += compare_file(name, expected / name, work, each, mode);
  // A symbolic link the case made stays as it was.
  for (const auto& link : read_links(each.directory / "links")) {
    if (!link.symbolic) continue;
    wanted.insert(link.name);
    std::error_code error;
    if (!fs::is_symlink(work / link.name) ||
        fs::read_symlink(work / link.name, error) != link.target)
      report += link.name + " changed: no longer a symbolic link to " + link.target + "\n";
  }
  return report + unexpected_entries(work, wanted, screen_file(suite));
}

// The usual wrong rules whose figures the program printed.
std::vector<std::string> rules_shown(const Suite& suite, const SuiteCase& each,
                                     const std::string& printed) {
  const fs::path answers = each.directory / "answers";
  if (suite.program.empty() || !fs::exists(answers)) return {};
  return practice::rules_shown(suite.program, read_file(answers), printed);
}

}  // namespace

Graded grade_case(const Settings& settings, const Suite& suite, const SuiteCase& each) {
  Graded graded{each.name, each.class_name, each.weight, Verdict::pass, 0, "", 0, {}};
  TemporaryDirectory work("osdemo-grade");
  if (fs::is_directory(each.directory / "files"))
    fs::copy(each.directory / "files", work.path(), fs::copy_options::recursive);
  make_links(work.path(), read_links(each.directory / "links"));
  hand_over(settings.sandbox, work.path());

  const auto started = std::chrono::steady_clock::now();
  const Outcome outcome = run_case(settings, suite, each, work.path());
  graded.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (ended_early(outcome, settings, graded)) return graded;

  // A program may have shut its own directory: it is opened to be read.
  std::error_code error;
  fs::permissions(work.path(), fs::perms::owner_all, fs::perm_options::add, error);
  if (auto diff = difference("standard output", read_file(each.directory / "expected" / "stdout"),
                             outcome.output, settings.whitespace))
    graded.report += *diff;
  if (each.status != outcome.status)
    graded.report += "status: expected " + std::to_string(each.status) + ", got " +
                     std::to_string(outcome.status) + "\n";
  graded.report += compare_files(settings, suite, each, work.path());
  if (!graded.report.empty()) {
    graded.verdict = Verdict::fail;
    graded.report += errors_excerpt(outcome.errors);
    graded.rules_shown = rules_shown(suite, each, outcome.output);
  }
  return graded;
}
