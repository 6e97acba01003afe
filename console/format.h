// format.h: the programs' printf directives, as a pure function of values.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>

// One value for a directive: an integer, a real number or a text.
struct FormatArg {
  enum Kind { integer, real, text } kind;
  long long number = 0;
  double real_number = 0;
  const char* chars = nullptr;

  FormatArg(std::integral auto value) : kind(integer), number(value) {}
  FormatArg(std::floating_point auto value) : kind(real), real_number(value) {}
  FormatArg(const char* value) : kind(text), chars(value) {}
  FormatArg(const std::string& value) : kind(text), chars(value.c_str()) {}
};

// Fills "format" with "args" in order. Directives: %d (integer), %s (text),
// %f (six digits after the point, rounded), %c (integer as a character) and %%;
// each may carry a width. A directive without a fitting value is a
// programming error and throws std::invalid_argument.
std::string format_text(const char* format, const FormatArg* args, std::size_t count);

// An answer or a file name as a message quotes it: at most 40 characters,
// then "...", with every control byte and byte above 126 written as \xNN,
// so what a user typed can never drive the terminal.
std::string quote_answer(const std::string& text);
