// csv_field.cpp: the quoting of RFC 4180 and the formula guard of
// spreadsheet-safe writers.
#include "study/render/csv_field.h"

#include <string_view>

namespace study {
namespace {

// Turns one text into one CSV field in two steps whose order matters: a text that would be read as
// a formula first gets its leading apostrophe, and quoting is then decided on the result.
bool plain_number(const std::string& text) {
  size_t at = text[0] == '-' ? 1 : 0;
  if (at == text.size()) return false;
  bool point = false;
  for (; at < text.size(); at++) {
    if (text[at] == '.' && !point)
      point = true;
    else if (text[at] < '0' || text[at] > '9')
      return false;
  }
  return true;
}

}  // namespace

std::string csv_field(const std::string& text) {
  // The empty test comes first because text[0] and plain_number both need a character. "-5" passes
  // unchanged, while "-2+3" becomes "'-2+3".
  const bool formula = !text.empty() &&
                       std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos &&
                       !plain_number(text);
  const std::string field = formula ? "'" + text : text;
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char ch : field) {
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  return quoted + '"';
}

}  // namespace study
