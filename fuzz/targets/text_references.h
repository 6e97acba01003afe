// text_references.h: the text streams' two rules, byte by byte, as the fuzz
// targets' references for the streams and for their vector paths.
#pragma once

#include <string>

// As read: every carriage return dropped.
inline std::string without_returns(const std::string& block) {
  std::string out(block.size(), '\0');
  std::size_t length = 0;
  for (char c : block) {
    out[length] = c;
    length += c != '\r';
  }
  out.resize(length);
  return out;
}

// As written: a carriage return before every line feed.
inline std::string with_returns(const std::string& text) {
  std::string out(2 * text.size(), '\0');
  std::size_t length = 0;
  for (char c : text) {
    if (c == '\n') out[length++] = '\r';
    out[length++] = c;
  }
  out.resize(length);
  return out;
}
