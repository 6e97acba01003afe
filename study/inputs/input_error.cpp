// input_error.cpp: the one-line messages of bad input.
#include "study/inputs/input_error.h"

namespace study {

// Puts a place and a reason together as one line of text and returns the exception, which the
// caller must throw; quoted bounds and cleans the input text that such a reason shows.
InputError input_error(const FieldPlace& place, const std::string& what) {
  std::string where(place.unit);
  if (place.line > 0) where.append(" ").append(std::to_string(place.line));
  if (place.field > 0) {
    where += ", field " + std::to_string(place.field);
    if (!place.name.empty()) where += " (" + std::string(place.name) + ")";
  }
  return InputError(where + ": " + what);
}

std::string quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text.substr(0, 40)) out += c >= ' ' && c <= '~' ? c : '?';
  if (text.size() > 40) out += "...";
  return out + "'";
}

}  // namespace study
