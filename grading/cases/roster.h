// roster.h: the students of a class from a CSV roster, their ids taken from
// the first column.
#pragma once

#include <string>
#include <vector>

// The ids of a roster's text, in order. Blank lines and lines beginning
// with '#' are skipped, and so is a first line whose first field is a
// heading ("id", "student", "student id", "username", any case). A field
// may be in double quotes. An id becomes a directory name, so it is letters,
// digits, '.', '_', '-' and '@' only, not starting with '.'. Throws
// std::runtime_error naming the line of an empty, unsafe or repeated id.
std::vector<std::string> roster_ids(const std::string& text);
