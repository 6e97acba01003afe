// roster.cpp: reads one column of a CSV roster, each id checked before it
// names a directory.
#include "study/inputs/roster.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

// Turns CSV text into a checked list of ids. records_of splits the text into Records; roster_ids
// drops the blank and comment ones, settles which column holds the ids and whether the first
// record left is a heading, then trims, checks and collects an id from each of the others. Errors
// are thrown as std::runtime_error, with the line where the record begins when one record is at
// fault, and read_roster puts the file name in front of them.
struct Record {
  int line = 0;  // where it begins
  bool blank = true;
  bool comment = false;
  std::vector<std::string> fields;
};

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return text;
}

// The records of a CSV text: a quoted field runs to its closing quote,
// through commas and line ends, with "" standing for one quote.
std::vector<Record> records_of(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Record> records;
  // The first record needs its own '#' test, since the one further down looks only at what follows
  // a line end. Starting with one empty field keeps fields.back() valid and lets roster_ids read
  // fields[0] of any record.
  Record record{1, true, !text.empty() && text[0] == '#', {""}};
  int line = 1;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); i++) {
    const char ch = text[i];
    if (quoted) {
      if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        record.fields.back() += '"';
        i++;
      } else if (ch == '"') {
        quoted = false;
      } else {
        // A line end inside quotes is counted but does not end the record, so records after a
        // two-line field still get their true line number.
        line += ch == '\n';
        record.fields.back() += ch;
      }
    } else if (ch == '"') {
      quoted = true;
      // Quotes make a record count as filled even when nothing is in them: a line of just "" is
      // kept, and its empty id is refused later instead of skipped.
      record.blank = false;
    } else if (ch == ',') {
      // A comma leaves blank as it is, so a line of commas alone, such as ",,,", is skipped as a
      // blank one.
      record.fields.emplace_back();
    } else if (ch == '\n') {
      records.push_back(std::move(record));
      line++;
      const bool comment = i + 1 < text.size() && text[i + 1] == '#';
      record = Record{line, true, comment, {""}};
    } else {
      // The '\r' of a CR LF line end counts as blank here, but still goes into the field; trimmed
      // takes it off when the field is used.
      record.blank = record.blank && (ch == ' ' || ch == '\t' || ch == '\r');
      record.fields.back() += ch;
    }
  }
  if (quoted)
    throw std::runtime_error("roster line " + std::to_string(record.line) +
                             ": a quoted field has no closing quote");
  // The last record has no line end to push it. After a final '\n' this one is blank, and
  // roster_ids drops it.
  records.push_back(std::move(record));
  return records;
}

bool is_heading(const std::string& field) {
  const std::string name = lowered(field);
  return name == "id" || name == "student" || name == "student id" || name == "username";
}

bool safe_id(const std::string& id) {
  // Refusing a leading '.' rules out "." and "..", and '/' is not among the accepted characters,
  // so an id stays a single path component.
  if (id.empty() || id[0] == '.' || id.size() > longest_id) return false;
  return std::all_of(id.begin(), id.end(), [](unsigned char ch) {
    return std::isalnum(ch) || ch == '.' || ch == '_' || ch == '-' || ch == '@';
  });
}

// The column of the heading named "column" (any case).
std::size_t column_in(const Record& heading, const std::string& column) {
  for (std::size_t i = 0; i < heading.fields.size(); i++)
    if (lowered(trimmed(heading.fields[i])) == lowered(trimmed(column))) return i;
  throw std::runtime_error("roster line " + std::to_string(heading.line) + ": no column named " +
                           column + " in the heading");
}

}  // namespace

std::vector<std::string> roster_ids(const std::string& text, const std::string& column) {
  std::vector<Record> records = records_of(text);
  // This comes before the heading is looked for, so comments and blank lines may stand above it.
  std::erase_if(records, [](const Record& record) { return record.blank || record.comment; });
  std::size_t at = 0;
  auto first = records.begin();
  if (!column.empty()) {
    if (records.empty()) throw std::runtime_error("the roster has no heading line");
    at = column_in(records.front(), column);
    ++first;
  } else if (!records.empty() && is_heading(trimmed(records.front().fields[0]))) {
    ++first;
  }
  std::vector<std::string> ids;
  std::set<std::string> seen;
  for (auto record = first; record != records.end(); ++record) {
    // A record too short to reach the column gives an empty id, which is then refused, not passed
    // over.
    const std::string id = at < record->fields.size() ? trimmed(record->fields[at]) : "";
    const std::string where = "roster line " + std::to_string(record->line) + ": ";
    if (!safe_id(id))
      throw std::runtime_error(where + "an id is 1 to " + std::to_string(longest_id) +
                               " letters, digits, '.', '_', '-' and '@', not beginning with '.'" +
                               (id.empty() ? column.empty() ? " (the first field is empty)"
                                                            : " (the " + column + " field is empty)"
                                           : ""));
    // The comparison is exact, so "Ann" and "ann" are two different ids.
    if (!seen.insert(id).second) throw std::runtime_error(where + "the id " + id + " comes twice");
    ids.push_back(id);
  }
  if (ids.empty()) throw std::runtime_error("the roster names no student");
  return ids;
}

std::vector<std::string> read_roster(const std::string& file, const std::string& column) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // An empty file passes this test, because inserting nothing sets the fail bit on text and not on
  // in; roster_ids then refuses it.
  if (!in) throw std::runtime_error("cannot read the roster " + file);
  try {
    return roster_ids(text.str(), column);
  } catch (const std::runtime_error& bad) {
    throw std::runtime_error(file + ": " + bad.what());
  }
}
