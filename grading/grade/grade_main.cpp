// osdemo-grade: runs a student's program on every case of a suite and
// compares its output, exit status and files with what the case expects;
// with --class, every student's.
//
//   osdemo grade DIR [options] -- PROGRAM [ARGS...]
//   osdemo grade DIR --class SUBMISSIONS [options] -- PROGRAM [ARGS...]
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <thread>

#include "grading/casework/processes.h"
#include "grading/casework/run.h"
#include "grading/grade/class_grading.h"
#include "grading/grade/class_outputs.h"
#include "grading/grade/grade_options.h"
#include "grading/grade/grade_pool.h"
#include "grading/grade/shards.h"
#include "study/inputs/roster.h"

namespace {

// The program's absolute path, or a set-up error.
std::string checked_program(const std::string& name) {
  const std::string resolved =
      name.find('/') == std::string::npos ? find_on_path(name) : fs::absolute(name).string();
  if (resolved.empty()) stop(name + ": no such program on PATH");
  struct stat info;
  if (stat(resolved.c_str(), &info) != 0) stop(name + ": " + std::strerror(errno));
  if (!S_ISREG(info.st_mode) || access(resolved.c_str(), X_OK) != 0)
    stop(name + ": not an executable file");
  return resolved;
}

bool colour_wanted(const Options& options) {
  const char* no_colour = std::getenv("NO_COLOR");
  return !options.tap && isatty(1) && !(no_colour && *no_colour);
}

// A signal that stops grading (Ctrl-C, SIGTERM, SIGHUP) first kills every
// case under way and what they left, then ends the program as it would have.
// One ignored from the start (nohup) stays ignored.
std::atomic<bool> stopped_by_signal{false};

void stop_cleanly_on_signals() {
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
    stopped_by_signal = true;
    kill_every_run();
    kill_children_until_none();
    std::signal(signal, SIG_DFL);
    pthread_sigmask(SIG_UNBLOCK, &stoppers, nullptr);
    raise(signal);
  }).detach();
}

// Everything a case needs that can be wrong is checked before the first one.
ClassSuites set_up(Options& options) {
  ClassSuites suites;
  try {
    if (options.submissions.empty())
      suites.shared = load_suite(options.directory);
    else
      suites = load_class_suites(options.directory);
    TemporaryDirectory trial("osdemo-grade");  // TMPDIR is writable
  } catch (const std::exception& failure) {
    stop(failure.what());
  }
  if (options.submissions.empty())
    options.grading.command[0] = checked_program(options.grading.command[0]);
  else if (!fs::is_directory(options.submissions))
    stop("no such directory: " + options.submissions);
  if (options.no_sandbox) {
    std::cerr << "osdemo-grade: warning: --no-sandbox: the programs run with your rights, and "
                 "can read the suite and write anywhere you can\n";
  } else {
    try {
      options.grading.sandbox = make_sandbox(options.directory);
      try_sandbox(options.grading.sandbox,
                  options.submissions.empty() ? options.grading.command[0] : "");
    } catch (const std::exception& failure) {
      stop(failure.what());
    }
  }
  if (options.jobs == 0)
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // A case holds about twenty descriptors at its most: no more cases at once
  // than the descriptors allowed leave room for.
  rlimit descriptors{};
  if (getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur != RLIM_INFINITY) {
    const rlim_t room = descriptors.rlim_cur > 36 ? (descriptors.rlim_cur - 16) / 20 : 1;
    options.jobs = static_cast<int>(std::min<rlim_t>(room, static_cast<rlim_t>(options.jobs)));
  }
  const auto& sandbox = options.grading.sandbox;
  const uid_t user = sandbox.drop_to_user ? sandbox.user : geteuid();
  options.grading.processes = user == 0 ? 0 : process_limit(user, options.jobs);
  return suites;
}

std::string suite_name(const Options& options, const std::string& program) {
  return program.empty() ? fs::path(options.directory).filename().string() : program;
}

void write_reports(const std::vector<std::pair<std::string, std::string>>& reports) {
  try {
    for (const auto& [file, text] : reports)
      if (!file.empty()) write_file(file, text);
  } catch (const std::exception& failure) {
    stop(failure.what());
  }
}

// Workers take the cases in turn; the lines come out in the suite's order.
int grade_one(const Options& options, const Suite& suite) {
  std::vector<Task> tasks;
  for (const auto& each : suite.cases) tasks.push_back({&options.grading, &suite, &each});
  std::vector<Graded> results(tasks.size());
  std::vector<bool> done(tasks.size(), false);
  std::size_t printed = 0;
  const bool colour = colour_wanted(options);
  if (options.tap) std::printf("TAP version 13\n1..%zu\n", tasks.size());
  const std::string setup_error = grade_all(tasks, options.jobs, [&](std::size_t i, Graded graded) {
    results[i] = std::move(graded);
    done[i] = true;
    for (; printed < done.size() && done[printed]; printed++) {
      const std::string text = options.tap
                                   ? tap_line(static_cast<int>(printed) + 1, results[printed])
                                   : case_lines(results[printed], colour);
      std::fwrite(text.data(), 1, text.size(), stdout);
    }
    std::fflush(stdout);
  });
  while (stopped_by_signal) pause();  // the signal's thread ends the program
  kill_children_until_none();
  if (!setup_error.empty()) stop(setup_error);
  const Totals sum = totals(results);
  if (const auto mistake = name_likely_mistake(results))
    std::printf("%slooks like: %s (in %d of %d failed cases)\n", options.tap ? "# " : "",
                mistake->rule.c_str(), mistake->cases, mistake->failed);
  std::printf("%s%s", options.tap ? "# " : "", cases_summary(results).c_str());
  const std::string name = suite_name(options, suite.program);
  write_reports(
      {{options.junit, junit_report(name, results)},
       {options.json, json_report(name, results)},
       {options.gradescope, gradescope_report(results, suite.visibility, options.show_expected)}});
  return sum.passed == static_cast<int>(results.size()) ? 0 : 1;
}

bool every_case_passed(const std::vector<StudentResult>& students) {
  return std::all_of(students.begin(), students.end(), [](const StudentResult& student) {
    return student.missing.empty() &&
           totals(student.results).passed == static_cast<int>(student.results.size());
  });
}

// The summary line, then every file asked for; a shard's JSON is its part.
int finish_class(const Options& options, const std::string& name, const std::string& visibility,
                 const std::vector<StudentResult>& students, const Shard* shard,
                 std::size_t class_size) {
  std::printf("%s", class_summary(students).c_str());
  std::fflush(stdout);
  const ClassOutputs outputs{
      options.csv,   shard ? "" : options.json, options.html,     options.gradescope,
      options.junit, options.tap_directory,     options.feedback, options.show_expected,
      visibility};
  try {
    write_class_outputs(outputs, name, students);
    if (shard) write_file(options.json, part_json(name, visibility, students, *shard, class_size));
  } catch (const std::exception& failure) {
    stop(failure.what());
  }
  return every_case_passed(students) ? 0 : 1;
}

int grade_submissions(const Options& options, const ClassSuites& suites) {
  std::vector<Student> students;
  std::optional<Shard> shard;
  std::size_t class_size = 0;
  try {
    const auto roster = options.roster.empty() ? std::vector<std::string>{}
                                               : read_roster(options.roster, options.roster_column);
    students = students_of(options.submissions, options.grading, suites, roster);
    class_size = students.size();
    if (!options.shard.empty()) {
      shard = parse_shard(options.shard);
      std::erase_if(students,
                    [&](const Student& student) { return !in_shard(student.result.id, *shard); });
    }
  } catch (const std::exception& failure) {
    stop(failure.what());
  }
  const std::string setup_error = grade_class(students, options.jobs);
  while (stopped_by_signal) pause();
  kill_children_until_none();
  if (!setup_error.empty()) stop(setup_error);
  std::vector<StudentResult> results;
  for (auto& student : students) {
    name_likely_mistake(student.result.results);
    results.push_back(student.result);
  }
  return finish_class(options, suite_name(options, suites.program()), suites.visibility(), results,
                      shard ? &*shard : nullptr, class_size);
}

// The parts of a sharded grading, joined: the lines and files of the whole
// class graded at once.
int merge(const Options& options) {
  Merged merged;
  try {
    merged = merge_parts(options.merge);
  } catch (const std::exception& failure) {
    stop(failure.what());
  }
  for (const auto& student : merged.students) {
    const std::string line = student_line(student);
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return finish_class(options, merged.suite_name, merged.visibility, merged.students, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  Options options = parse_options(argc, argv);
  if (!options.merge.empty()) return merge(options);
  const ClassSuites suites = set_up(options);
  signal(SIGPIPE, SIG_IGN);
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  stop_cleanly_on_signals();
  return options.submissions.empty() ? grade_one(options, *suites.shared)
                                     : grade_submissions(options, suites);
}
