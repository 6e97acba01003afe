// numbers.cpp: whole numbers, checked.
#include "study/inputs/numbers.h"

#include <charconv>

#include "study/inputs/input_error.h"

namespace study {

// Turns decimal text into whole numbers within a range, and throws an error naming the place of
// the first one that fails. numbers_in and numbers_of_arguments split their text with fields_of
// and pass each field to whole_number, with its place counted from 1. They return the values in
// input order as one flat list, so where lines or arguments began is lost.
long long whole_number(std::string_view text, long long low, long long high,
                       const FieldPlace& place) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  const bool plain = !text.empty() && text[0] != '+';
  // stop short of end means trailing text, as in "12x". A minus sign is parsed, and low then
  // decides whether the value may stand.
  if (!plain || error != std::errc() || stop != end || value < low || value > high)
    throw input_error(place, quoted(text) + " is not a whole number from " + std::to_string(low) +
                                 " to " + std::to_string(high));
  return value;
}

std::vector<long long> numbers_in(LineReader& lines, std::string_view name, long long high) {
  std::vector<long long> numbers;
  std::string_view line;
  // Blank and comment lines add no numbers but still count in line_number.
  while (lines.next(line)) {
    const std::vector<std::string_view> fields = fields_of(line);
    for (size_t f = 0; f < fields.size(); ++f)
      numbers.push_back(whole_number(fields[f], 0, high, {lines.line_number(), int(f + 1), name}));
  }
  return numbers;
}

std::vector<long long> numbers_of_arguments(const std::vector<std::string>& arguments,
                                            std::string_view name, long long high) {
  std::vector<long long> numbers;
  for (size_t a = 0; a < arguments.size(); ++a) {
    const std::vector<std::string_view> fields = fields_of(arguments[a]);
    for (size_t f = 0; f < fields.size(); ++f) {
      const FieldPlace place{static_cast<long long>(a + 1), int(f + 1), name, "argument"};
      numbers.push_back(whole_number(fields[f], 0, high, place));
    }
  }
  return numbers;
}

}  // namespace study
