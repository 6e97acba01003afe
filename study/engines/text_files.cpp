// text_files.cpp: the engines of the file utilities.
#include "text_files.h"

namespace study {

constexpr char ctrl_z = 26;

TextStream read_text_stream(const std::string& stored) {
  TextStream stream;
  std::size_t end = stored.find(ctrl_z);
  stream.ctrl_z = end != std::string::npos;
  if (!stream.ctrl_z) end = stored.size();
  stream.stored_bytes = end;
  stream.bytes_after = stream.ctrl_z ? stored.size() - end - 1 : 0;
  for (std::size_t i = 0; i < end; i++) {
    if (stored[i] == '\r')
      stream.carriage_returns++;
    else
      stream.text += stored[i];
  }
  return stream;
}

TextCounts tally(const std::string& text) {
  TextCounts counts;
  for (char c : text) {
    if (c == ' ' || c == '\n') counts.words++;
    if (c == '\n') counts.lines++;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) counts.chars++;
  }
  return counts;
}

std::string copied(const std::string& text, bool twice) {
  std::string out;
  for (char c : text)
    for (int k = 0; k < (twice ? 2 : 1); k++)
      out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

std::vector<std::string> shown_lines(const std::string& stored, std::size_t lines) {
  std::vector<std::string> shown(1);
  for (char c : stored) {
    if (shown.size() > lines) break;
    if (c == '\r') {
      shown.back() += "<CR>";
    } else if (c == '\n') {
      shown.back() += "<LF>";
      shown.emplace_back();
    } else if (c == ctrl_z) {
      shown.back() += "<^Z>";
      break;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      static const char hex[] = "0123456789ABCDEF";
      shown.back() += std::string("<\\x") + hex[(c >> 4) & 15] + hex[c & 15] + ">";
    } else {
      shown.back() += c;
    }
  }
  while (shown.size() > lines || (shown.size() > 1 && shown.back().empty())) shown.pop_back();
  return shown;
}

}  // namespace study
