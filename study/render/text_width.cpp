// text_width.cpp: column counting for the terminal renderers.
#include "study/render/text_width.h"

namespace study {

// Measures, cuts, pads and wraps text by character instead of by byte, so that UTF-8 names line
// up. columns_of counts the bytes that start a character, and the cutting, padding and wrapping
// rest on that count.
static bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t columns_of(const std::string& text) {
  std::size_t columns = 0;
  for (char c : text)
    if (!is_continuation(c)) columns++;
  return columns;
}

std::string shortened(const std::string& text, int columns) {
  if (columns_of(text) <= static_cast<std::size_t>(columns)) return text;
  std::string kept;
  int taken = 0;
  for (char c : text) {
    // Stops at the start of the character that would take the last column, after the kept one's
    // continuation bytes: "abcdef" in 4 columns gives "abc~".
    if (!is_continuation(c) && ++taken > columns - 1) break;
    kept += c;
  }
  return kept + "~";
}

std::string padded(const std::string& text, int columns) {
  std::size_t used = columns_of(text);
  std::size_t wanted = columns > 0 ? static_cast<std::size_t>(columns) : 0;
  return used >= wanted ? text : text + std::string(wanted - used, ' ');
}

std::string right_aligned(const std::string& text, int columns) {
  std::size_t used = columns_of(text);
  std::size_t wanted = columns > 0 ? static_cast<std::size_t>(columns) : 0;
  return used >= wanted ? text : std::string(wanted - used, ' ') + text;
}

std::string trimmed_right(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> wrapped(const std::string& text, int columns) {
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  // Equality is let in so that a space at the end yields one last empty word: "a " in 4 columns
  // comes back as "a ".
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    std::string& line = lines.back();
    // The 1 is the joining space: "ab cd" in 4 columns needs 2 + 1 + 2 = 5, so "cd" starts a new
    // line.
    if (!line.empty() &&
        columns_of(line) + 1 + columns_of(word) > static_cast<std::size_t>(columns))
      lines.push_back(word);
    else
      line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return lines;
}

std::string printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return text;
}

// A minus sign counts too: -12 gives 3.
std::size_t digits(long long value) {
  return std::to_string(value).size();
}

}  // namespace study
