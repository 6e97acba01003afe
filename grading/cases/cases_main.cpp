// osdemo-cases: writes seeded test cases of one of the sixteen programs,
// with the expected output of each from running osdemo's own program on it.
//
//   osdemo cases NAME --seed SEED [--count N] [--out DIR] [--class C]
//   osdemo cases NAME --roster FILE --seed COURSE --out DIR [--count N] [--class C]
//   osdemo cases NAME --classes
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>

#include "grading/cases/generate.h"
#include "grading/casework/casefiles.h"
#include "grading/casework/run.h"
#include "study/inputs/roster.h"

namespace {

struct Options {
  std::string program;
  std::string seed;
  int count = 0;
  std::string out;
  std::string only_class;
  bool list_classes = false;
  std::string roster;
  std::string roster_column;  // empty: the first
  std::string student;        // a suite of this student's own, from the course's seed
};

[[noreturn]] void stop(const std::string& message) {
  std::cerr << "osdemo-cases: " << message << "\n";
  std::exit(2);
}

// Each case draws from its own generator, so a case does not change when the
// count does.
Random case_random(const Options& options, int index) {
  std::uint64_t hash = hash_text(options.seed);
  if (!options.student.empty())
    hash = hash_text(std::string(1, '\0') + "student " + options.student, hash);
  hash = hash_text(std::string(1, '\0') + options.program, hash);
  return Random(hash_text(std::string(1, '\0') + std::to_string(index), hash));
}

// Runs osdemo's own program on the case in a fresh directory; its output,
// status and the files it writes are what the case expects.
void write_expected(const fs::path& program, const fs::path& case_dir, const Case& made,
                    const ProgramCases& cases, const std::string& name) {
  TemporaryDirectory work("osdemo-cases");
  for (const auto& [file, bytes] : made.files) write_file(work.path() / file, bytes);
  make_links(work.path(), made.links);
  Run request;
  request.argv = {program.string()};
  request.argv.insert(request.argv.end(), made.args.begin(), made.args.end());
  request.environment = case_environment(work.path(), cases.environment);
  request.directory = work.path().string();
  request.input = (case_dir / "answers").string();
  request.limits.seconds = 30;
  request.limits.output = 64 << 20;
  request.limits.memory = 0;  // a sanitizer build maps far more than it uses
  const Outcome outcome = run(request);
  if (outcome.end != Outcome::End::exited)
    stop(program.filename().string() + " did not end normally on case " + name);
  const fs::path expected = case_dir / "expected";
  fs::create_directory(expected);
  write_file(expected / "stdout", outcome.output);
  write_file(expected / "status", std::to_string(outcome.status) + "\n");
  for (const auto& [file, bytes] : files_after_run(work.path(), cases.environment))
    write_file(expected / file, bytes);
}

void write_case(const fs::path& case_dir, const Case& made) {
  fs::create_directory(case_dir);
  write_file(case_dir / "answers", joined(made.answers));
  if (!made.args.empty()) {
    std::string lines;
    for (const auto& arg : made.args) lines += arg + "\n";
    write_file(case_dir / "args", lines);
  }
  if (!made.links.empty()) write_file(case_dir / "links", links_text(made.links));
  if (!made.files.empty()) {
    fs::create_directory(case_dir / "files");
    for (const auto& [file, bytes] : made.files) write_file(case_dir / "files" / file, bytes);
  }
}

void list_classes(const ProgramCases& cases) {
  for (const auto& kind : cases.classes)
    std::printf("%-22s %s\n", kind.name.c_str(), kind.summary.c_str());
}

// The suite is made beside DIR and renamed to it when complete, so a failed
// run never leaves half a suite, and an existing one is never mixed into.
void write_suite(const Options& options, const ProgramCases& cases) {
  const fs::path program = own_directory() / options.program;
  if (access(program.c_str(), X_OK) != 0) stop("cannot find " + program.string());
  const fs::path out =
      options.out.empty() ? fs::path("cases") / options.program : fs::path(options.out);
  std::error_code error;
  if (fs::exists(out) && !(fs::is_directory(out) && fs::is_empty(out, error)))
    stop(out.string() + " already exists (choose another --out, or remove it)");
  if (!out.parent_path().empty()) fs::create_directories(out.parent_path(), error);
  std::string partial = out.string() + ".partial-XXXXXX";
  if (mkdtemp(partial.data()) == nullptr)
    stop("cannot make " + partial + ": " + std::strerror(errno));

  std::vector<const CaseClass*> chosen;
  for (const auto& kind : cases.classes)
    if (options.only_class.empty() || kind.name == options.only_class) chosen.push_back(&kind);
  nlohmann::json list = nlohmann::json::array();
  try {
    for (int i = 0; i < options.count; i++) {
      const CaseClass& kind = *chosen[i % chosen.size()];
      Random random = case_random(options, i);
      const Case made = kind.make(random);
      char name[80];
      std::snprintf(name, sizeof name, "%03d-%s", i + 1, kind.name.c_str());
      write_case(fs::path(partial) / name, made);
      write_expected(program, fs::path(partial) / name, made, cases, name);
      list.push_back({{"name", name}, {"class", kind.name}, {"description", made.description}});
    }
    nlohmann::json suite = {{"program", options.program}, {"seed", options.seed}, {"cases", list}};
    if (!options.student.empty()) suite["student"] = options.student;
    if (!cases.environment.empty()) suite["environment"] = cases.environment;
    write_file(fs::path(partial) / "suite.json", suite.dump(2) + "\n");
  } catch (const std::exception& failure) {
    fs::remove_all(partial, error);
    stop(failure.what());
  }
  if (fs::exists(out)) fs::remove(out, error);
  if (std::rename(partial.c_str(), out.c_str()) != 0) {
    fs::remove_all(partial, error);
    stop("cannot make " + out.string() + ": " + std::strerror(errno));
  }
  std::printf("%d %s of %s in %s\n", options.count, options.count == 1 ? "case" : "cases",
              options.program.c_str(), out.c_str());
}

// One suite per student of the roster, DIR/ID, each from the course's seed
// and the student's id.
void write_class(Options options, const ProgramCases& cases) {
  if (options.out.empty()) stop("--roster needs --out DIR, where the students' suites go");
  std::error_code error;
  if (fs::exists(options.out) &&
      !(fs::is_directory(options.out) && fs::is_empty(options.out, error)))
    stop(options.out + " already exists (choose another --out, or remove it)");
  std::vector<std::string> ids;
  try {
    ids = read_roster(options.roster, options.roster_column);
  } catch (const std::runtime_error& bad) {
    stop(bad.what());
  }
  const fs::path out = options.out;
  for (const auto& id : ids) {
    options.student = id;
    options.out = (out / id).string();
    write_suite(options, cases);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App app{"Writes seeded test cases of an osdemo program, with their expected output.",
               "osdemo cases"};
  app.add_option("NAME", options.program, "one of the sixteen programs")->required();
  app.add_option("--seed", options.seed, "a number or a word: the same seed, the same cases")
      ->type_name("SEED");
  app.add_option("--count", options.count, "how many cases (default: one of each class)")
      ->type_name("N")
      ->check(CLI::Range(1, 999));
  app.add_option("--out", options.out, "the suite's directory (default: cases/NAME)")
      ->type_name("DIR");
  app.add_option("--class", options.only_class, "only cases of this class")->type_name("CLASS");
  app.add_flag("--classes", options.list_classes, "list the program's classes and stop");
  auto* roster =
      app.add_option("--roster", options.roster,
                     "a CSV roster: one suite per student, DIR/ID, ids from the first column")
          ->type_name("FILE");
  app.add_option("--roster-column", options.roster_column,
                 "the roster's id column, named by its heading (default: the first column)")
      ->type_name("NAME")
      ->needs(roster);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return app.exit(error);
    stop(error.what());
  }
  const ProgramCases* cases = cases_for(options.program);
  if (cases == nullptr) stop("no program named " + options.program + " (osdemo list shows them)");
  if (options.list_classes) {
    list_classes(*cases);
    return 0;
  }
  if (options.seed.empty()) stop("--seed is required (a number or a word)");
  bool known = options.only_class.empty();
  for (const auto& kind : cases->classes) known = known || kind.name == options.only_class;
  if (!known)
    stop("no class " + options.only_class + " of " + options.program + " (--classes lists them)");
  if (options.count == 0)
    options.count = options.only_class.empty() ? static_cast<int>(cases->classes.size()) : 1;
  if (options.roster.empty())
    write_suite(options, *cases);
  else
    write_class(options, *cases);
}
