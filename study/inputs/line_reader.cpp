// line_reader.cpp: the chunked line reader, and the fields of a line.
#include "study/inputs/line_reader.h"

#include <algorithm>
#include <cstring>

#include "study/inputs/input_error.h"

namespace study {

// Cuts a stream of bytes into lines through one fixed buffer, where begin_ to end_ marks the bytes
// read but not yet handed out. next and next_block search that range first, and go through
// read_more to refill only when it holds no whole line. The views they hand out point into the
// buffer, so a view must be used before the next call, which may move the bytes. fields_of cuts a
// line into smaller views of the same bytes.
std::size_t StringSource::read(char* into, std::size_t size) {
  const std::size_t count = std::min(size, text_.size());
  std::memcpy(into, text_.data(), count);
  text_.remove_prefix(count);
  return count;
}

// The extra byte leaves room for the newline after a line of exactly `longest` bytes.
LineReader::LineReader(ByteSource& source, std::size_t longest)
    : source_(source), buffer_(longest + 1) {}

bool LineReader::refill() {
  std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  const std::size_t got = source_.read(buffer_.data() + end_, buffer_.size() - end_);
  end_ += got;
  return got > 0;
}

bool LineReader::read_more(long long lines_before) {
  if (finished_) return false;
  if (begin_ == 0 && end_ == buffer_.size())
    throw input_error({lines_before + 1},
                      "longer than " + std::to_string(buffer_.size() - 1) + " bytes");
  // Returns true even when the source has just ended, so that the caller's loop runs again and
  // hands out a last line without a newline.
  finished_ = !refill();
  return true;
}

bool LineReader::next(std::string_view& line) {
  for (;;) {
    const char* start = buffer_.data() + begin_;
    const void* newline = std::memchr(start, '\n', end_ - begin_);
    if (newline || (finished_ && begin_ < end_)) {
      const char* stop = newline ? static_cast<const char*>(newline) : buffer_.data() + end_;
      std::size_t length = std::size_t(stop - start);
      begin_ += length + (newline ? 1 : 0);
      if (length > 0 && start[length - 1] == '\r') --length;
      line = std::string_view(start, length);
      ++line_number_;
      return true;
    }
    if (!read_more(line_number_)) return false;
  }
}

bool LineReader::next_block(std::string_view& block, long long lines_before) {
  for (;;) {
    const char* start = buffer_.data() + begin_;
    std::size_t length = end_ - begin_;
    while (length > 0 && start[length - 1] != '\n') --length;
    if (length > 0 || (finished_ && begin_ < end_)) {
      if (length == 0) length = end_ - begin_;
      block = std::string_view(start, length);
      begin_ += length;
      return true;
    }
    if (!read_more(lines_before)) return false;
  }
}

std::vector<std::string_view> fields_of(std::string_view line) {
  // With no "#", find gives npos, the largest value, and min keeps the whole line.
  line = line.substr(0, std::min(line.size(), line.find('#')));
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  for (;;) {
    at = line.find_first_not_of(" \t,", at);
    if (at == std::string_view::npos) return fields;
    const std::size_t end = std::min(line.size(), line.find_first_of(" \t,", at));
    fields.push_back(line.substr(at, end - at));
    at = end;
  }
}

}  // namespace study
