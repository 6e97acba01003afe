// text_files.h: the engines of the file utilities, on a file's bytes as
// stored. Text mode drops every carriage return and ends the file at its
// first Ctrl-Z (character 26); writing turns each line feed into carriage
// return + line feed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace study {

struct TextStream {
  std::string text;                // the characters a program reads: no CR, before any Ctrl-Z
  std::uint64_t stored_bytes = 0;  // the bytes of the file up to the Ctrl-Z (or all of them)
  std::uint64_t carriage_returns = 0;
  bool ctrl_z = false;            // the file holds a Ctrl-Z: reading stopped there
  std::uint64_t bytes_after = 0;  // bytes after the Ctrl-Z, never read
};

TextStream read_text_stream(const std::string& stored);

// texttaly: a word at every space and every line feed, a line at every line
// feed, a char at every letter A-Z or a-z.
struct TextCounts {
  std::uint64_t words = 0, lines = 0, chars = 0;
};
TextCounts tally(const std::string& text);

// The copiers: what reaches the destination. dupargs writes each character
// once, dupask twice; each line feed written becomes CR LF.
std::string copied(const std::string& text, bool twice);

// The first lines of a text as stored, each at most about "columns"
// columns (a longer one cut, with "..."), at most "lines" of them: line ends
// and a Ctrl-Z shown as <CR>, <LF> and <^Z>, every other byte outside
// printable ASCII as <\xNN>.
std::vector<std::string> shown_lines(const std::string& stored, std::size_t lines,
                                     std::size_t columns);

}  // namespace study
