// roster.cpp: reads the first column of a roster, each id checked before it
// names a directory.
#include "grading/cases/roster.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

// A quoted field runs to the next quote, commas included, so "a,b",c gives a,b; without a closing
// quote it takes the rest of the line.
std::string first_field(const std::string& line) {
  std::string field;
  if (!line.empty() && line[0] == '"') {
    const auto close = line.find('"', 1);
    // The text starts at index 1, so close - 1 is its length: for "ab" the closing quote is at 3
    // and 2 characters are taken.
    field = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  } else {
    field = line.substr(0, line.find(','));
  }
  // Trimming also drops the carriage return that getline leaves on a CRLF line.
  const auto first = field.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return field.substr(first, field.find_last_not_of(" \t\r") - first + 1);
}

bool is_heading(std::string field) {
  std::transform(field.begin(), field.end(), field.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return field == "id" || field == "student" || field == "student id" || field == "username";
}

bool safe_id(const std::string& id) {
  if (id.empty() || id[0] == '.' || id.size() > 64) return false;
  // With no slash accepted and no leading dot, an id stays a single path component and cannot be
  // "..".
  return std::all_of(id.begin(), id.end(), [](unsigned char ch) {
    return std::isalnum(ch) || ch == '.' || ch == '_' || ch == '-' || ch == '@';
  });
}

}  // namespace

std::vector<std::string> roster_ids(const std::string& text) {
  std::vector<std::string> ids;
  std::set<std::string> seen;
  std::istringstream lines(text);
  int number = 0;
  bool first = true;
  for (std::string line; std::getline(lines, line);) {
    // Skipped lines count too, so the number in an error matches the file.
    number++;
    const std::string id = first_field(line);
    // This test precedes the heading test, so a heading is still recognised below leading comments
    // or blank lines.
    if (line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#') continue;
    // The exchange clears the flag whether or not this line is a heading; a later "student" is
    // taken as an id.
    if (std::exchange(first, false) && is_heading(id)) continue;
    const std::string where = "roster line " + std::to_string(number) + ": ";
    if (!safe_id(id))
      throw std::runtime_error(where + "an id is letters, digits, '.', '_', '-' and '@'" +
                               (id.empty() ? " (the first field is empty)" : ""));
    if (!seen.insert(id).second) throw std::runtime_error(where + "the id " + id + " comes twice");
    ids.push_back(id);
  }
  if (ids.empty()) throw std::runtime_error("the roster names no student");
  return ids;
}
