// terminal.h: the terminal itself, the one place that knows termios and
// escape sequences. The sequences written, and nothing else ever is:
//
//   ESC [ H          cursor to the top-left corner (home)
//   ESC [ 2 J        erase the whole display
//   ESC [ row ; col H  cursor to that row and column, from 1
//
// A key wait switches the terminal to non-canonical mode without echo for
// that one read; the saved mode is put back after it and on every way out
// (an exit step, exit_steps.h): a normal end, exit, Ctrl-C, Ctrl-\, SIGTERM,
// SIGHUP and SIGPIPE. Ctrl-Z during a key wait gives the terminal back in its
// own mode before the program stops; when it carries on (fg), so does the key
// wait, in key mode. A signal the caller ignored (nohup, trap '' INT) stays
// ignored. Its system calls go through system_calls.h.
#pragma once

#include <cstddef>
#include <string>

#include "console/system_calls.h"

namespace terminal {

// Run once, before anything opens a file: standard input, output and error
// that are closed are opened on /dev/null, so no file takes their place; the
// terminal's mode is an exit step, and Ctrl-Z is handled; a terminal smaller than 80x25 gets one
// warning line on standard error, and the program runs anyway.
void start();

bool input_is_terminal();
bool output_is_terminal();
// Whether standard error is written on the screen that shows standard output.
bool error_shares_the_screen();
// At the end, a last line left unended on the screen is ended, so what comes
// after the program starts on a line of its own.
void end_last_line();

// The warning that start gave a small terminal ("the terminal has ..."), or
// "" when it gave none. The first clear screen wipes it, so it is told again
// at the end, naming the size the terminal has then ("" once it is large enough).
const std::string& size_warning();

// The line that tells the user something on standard error:
// "program: message" and a line feed.
std::string error_line(const std::string& message);

std::string clear_sequence();
std::string move_sequence(int x, int y);

// Writes all of "data" to "fd" (system_calls.h's write_all; the web build's
// standard output and error go to the page); false on an error.
bool write_all(int fd, const char* data, std::size_t size);

// Reads up to "size" bytes from standard input; 0 at its end.
std::size_t read_input(char* buffer, std::size_t size);

// The web build: a pasted answer read without showing it on the page (a key
// fetched ahead at a key wait). Elsewhere the same as read_input.
std::size_t read_input_unshown(char* buffer, std::size_t size);

// The web build: the page is sent the text screen, and the current screen's
// own picture with it (Screen::page_shown). Elsewhere nothing.
void show_page();

// One key from the terminal, unechoed; -1 when the terminal has gone (and
// from then on, without reading again).
int read_key();

// The terminal's own mode back if a key wait is under way; safe in a signal
// handler and to call twice.
void restore();

// Throws away what was typed at the terminal and not read yet, whole lines
// and a line begun alike; true when there was some. The web build has none.
bool discard_typed_input();

// How many of "count" bytes make up the first key: an escape sequence
// (ESC [ ... final, ESC O x) or a UTF-8 character counts as one key.
std::size_t key_length(const unsigned char* bytes, std::size_t count);

}  // namespace terminal
