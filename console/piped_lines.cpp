/*
 * Buffers input read a block at a time and hands it out by line or all at once. Calling read_more
 * until line_ready holds, then take_line, yields a line.
 */
#include <algorithm>
#include <utility>

#include "console/screen.h"
#include "console/terminal.h"

bool PipedLines::line_ready() const {
  return ended_ || buffered_.find('\n') != std::string::npos || buffered_.size() >= block;
}

void PipedLines::read_more() {
  started_ = true;
  char buffer[block];
  std::size_t count = terminal::read_input(buffer, sizeof buffer);
  if (count == 0) ended_ = true;
  buffered_.append(buffer, count);
}

std::string PipedLines::take_line() {
  // Without a newline find gives npos, so the cut falls at block bytes or the buffer's end.
  std::size_t end = std::min(buffered_.find('\n'), block - 1);
  std::string line = buffered_.substr(0, end + 1);
  buffered_.erase(0, line.size());
  return line;
}

std::string PipedLines::take_rest() {
  if (buffered_.empty() && !ended_) read_more();
  return std::exchange(buffered_, std::string());
}

PipedLines& piped_lines() {
  static PipedLines& lines = *new PipedLines;  // never destroyed, as the screens
  return lines;
}
