// suite.cpp: reading suite.json and checking the cases it lists.
#include "grading/grade/suite.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

// Being a std::runtime_error, what this throws passes through load_suite's handler for JSON
// exceptions unchanged.
[[noreturn]] void bad_suite(const fs::path& file, const std::string& what) {
  throw std::runtime_error(file.string() + ": " + what);
}

// expected/status: an exit status, 0 to 255, and a line feed.
int expected_status(const fs::path& file) {
  std::string text;
  try {
    text = read_file(file);
  } catch (const std::exception&) {
    bad_suite(file, "cannot be read");
  }
  // Takes off one line feed only; a second one stops the number early and is refused below.
  if (text.ends_with('\n')) text.pop_back();
  int status = -1;
  // from_chars skips no blanks and takes no plus sign. Empty text and a number too big for an int
  // set "error", "12x" leaves "end" short of the text's end, and "-1" and "300" are read but fall
  // outside the range.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), status);
  if (error != std::errc() || end != text.data() + text.size() || status < 0 || status > 255)
    bad_suite(file, "\"" + text.substr(0, 20) + "\" is not an exit status (0 to 255)");
  return status;
}

// The words for check_entries' message; the default also serves an entry whose type could not be
// found out.
std::string kind_of(fs::file_type type) {
  switch (type) {
    case fs::file_type::symlink:
      return "a symbolic link";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::socket:
      return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    default:
      return "not a regular file";
  }
}

// A suite is data: regular files and directories, none reached through a
// link (it could lead out of the suite), no pipe (reading it would wait).
void check_entries(const fs::path& directory) {
  std::error_code error;
  // increment(error) reports a failure instead of throwing, and the loop then ends, so the check
  // after it tells a failed walk from a finished one.
  for (auto it = fs::recursive_directory_iterator(directory, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // symlink_status looks at the entry itself; status would follow a link and report its target.
    const auto type = it->symlink_status(error).type();
    if (type != fs::file_type::regular && type != fs::file_type::directory)
      bad_suite(it->path(), kind_of(type) + ": a suite holds regular files and directories only");
  }
  if (error) bad_suite(directory, "cannot be read: " + error.message());
}

// Both forms of suite go through here. The name must be a single path component, so that the
// case's directory lies directly in the suite; "status" is filled in from the expected files.
void check_case(SuiteCase& each, const fs::path& file) {
  if (each.name.empty() || each.name.find('/') != std::string::npos || each.name == "." ||
      each.name == "..")
    bad_suite(file, "\"" + each.name + "\" is not a case directory's name");
  if (!fs::is_directory(each.directory / "expected"))
    bad_suite(file, "case " + each.name + " has no directory expected/");
  if (!fs::is_regular_file(each.directory / "expected" / "stdout"))
    bad_suite(file, "case " + each.name + " has no file expected/stdout");
  each.status = expected_status(each.directory / "expected" / "status");
  read_links(each.directory / "links");  // each names a place inside the case's directory
}

}  // namespace

Suite load_suite(const fs::path& directory) {
  if (!fs::is_directory(directory))
    throw std::runtime_error("no such directory: " + directory.string());
  // Comes before any file of the suite is opened, so that read_file below cannot end up waiting on
  // a pipe.
  check_entries(directory);
  Suite suite;
  const fs::path file = directory / "suite.json";
  if (!fs::exists(file)) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory))
      if (fs::is_directory(entry.path() / "expected")) found.push_back(entry.path());
    // A directory is listed in no particular order; sorting gives the cases the same order on
    // every run.
    std::sort(found.begin(), found.end());
    for (const auto& path : found) {
      // Without a suite.json each case has no class and weighs 1.
      SuiteCase each{path.filename().string(), "", 1, path};
      check_case(each, path / "expected");
      suite.cases.push_back(each);
    }
    if (suite.cases.empty()) throw std::runtime_error(directory.string() + " holds no cases");
    return suite;
  }
  try {
    const auto json = nlohmann::json::parse(read_file(file));
    suite.program = json.value("program", "");
    suite.visibility = json.value("visibility", suite.visibility);
    if (suite.visibility != "hidden" && suite.visibility != "after_due_date" &&
        suite.visibility != "after_published" && suite.visibility != "visible")
      bad_suite(file, "\"" + suite.visibility +
                          "\" is not a visibility (hidden, after_due_date, after_published or "
                          "visible)");
    suite.environment = json.value("environment", std::map<std::string, std::string>{});
    const auto weights = json.value("weights", std::map<std::string, double>{});
    // "json" is const, and [] on a const object must not be given an absent key, hence contains()
    // first.
    if (!json.contains("cases") || !json["cases"].is_array()) bad_suite(file, "no list \"cases\"");
    for (const auto& entry : json["cases"]) {
      SuiteCase each;
      each.name = entry.at("name").get<std::string>();
      each.class_name = entry.value("class", "");
      if (auto weight = weights.find(each.class_name); weight != weights.end())
        each.weight = weight->second;
      // A case's own weight goes before its class's, and that before the default. With "weights"
      // giving class "basic" 2, a case of that class weighs 2, or 5 if it says "weight": 5. Zero
      // is accepted, a negative weight is not.
      each.weight = entry.value("weight", each.weight);
      if (each.weight < 0) bad_suite(file, "case " + each.name + " has a negative weight");
      each.directory = directory / each.name;
      check_case(each, file);
      suite.cases.push_back(each);
    }
  } catch (const nlohmann::json::exception& error) {
    bad_suite(file, error.what());
  }
  if (suite.cases.empty()) bad_suite(file, "lists no cases");
  return suite;
}

ClassSuites load_class_suites(const fs::path& directory) {
  if (!fs::is_directory(directory))
    throw std::runtime_error("no such directory: " + directory.string());
  ClassSuites suites;
  for (const auto& entry : fs::directory_iterator(directory))
    if (fs::is_regular_file(entry.path() / "suite.json"))
      suites.own.emplace(entry.path().filename().string(), load_suite(entry.path()));
  // The directory itself is a suite when it has a suite.json or when no subdirectory has one. With
  // own suites alone "shared" stays empty, and a student without one gets a null pointer from
  // of().
  if (suites.own.empty() || fs::exists(directory / "suite.json"))
    suites.shared = load_suite(directory);
  return suites;
}

// A student's own suite goes before the shared one. The pointer leads into this object, so it must
// not outlive it.
const Suite* ClassSuites::of(const std::string& id) const {
  if (const auto found = own.find(id); found != own.end()) return &found->second;
  return shared ? &*shared : nullptr;
}

// One value for the whole class: the shared suite's, else that of the first own suite, else a new
// Suite's default. The other own suites are not compared with it.
std::string ClassSuites::visibility() const {
  if (shared) return shared->visibility;
  return own.empty() ? Suite().visibility : own.begin()->second.visibility;
}

// Chosen in the same order as visibility(), with an empty string when there is no suite.
std::string ClassSuites::program() const {
  if (shared) return shared->program;
  return own.empty() ? "" : own.begin()->second.program;
}
