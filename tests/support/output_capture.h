// output_capture.h: a dialogue run inside a unit test, through the system-call
// seam. While a capture is alive, what the console writes to standard output
// and standard error is kept here instead, and standard input reads the
// answers given to it.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "console/console_internal.h"
#include "console/system_calls.h"

class OutputCapture {
 public:
  explicit OutputCapture(std::string answers = "") : saved_(system_calls) {
    flush_output();  // what was printed before is not this capture's
    state() = {std::move(answers), 0, "", ""};
    system_calls.write = write;
    system_calls.read = read;
  }
  ~OutputCapture() {
    flush_output();  // and what is still pending is this capture's
    system_calls = saved_;
  }
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  // Standard output so far, the console's pending output included; taken away.
  std::string output() {
    flush_output();
    return std::exchange(state().output, "");
  }
  std::string errors() { return std::exchange(state().errors, ""); }

 private:
  struct State {
    std::string answers;
    std::size_t answers_read;
    std::string output, errors;
  };
  static State& state() {
    static State captured;
    return captured;
  }
  static ssize_t write(int fd, const void* buffer, std::size_t size) {
    std::string& to = fd == STDERR_FILENO ? state().errors : state().output;
    if (fd != STDOUT_FILENO && fd != STDERR_FILENO) return ::write(fd, buffer, size);
    to.append(static_cast<const char*>(buffer), size);
    return static_cast<ssize_t>(size);
  }
  static ssize_t read(int fd, void* buffer, std::size_t size) {
    if (fd != STDIN_FILENO) return ::read(fd, buffer, size);
    State& s = state();
    std::size_t count = std::min(size, s.answers.size() - s.answers_read);
    std::memcpy(buffer, s.answers.data() + s.answers_read, count);
    s.answers_read += count;
    return static_cast<ssize_t>(count);
  }

  SystemCalls saved_;
};
