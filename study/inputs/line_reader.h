// line_reader.h: input read a chunk at a time and handed out a line at a
// time, so a file of any size is read in a fixed amount of memory. The bytes
// come from a ByteSource: a string here, a file descriptor in the command.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace study {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes into `into`; 0 at the end. Throws on a read error.
  virtual std::size_t read(char* into, std::size_t size) = 0;
  // How many bytes there are to read, when known (a regular file); else 0.
  virtual std::size_t size_hint() const { return 0; }
};

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string_view text) : text_(text) {}
  std::size_t read(char* into, std::size_t size) override;

 private:
  std::string_view text_;
};

class LineReader {
 public:
  // A line may be at most `longest` bytes.
  explicit LineReader(ByteSource& source, std::size_t longest = 1 << 20);
  // The next line without its line end (LF or CR LF); false at the end.
  bool next(std::string_view& line);
  long long line_number() const { return line_number_; }
  std::size_t size_hint() const { return source_.size_hint(); }
  // Every whole line buffered now as one block (the last line of the input
  // may lack its line end); false at the end. The caller counts the lines:
  // `lines_before` is how many it has read, for the error of a line too long.
  bool next_block(std::string_view& block, long long lines_before);

 private:
  bool refill();
  // More of the input into the buffer; false at its end. Throws when the
  // buffer holds a single line too long for it.
  bool read_more(long long lines_before);

  ByteSource& source_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool finished_ = false;
  long long line_number_ = 0;
};

// The fields of a line: separated by spaces, tabs or commas, up to a "#"
// that starts a comment.
std::vector<std::string_view> fields_of(std::string_view line);

}  // namespace study
