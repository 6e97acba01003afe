// text_files.cpp: the engines of the file utilities.
#include "study/engines/fileutil/text_files.h"

#include "textfile/tally.h"

namespace study {

constexpr char ctrl_z = 26;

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
  // texttaly's own tally, so not independent of it; its tests hold it to a byte-by-byte loop.
  StoredTally counts;
  tally_stored(block, counts);
  stream_.stored_bytes += block.size();
  stream_.carriage_returns += counts.returns;
  stream_.characters += block.size() - counts.returns;
  stream_.line_feeds += counts.lines;
  stream_.spaces += counts.words - counts.lines;  // a word at every space and every line feed
  stream_.letters += counts.letters;
}

void TextStreamReader::append(const TextStreamReader& later) {
  const TextStream& next = later.stream_;
  if (head_.size() < head_size) head_ += later.head_.substr(0, head_size - head_.size());
  if (stream_.ctrl_z) {
    stream_.bytes_after += next.stored_bytes + next.ctrl_z + next.bytes_after;
    return;
  }
  stream_.stored_bytes += next.stored_bytes;
  stream_.carriage_returns += next.carriage_returns;
  stream_.characters += next.characters;
  stream_.line_feeds += next.line_feeds;
  stream_.spaces += next.spaces;
  stream_.letters += next.letters;
  stream_.ctrl_z = next.ctrl_z;
  stream_.bytes_after = next.bytes_after;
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
