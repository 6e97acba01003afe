// input_error.h: what the study layer's parsers throw on bad input: the line,
// the field, and what was wrong, in one line ("line 3, field 2 (arrival):
// 'x' is not a whole number").
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace study {

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A bad option rather than bad input: its message names the option.
class OptionError : public InputError {
 public:
  using InputError::InputError;
};

// Where a bad field is: its line (or argument) and its position and name;
// field 0 stands for the line as a whole.
struct FieldPlace {
  long long line;
  int field = 0;
  std::string_view name = "";
  std::string_view unit = "line";  // or "argument", or an option (with line 0)
};

// "line 3, field 2 (arrival): " followed by what was wrong.
InputError input_error(const FieldPlace& place, const std::string& what);

// A text as the message quotes it: at most 40 bytes, other than printable
// ASCII shown as "?".
std::string quoted(std::string_view text);

}  // namespace study
