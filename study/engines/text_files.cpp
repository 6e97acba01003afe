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

// A byte as the explanation shows it: printable ASCII as it is, any other
// byte (control bytes, bytes above 126) as <\xNN>, so no text of the file
// can drive the terminal.
static std::string shown_byte(char c) {
  static const char hex[] = "0123456789ABCDEF";
  unsigned char byte = static_cast<unsigned char>(c);
  if (c == '\r') return "<CR>";
  if (c == '\n') return "<LF>";
  if (c == ctrl_z) return "<^Z>";
  if (byte >= 0x20 && byte < 0x7f) return std::string(1, c);
  return std::string("<\\x") + hex[byte >> 4] + hex[byte & 15] + ">";
}

std::vector<std::string> shown_lines(const std::string& stored, std::size_t lines,
                                     std::size_t columns) {
  std::vector<std::string> shown(1);
  bool cut = false;
  for (char c : stored) {
    if (shown.size() > lines) break;
    std::string text = shown_byte(c);
    if (!cut && shown.back().size() + text.size() > columns) {
      shown.back() += "...";
      cut = true;
    }
    if (!cut) shown.back() += text;
    if (c == ctrl_z) break;
    if (c == '\n') {
      if (cut && shown.back().substr(shown.back().size() - 3) == "...") shown.back() += "<LF>";
      shown.emplace_back();
      cut = false;
    }
  }
  while (shown.size() > lines || (shown.size() > 1 && shown.back().empty())) shown.pop_back();
  return shown;
}

}  // namespace study
