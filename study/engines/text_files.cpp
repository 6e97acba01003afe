// text_files.cpp: the engines of the file utilities.
#include "text_files.h"

#include <algorithm>

namespace study {

constexpr char ctrl_z = 26;

// The carriage returns, line feeds, spaces and letters of a block, counted
// in one loop over short runs with 32-bit sums, which the compiler turns
// into vector code.
static void count_into(std::string_view text, TextStream& stream) {
  constexpr std::size_t run = 4096;
  for (std::size_t at = 0; at < text.size(); at += run) {
    std::size_t end = std::min(text.size(), at + run);
    std::uint32_t returns = 0, line_feeds = 0, spaces = 0, letters = 0;
    for (std::size_t i = at; i < end; i++) {
      unsigned char byte = static_cast<unsigned char>(text[i]);
      returns += byte == '\r';
      line_feeds += byte == '\n';
      spaces += byte == ' ';
      letters += static_cast<unsigned char>((byte | 0x20) - 'a') < 26;
    }
    stream.carriage_returns += returns;
    stream.line_feeds += line_feeds;
    stream.spaces += spaces;
    stream.letters += letters;
  }
}

void TextStreamReader::add(std::string_view block) {
  if (head_.size() < head_size) head_ += block.substr(0, head_size - head_.size());
  if (stream_.ctrl_z) {
    stream_.bytes_after += block.size();
    return;
  }
  std::size_t end = block.find(ctrl_z);
  if (end != std::string_view::npos) {
    stream_.ctrl_z = true;
    stream_.bytes_after += block.size() - end - 1;
    block = block.substr(0, end);
  }
  std::uint64_t returns_before = stream_.carriage_returns;
  count_into(block, stream_);
  stream_.stored_bytes += block.size();
  stream_.characters += block.size() - (stream_.carriage_returns - returns_before);
}

TextStream read_text_stream(std::string_view stored) {
  TextStreamReader reader;
  reader.add(stored);
  return reader.stream();
}

TextCounts tally(const TextStream& stream) {
  return {stream.spaces + stream.line_feeds, stream.line_feeds, stream.letters};
}

std::uint64_t copy_size(const TextStream& stream, bool twice) {
  return (stream.characters + stream.line_feeds) * (twice ? 2 : 1);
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
