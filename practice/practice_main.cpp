// osdemo-practice: seeded problems a student solves cell by cell, each
// answer checked at once, the usual wrong rule named when the answers follow
// one; or the problems with their keys, or a printable worksheet and key.
//
//   osdemo practice [--seed S] [--student ID] [--count N] [--reveal]
//                   [--worksheet FILE.html] [--key FILE.html] TOPIC
//   osdemo practice --roster FILE [--roster-column NAME] --seed S [--count N]
//                   [--worksheet DIR] [--key DIR] TOPIC
//   osdemo practice --list
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "practice/marking.h"
#include "practice/sheet_html.h"
#include "practice/text.h"
#include "practice/topics.h"
#include "study/inputs/roster.h"
#include "study/mistakes/answers.h"

namespace {

using namespace practice;

// An empty string means the option was not given; main relies on that for its checks and for
// choosing what to do.
struct Options {
  std::string topic;
  std::string seed;
  std::string student;
  int count = 1;
  bool reveal = false;
  bool list = false;
  bool ascii = false;
  std::string worksheet;
  std::string key;
  std::string roster;
  std::string roster_column;
};

// Status 2, the default, is for a command line that cannot be used; callers pass 1 when the work
// itself fails. As it does not return, code after a call may rely on the condition just checked,
// as main does with its topic pointer.
[[noreturn]] void stop(const std::string& message, int status = 2) {
  std::cerr << "osdemo practice: " << message << "\n";
  std::exit(status);
}

study::ChartStyle terminal_style(bool ascii) {
  // The first of the three variables that is set and not empty decides, in the order of precedence
  // POSIX gives them. NO_COLOR below counts by being set at all, whatever its value.
  const char* locale = std::getenv("LC_ALL");
  if (locale == nullptr || *locale == '\0') locale = std::getenv("LC_CTYPE");
  if (locale == nullptr || *locale == '\0') locale = std::getenv("LANG");
  return study::chart_style_for(isatty(STDOUT_FILENO), std::getenv("NO_COLOR") != nullptr, ascii,
                                locale ? locale : "");
}

// Whether two paths name one file, existing or about to be written.
bool same_file(const std::string& a, const std::string& b) {
  std::error_code error;
  // This catches two names of one existing file, such as a link and its target. The error_code
  // form returns false instead of throwing when the files are not there, and the comparison of
  // paths below then decides.
  if (std::filesystem::equivalent(a, b, error)) return true;
  const auto resolved = [&](const std::string& path) {
    // weakly_canonical resolves the part of the path that exists and tidies the rest, so
    // "key.html" and "./key.html" compare equal before either is written.
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error)
        .lexically_normal();
  };
  return resolved(a) == resolved(b);
}

void write_or_stop(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Closing first flushes the buffer, so a write that fails only at that point, as on a full disk,
  // still shows in the test below.
  out.close();
  if (!out) stop("cannot write " + path, 1);
}

// A sheet and its key of one set of problems, either left out when its
// file is not named.
void write_sheets(const std::vector<Problem>& problems, const std::string& topic,
                  const std::string& student, const std::string& worksheet,
                  const std::string& key) {
  // One heading serves both files, so a worksheet and its key carry the same sheet id and can be
  // matched on paper.
  const SheetHeading heading{topic, student, sheet_id(problems, student)};
  if (!worksheet.empty()) write_or_stop(worksheet, worksheet_html(problems, heading));
  if (!key.empty()) write_or_stop(key, key_html(problems, heading));
}

void make_directory_or_stop(const std::string& path) {
  std::error_code error;
  // Only the last part of the path is made: a missing parent is an error, while a directory that
  // already exists is accepted.
  std::filesystem::create_directory(path, error);
  if (error || !std::filesystem::is_directory(path)) stop("cannot make the directory " + path, 1);
}

// Every student's own problems, as --student gives them: DIR/ID.html, a
// sheet in the --worksheet directory and its key in the --key one.
void write_roster_sheets(const Topic& topic, const Options& options) {
  std::vector<std::string> ids;
  try {
    // The roster is read before any directory is made, so a roster that cannot be read leaves
    // nothing behind.
    ids = read_roster(options.roster, options.roster_column);
  } catch (const std::runtime_error& bad) {
    stop(bad.what(), 1);
  }
  for (const auto* directory : {&options.worksheet, &options.key})
    if (!directory->empty()) make_directory_or_stop(*directory);
  // An empty directory is passed on as an empty path, which write_sheets takes as a file to leave
  // out. Otherwise "keys" and "s1" give "keys/s1.html".
  const auto in = [](const std::string& directory, const std::string& id) {
    return directory.empty() ? directory : directory + "/" + id + ".html";
  };
  // The id takes the place of the student in problem_set, so each student's problems can be had
  // again with the same seed, count and --student.
  for (const auto& id : ids)
    write_sheets(problem_set(topic, options.seed, id, options.count), options.topic, id,
                 in(options.worksheet, id), in(options.key, id));
}

void reveal(const std::vector<Problem>& problems, const study::ChartStyle& style) {
  for (size_t i = 0; i < problems.size(); i++) {
    if (i > 0) std::cout << "\n";
    std::cout << problem_text(problems[i], int(i + 1), int(problems.size())) << "\n"
              << key_text(problems[i]) << "\n"
              << explanation_text(problems[i], style);
  }
}

// One question a line; on a terminal the answer is typed after it, piped
// answers are read a line each. Returns false when the answers end early.
bool ask(Marking& marking, bool typed) {
  // The reference stays good through the loop because marking.answer changes only the stored
  // answers, not the problems.
  const auto& problems = marking.problems();
  for (size_t p = 0; p < problems.size(); p++) {
    std::cout << (p > 0 ? "\n" : "") << problem_text(problems[p], int(p + 1), int(problems.size()))
              << "\n";
    for (size_t c = 0; c < problems[p].cells.size(); c++) {
      const Cell& cell = problems[p].cells[c];
      std::string answer;
      // An answer that cannot be read as one is asked for again, not marked.
      for (;;) {
        // The flush puts the question on the screen before getline waits. With piped input no
        // typed Enter ends the line, so the question ends it itself.
        std::cout << question_of(cell) << (typed ? " " : "\n") << std::flush;
        // Answers given before the input ended stay in marking, so the caller can still score
        // them.
        if (!std::getline(std::cin, answer)) return false;
        const auto again = request_again(cell, answer);
        if (!again) break;
        std::cout << *again << "\n";
      }
      std::cout << marking.answer(p, c, answer) << "\n";
    }
  }
  return true;
}

void practise(const std::vector<Problem>& problems, const study::ChartStyle& style) {
  // Marking gets a copy, which leaves the caller's list for the explanations below.
  Marking marking(problems);
  // Standard input alone decides this: answers typed at a terminal count as typed even when the
  // output goes to a file.
  const bool complete = ask(marking, isatty(STDIN_FILENO));
  // Input that ended early leaves the output just after a question, so its line is finished here.
  if (!complete) std::cout << "\n";
  // Unanswered cells count in the total: 3 right answers out of 8 cells print "3 of 8" even if
  // only 4 were answered.
  std::cout << "\nscore: " << marking.right_answers() << " of " << marking.cells() << "\n";
  if (const auto mistake = marking.mistake()) std::cout << "looks like: " << *mistake << "\n";
  for (const Problem& problem : problems) std::cout << "\n" << explanation_text(problem, style);
  // This comes last because stop ends the program; the score and the explanations have been
  // printed by then, and the status of 1 tells a script that answers were missing.
  if (!complete) stop("the answers ended before the questions did", 1);
}

void list_topics() {
  for (const Topic& topic : topics())
    std::printf("%-26s %s\n", topic.name.c_str(), topic.summary.c_str());
}

Options parse(int argc, char** argv) {
  Options options;
  CLI::App app{"Seeded problems to solve cell by cell, each answer checked at once.",
               "osdemo practice"};
  app.add_option("TOPIC", options.topic, "what to practise (--list shows the topics)");
  app.add_option("--seed", options.seed, "a number or a word: the same seed, the same problems")
      ->type_name("S");
  app.add_option("--student", options.student, "problems of this student's own, from --seed")
      ->type_name("ID");
  // A count outside 1 to 50 is raised by the parser as a ParseError, so it ends in stop below like
  // any other bad option.
  app.add_option("--count", options.count, "how many problems (default 1)")
      ->type_name("N")
      ->check(CLI::Range(1, 50));
  app.add_flag("--reveal", options.reveal, "print the problems with their keys, ask nothing");
  app.add_flag("--list", options.list, "list the topics and stop");
  app.add_flag("--ascii", options.ascii, "draw the charts in ASCII");
  app.add_option("--worksheet", options.worksheet, "write a printable worksheet")
      ->type_name("FILE.html");
  app.add_option("--key", options.key, "write the worksheet's answer key")->type_name("FILE.html");
  app.add_option("--roster", options.roster,
                 "a sheet of their own for every student of a CSV roster: --worksheet and --key "
                 "name directories")
      ->type_name("FILE");
  app.add_option("--roster-column", options.roster_column,
                 "the roster's column of ids, by its heading (default the first)")
      ->type_name("NAME");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // A request for help also arrives as a ParseError, with exit code 0; app.exit prints the help
    // text and returns the status. Real errors go through stop and get its prefix and status 2.
    if (error.get_exit_code() == 0) std::exit(app.exit(error));
    stop(error.what());
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = parse(argc, argv);
  // Handled before the topic is required, so --list works alone.
  if (options.list) {
    list_topics();
    return 0;
  }
  if (options.topic.empty()) stop("a TOPIC is required (--list shows them)");
  const Topic* topic = topic_named(options.topic);
  if (topic == nullptr) stop("no topic named " + options.topic + " (--list shows them)");
  // This has to be tested before a seed is filled in from the clock further down, after which a
  // missing --seed could no longer be told from a given one.
  if (!options.student.empty() && options.seed.empty()) stop("--student needs the course's --seed");
  if (!options.roster.empty()) {
    if (!options.student.empty()) stop("--roster and --student: a roster names the students");
    if (options.seed.empty()) stop("--roster needs the course's --seed");
    if (options.worksheet.empty() && options.key.empty())
      stop("--roster writes sheets: give --worksheet DIR, --key DIR or both");
  } else if (!options.roster_column.empty()) {
    stop("--roster-column needs --roster");
  }
  // The test covers directories too: with --roster both would hold the same ID.html names, and
  // each key would overwrite its sheet.
  if (!options.worksheet.empty() && !options.key.empty() &&
      same_file(options.worksheet, options.key))
    stop("--worksheet and --key name the same file: the key would take the sheet's place");
  if (options.seed.empty()) {
    // The clock count modulo 100000 gives a seed from 0 to 99999, short enough to type again. It
    // is stored in options as if it had been given, so the code below needs no special case.
    options.seed =
        std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 100000);
    std::cout << "seed " << options.seed << " (--seed " << options.seed
              << " gives these problems again)\n";
  }
  if (!options.roster.empty()) {
    write_roster_sheets(*topic, options);
    return 0;
  }
  const auto problems = problem_set(*topic, options.seed, options.student, options.count);
  // Writing either file replaces the session at the terminal: no question is asked, and --reveal
  // has no effect.
  if (!options.worksheet.empty() || !options.key.empty()) {
    write_sheets(problems, options.topic, options.student, options.worksheet, options.key);
    return 0;
  }
  const auto style = terminal_style(options.ascii);
  if (options.reveal)
    reveal(problems, style);
  else
    practise(problems, style);
}
