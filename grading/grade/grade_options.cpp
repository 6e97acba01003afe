// grade_options.cpp: the options before --, PROGRAM and its ARGS after it.
#include "grading/grade/grade_options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>

#include "grading/grade/terminal_text.h"

namespace {

// A limit: a number above 0 that is finite ("nan" and "inf" are not).
const CLI::Validator positive_finite(
    [](std::string& text) {
      // CLI11 takes an empty string as success and any other as the error shown. std::stod stops
      // at the first character it cannot use, so the length it reports must cover the whole text:
      // "5s" gives 5 with one character used of two and is refused. Text with no number, or one
      // too large for a double, throws and falls through to the same message.
      try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size() && std::isfinite(value) && value > 0) return std::string();
      } catch (const std::exception&) {
      }
      return "not a positive finite number: " + text;
    },
    "POSITIVE");

// Gives the index of the first "--", or argc when there is none. Help is noticed only before it,
// so in "osdemo-grade suite -- prog -h" the result is 2 and help stays false: that -h belongs to
// the program.
int separator_of(int argc, char** argv, bool& help) {
  int separator = 1;
  for (; separator < argc && std::string(argv[separator]) != "--"; separator++)
    help = help || std::string(argv[separator]) == "-h" || std::string(argv[separator]) == "--help";
  return separator;
}

// CLI11 keeps references to these fields and writes them during parse, so options must stay in
// place until then. A field whose option is not given keeps the default it has in Settings.
void add_limits(CLI::App& app, Options& options) {
  app.add_option("--timeout", options.grading.timeout, "seconds per case (default 5)")
      ->type_name("SECONDS")
      ->check(positive_finite);
  app.add_option("--max-output", options.grading.max_output,
                 "bytes of output per case (default 1048576)")
      ->type_name("BYTES")
      ->check(positive_finite);
  app.add_option("--memory", options.grading.memory_mib,
                 "MiB of address space per case, 0 for no limit (default 1024)")
      ->type_name("MIB")
      ->check(CLI::NonNegativeNumber);
  // The range refuses 0, so a jobs of 0 after parsing means that the option was not given; set_up
  // then puts the number of processors there.
  app.add_option("-j,--jobs", options.jobs, "cases run at once (default: the processors)")
      ->type_name("N")
      ->check(CLI::Range(1, 256));
}

// Shared by grading and merging, so an output added here is offered by both.
void add_reports(CLI::App& app, Options& options) {
  app.add_option("--junit", options.junit,
                 "write JUnit XML to FILE; with --class, DIR/ID.xml per student")
      ->type_name("FILE|DIR");
  app.add_option("--json", options.json, "write the results as JSON to FILE")->type_name("FILE");
  app.add_option("--gradescope", options.gradescope,
                 "write an autograder results.json to FILE; with --class, DIR/ID.json per student")
      ->type_name("FILE|DIR");
  // The value may be left out, which leaves tap_directory empty just as when --tap is absent.
  // Whoever needs the difference has to ask app.count("--tap").
  app.add_option("--tap", options.tap_directory,
                 "standard output in TAP only; with --class, DIR/ID.tap per student")
      ->type_name("[DIR]")
      ->expected(0, 1);
  app.add_option("--csv", options.csv, "with --class: write the gradebook to FILE")
      ->type_name("FILE");
  app.add_option("--html", options.html, "with --class: write the class report to FILE")
      ->type_name("FILE");
  app.add_option("--feedback", options.feedback,
                 "with --class: DIR/ID.txt and DIR/ID.html, each student's feedback")
      ->type_name("DIR");
  app.add_flag("--show-expected", options.show_expected,
               "feedback and the autograder's results show the expected lines of a diff too");
}

// The options that need --class, and --tap's directory, which only it has.
void check_class_options(const CLI::App& app, const Options& options) {
  const bool tap = app.count("--tap") > 0;
  if (!options.shard.empty() && options.json.empty())
    stop("--shard needs --json FILE, where the shard's part of the results goes");
  if (options.submissions.empty()) {
    // The first entry spells out std::pair so that the bare braces after it take its type.
    // --roster-column needs no entry: it already requires --roster, which is listed.
    for (const auto& [name, value] : {std::pair{"--csv", options.csv},
                                      {"--roster", options.roster},
                                      {"--html", options.html},
                                      {"--feedback", options.feedback},
                                      {"--shard", options.shard}})
      if (!value.empty()) stop(std::string(name) + " needs --class");
    if (!options.tap_directory.empty())
      stop("--tap takes a directory only with --class (alone, TAP goes to standard output)");
  } else if (tap && options.tap_directory.empty()) {
    stop("with --class, --tap names the directory of the students' TAP files: --tap DIR");
  }
}

// Looked for before any parsing, because a merge has its own set of options and no PROGRAM. The
// search ends at "--", so a graded program may have a --merge argument of its own.
bool merging(int argc, char** argv) {
  for (int i = 1; i < argc && std::string(argv[i]) != "--"; i++)
    if (std::string(argv[i]) == "--merge") return true;
  return false;
}

// osdemo grade --merge PART... with the class's outputs.
Options parse_merge_options(int argc, char** argv) {
  Options options;
  CLI::App app{
      "Joins the parts of a class graded in shards (--shard K/N) into the results of "
      "the whole class.",
      "osdemo grade --merge"};
  // At least one part and no upper bound. This keeps options.merge non-empty after a successful
  // parse, which is how main tells a merge from a grading.
  app.add_option("--merge", options.merge, "the parts, one per shard")
      ->type_name("PART...")
      ->required()
      ->expected(1, -1);
  add_reports(app, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 reports a request for help as an exception too, with exit code 0; app.exit prints the
    // help. Real mistakes go through stop, so they end with status 2 and not with CLI11's own
    // codes.
    if (error.get_exit_code() == 0) std::exit(app.exit(error));
    stop(error.what());
  }
  // Merged results are always a whole class's, so TAP needs a directory here as it does with
  // --class.
  if (app.count("--tap") > 0 && options.tap_directory.empty())
    stop("with --merge, --tap names the directory of the students' TAP files: --tap DIR");
  return options;
}

}  // namespace

// Status 2 keeps set-up errors apart from the 1 that main returns when some case did not pass.
// std::exit does not unwind the stack, so a caller's local objects are not destroyed: whatever
// relies on its destructor must be gone before this call.
void stop(const std::string& message) {
  std::cerr << "osdemo-grade: " << terminal_line(message) << "\n";
  std::exit(2);
}

Options parse_options(int argc, char** argv) {
  if (merging(argc, argv)) return parse_merge_options(argc, argv);
  Options options;
  bool help = false;
  const int separator = separator_of(argc, argv, help);
  // A request for help needs no program, so it goes on to the parser, which prints the help and
  // ends the program.
  if (separator == argc && !help)
    stop("no program to grade (give it after --: osdemo grade DIR -- PROGRAM)");
  CLI::App app{"Grades a program against a suite of osdemo cases.", "osdemo grade"};
  app.add_option("DIR", options.directory, "the suite's directory")->required();
  add_limits(app, options);
  std::string whitespace = "exact";
  app.add_option("--whitespace", whitespace,
                 "exact, trailing or all, for standard output (default exact)")
      ->type_name("RULE")
      ->check(CLI::IsMember({"exact", "trailing", "all"}));
  app.add_flag("--whitespace-files", options.grading.whitespace_files,
               "the --whitespace rule for the files written too");
  add_reports(app, options);
  app.add_option("--class", options.submissions,
                 "grade every student: SUBMISSIONS holds a directory per student, and PROGRAM "
                 "is taken in each")
      ->type_name("SUBMISSIONS");
  auto* roster = app.add_option("--roster", options.roster,
                                "with --class: a CSV roster; each of its students has a row")
                     ->type_name("FILE");
  app.add_option("--roster-column", options.roster_column,
                 "the roster's id column, named by its heading (default: the first column)")
      ->type_name("NAME")
      ->needs(roster);
  app.add_option("--shard", options.shard,
                 "with --class: grade the share K of N of the students, its part in --json")
      ->type_name("K/N");
  app.add_flag("--no-sandbox", options.no_sandbox,
               "run the programs without the sandbox, with the grader's own rights");
  bool sandbox = true;
  app.add_flag("--sandbox", sandbox, "run each case in the sandbox (the default)");
  app.footer(
      "Options come before --; PROGRAM and its ARGS follow it:\n  osdemo grade DIR [OPTIONS] -- "
      "PROGRAM [ARGS...]\nThe parts of a class graded in shards are joined with\n  osdemo grade "
      "--merge PART... [--csv FILE] [--json FILE] [--html FILE] [--feedback DIR] ...");
  // Passing separator as the argument count hides "--" and what follows from CLI11. For
  // "osdemo-grade suite -j 4 -- prog -x" it is 4: the parser sees suite, -j and 4, and the loop
  // below collects prog and -x untouched.
  try {
    app.parse(separator, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) std::exit(app.exit(error));
    stop(error.what());
  }
  // IsMember has let through three words only, so the last branch stands for "exact".
  options.grading.whitespace = whitespace == "all"        ? Whitespace::all
                               : whitespace == "trailing" ? Whitespace::trailing
                                                          : Whitespace::exact;
  // Catches a "--" with nothing after it: with three arguments and separator 2, 2 >= 2 stops. The
  // command therefore has at least one element, and set_up relies on that when it reads
  // command[0].
  if (separator >= argc - 1)
    stop("no program to grade (give it after --: osdemo grade DIR -- PROGRAM)");
  check_class_options(app, options);
  // True only for TAP on standard output; with --class the files in tap_directory take its place.
  options.tap = app.count("--tap") > 0 && options.submissions.empty();
  for (int i = separator + 1; i < argc; i++) options.grading.command.push_back(argv[i]);
  return options;
}
