// terminal_sequences.cpp: the pure parts of the terminal, the same for a
// real terminal and the browser page: the sequences written, the line that
// tells the user something, and how many bytes of input make up one key.
#include "console/console.h"
#include "console/terminal.h"

namespace terminal {

std::string error_line(const std::string& message) {
  return std::string(program_name()) + ": " + message + "\n";
}

std::string clear_sequence() {
  return "\x1b[H\x1b[2J";
}

std::string move_sequence(int x, int y) {
  return "\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "H";
}

std::size_t key_length(const unsigned char* bytes, std::size_t count) {
  if (count == 0) return 0;
  std::size_t length = 1;
  if (bytes[0] == 0x1b && count > 1 && bytes[1] == '[') {
    length = 2;
    while (length < count && !(bytes[length] >= 0x40 && bytes[length] <= 0x7e)) ++length;
    ++length;
  } else if (bytes[0] == 0x1b && count > 1 && bytes[1] == 'O') {
    length = 3;
  } else if (bytes[0] >= 0xc0) {
    length = bytes[0] >= 0xf0 ? 4 : bytes[0] >= 0xe0 ? 3 : 2;
  }
  return length < count ? length : count;
}

}  // namespace terminal
