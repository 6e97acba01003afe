// text_references.h: the text streams' rules, byte by byte: the references
// the unit tests and the fuzz targets hold the streams and their vector
// paths to.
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

// As read from a file: up to the first Ctrl-Z, every carriage return dropped.
inline std::string read_from_file(const std::string& bytes) {
  return without_returns(bytes.substr(0, bytes.find('\x1a')));
}

// Every character twice.
inline std::string doubled(const std::string& text) {
  std::string out(2 * text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); i++) out[2 * i] = out[2 * i + 1] = text[i];
  return out;
}
