// suite.cpp: reading suite.json and checking the cases it lists.
#include "suite.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

[[noreturn]] void bad_suite(const fs::path& file, const std::string& what) {
  throw std::runtime_error(file.string() + ": " + what);
}

// Relies on each.directory being set already. The name must be a single path component, so that
// joining it to the suite directory names an entry directly inside it.
void check_case(const SuiteCase& each, const fs::path& file) {
  if (each.name.empty() || each.name.find('/') != std::string::npos || each.name == "." ||
      each.name == "..")
    bad_suite(file, "\"" + each.name + "\" is not a case directory's name");
  if (!fs::is_directory(each.directory / "expected"))
    bad_suite(file, "case " + each.name + " has no directory expected/");
}

}  // namespace

Suite load_suite(const fs::path& directory) {
  if (!fs::is_directory(directory))
    throw std::runtime_error("no such directory: " + directory.string());
  Suite suite;
  const fs::path file = directory / "suite.json";
  if (!fs::exists(file)) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory))
      if (fs::is_directory(entry.path() / "expected")) found.push_back(entry.path());
    // directory_iterator yields entries in no specified order; sorting keeps the case order the
    // same from run to run.
    std::sort(found.begin(), found.end());
    // Filled by position, so this depends on the order of SuiteCase's fields.
    for (const auto& path : found) suite.cases.push_back({path.filename().string(), "", 1, path});
    if (suite.cases.empty()) throw std::runtime_error(directory.string() + " holds no cases");
    return suite;
  }
  try {
    const auto json = nlohmann::json::parse(read_file(file));
    suite.program = json.value("program", "");
    suite.environment = json.value("environment", std::map<std::string, std::string>{});
    const auto weights = json.value("weights", std::map<std::string, double>{});
    // contains must come first: json is const, and operator[] on a const object requires the key
    // to exist. The std::runtime_error from bad_suite is not a json exception, so it passes the
    // catch below unchanged.
    if (!json.contains("cases") || !json["cases"].is_array()) bad_suite(file, "no list \"cases\"");
    for (const auto& entry : json["cases"]) {
      SuiteCase each;
      each.name = entry.at("name").get<std::string>();
      each.class_name = entry.value("class", "");
      if (auto weight = weights.find(each.class_name); weight != weights.end())
        each.weight = weight->second;
      // The case's own weight wins over its class's, which wins over 1: with capacity at 2, a
      // capacity case giving 3 gets 3, one giving none gets 2.
      each.weight = entry.value("weight", each.weight);
      if (each.weight < 0) bad_suite(file, "case " + each.name + " has a negative weight");
      each.directory = directory / each.name;
      check_case(each, file);
      suite.cases.push_back(each);
    }
  } catch (const nlohmann::json::exception& error) {
    bad_suite(file, error.what());
  }
  // An empty "cases" array passes the check above and is stopped here.
  if (suite.cases.empty()) bad_suite(file, "lists no cases");
  return suite;
}
