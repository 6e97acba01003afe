// terminal.h: the terminal itself, the one place that knows termios and
// escape sequences. The sequences written, and nothing else ever is:
//
//   ESC [ H          cursor to the top-left corner (home)
//   ESC [ 2 J        erase the whole display
//   ESC [ row ; col H  cursor to that row and column, from 1
//
// A key wait switches the terminal to non-canonical mode without echo for
// that one read; the saved mode is put back after it and on every way out:
// a normal end, exit, Ctrl-C, SIGTERM and SIGHUP.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

// The system calls of the console go through here, so tests can fail them.
struct SystemCalls {
  ssize_t (*read)(int fd, void* buffer, std::size_t size);
  ssize_t (*write)(int fd, const void* buffer, std::size_t size);
};
extern SystemCalls system_calls;

namespace terminal {

bool input_is_terminal();
bool output_is_terminal();

std::string clear_sequence();
std::string move_sequence(int x, int y);

// Writes all of "data" to "fd", retrying after interruptions; false on an error.
bool write_all(int fd, const char* data, std::size_t size);

// Reads up to "size" bytes from standard input; 0 at its end.
std::size_t read_input(char* buffer, std::size_t size);

// One key from the terminal, unechoed; -1 when the terminal has gone.
int read_key();

// How many of "count" bytes make up the first key: an escape sequence
// (ESC [ ... final, ESC O x) or a UTF-8 character counts as one key.
std::size_t key_length(const unsigned char* bytes, std::size_t count);

}  // namespace terminal
