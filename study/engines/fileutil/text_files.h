// text_files.h: the engines of the file utilities, on a file's bytes as
// stored. Text mode drops every carriage return and ends the file at its
// first Ctrl-Z (character 26); writing turns each line feed into carriage
// return + line feed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace study {

// What text mode reads of a file, counted in one look at its bytes.
struct TextStream {
  std::uint64_t stored_bytes = 0;  // the bytes of the file up to the Ctrl-Z (or all of them)
  std::uint64_t carriage_returns = 0;
  std::uint64_t characters = 0;  // what a program reads: the stored bytes less the CRs
  std::uint64_t line_feeds = 0, spaces = 0, letters = 0;
  bool ctrl_z = false;            // the file holds a Ctrl-Z: reading stopped there
  std::uint64_t bytes_after = 0;  // bytes after the Ctrl-Z, never read
};

// Counts a file block by block, as it is read, keeping only its first bytes
// for shown_lines(): a file of any size costs one pass and little memory.
class TextStreamReader {
 public:
  static constexpr std::size_t head_size = 1 << 14;

  void add(std::string_view block);
  // Adds what another reader counted of the bytes right after these, so that
  // two parts of a file can be counted at once.
  void append(const TextStreamReader& later);
  const TextStream& stream() const { return stream_; }
  const std::string& head() const { return head_; }  // the first head_size bytes

 private:
  TextStream stream_;
  std::string head_;
};

TextStream read_text_stream(std::string_view stored);

// texttaly: a word at every space and every line feed, a line at every line
// feed, a char at every letter A-Z or a-z.
struct TextCounts {
  std::uint64_t words = 0, lines = 0, chars = 0;
};
TextCounts tally(const TextStream& stream);

// The copiers: the bytes that reach the destination. dupargs writes each
// character once, dupask twice; each line feed written becomes CR LF.
std::uint64_t copy_size(const TextStream& stream, bool twice);

// The first lines of a text as stored, each at most about "columns"
// columns (a longer one cut, with "..."), at most "lines" of them: line ends
// and a Ctrl-Z shown as <CR>, <LF> and <^Z>, every other byte outside
// printable ASCII as <\xNN>.
std::vector<std::string> shown_lines(const std::string& stored, std::size_t lines,
                                     std::size_t columns);

}  // namespace study
