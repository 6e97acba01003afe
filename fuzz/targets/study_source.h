// study_source.h: a fuzz input as the study layer's parsers read a file: the
// first byte chooses how many bytes each read hands over (as a pipe may cut
// them), the rest is the file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "study/inputs/input_error.h"
#include "study/inputs/line_reader.h"

class ChoppedSource : public study::ByteSource {
 public:
  ChoppedSource(const std::uint8_t* data, std::size_t size)
      : chunk_(size ? 1 + data[0] % 64 : 1),
        text_(size ? reinterpret_cast<const char*>(data) + 1 : "", size ? size - 1 : 0) {}
  std::size_t read(char* into, std::size_t size) override {
    const std::size_t count = std::min({size, chunk_, text_.size() - at_});
    std::memcpy(into, text_.data() + at_, count);
    at_ += count;
    return count;
  }
  const std::string& text() const { return text_; }

 private:
  std::size_t chunk_;
  std::string text_;
  std::size_t at_ = 0;
};

inline void check(bool ok) {
  if (!ok) std::abort();
}

// Bad input is one line naming where: a line, or what the whole file lacks.
inline void check_message(const study::InputError& error) {
  const std::string what = error.what();
  check(!what.empty() && what.find('\n') == std::string::npos);
}
