// roster.h: the students of a class from a CSV roster as learning systems
// export them, their ids taken from one column.
#pragma once

#include <string>
#include <vector>

// What the roster's id rule says, for messages and the manual.
inline constexpr std::size_t longest_id = 64;

// The ids of a roster's text, in order. The text may begin with a UTF-8
// byte-order mark and end its lines in CR LF; a field may be in double
// quotes, holding commas, spaces, line ends and doubled quotes. Blank lines
// and lines beginning with '#' are skipped.
//
// With "column" empty the ids are the first column, and a first line whose
// first field is a heading ("id", "student", "student id", "username", any
// case) is skipped; otherwise the first line is the heading and the ids are
// the column it names (any case). An id becomes a directory name, so it is 1
// to 64 letters, digits, '.', '_', '-' and '@', not starting with '.'.
// Throws std::runtime_error naming the line of an empty, unsafe or repeated
// id, of a quote left open, or the column that is not there.
std::vector<std::string> roster_ids(const std::string& text, const std::string& column = "");

// The roster in a file; the errors name the file.
std::vector<std::string> read_roster(const std::string& file, const std::string& column);
