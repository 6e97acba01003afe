// console.cpp: the text console the programs talk through — the screen model,
// the output as terminal sequences or as plain text, typed answers and keys.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "console.h"
#include "console_internal.h"
#include "terminal.h"

namespace {

struct Console {
  ScreenModel screen;
  std::string pending;           // output not written yet
  bool at_line_start = true;     // the output so far ends at the start of a line
  ConsoleHooks hooks;
  Input input{refill};

  Console() { std::atexit(flush_output); }

  // More typed answers. A terminal echoes them itself; the model follows the echo.
  static std::string refill();
};

Console& console() {
  static Console& instance = *new Console;  // never destroyed: the exit flush still needs it
  return instance;
}

std::string Console::refill() {
  flush_output();
  Console& c = console();
  if (c.hooks.read_answers) return c.hooks.read_answers();
  char buffer[65536];
  std::string bytes(buffer, terminal::read_input(buffer, sizeof buffer));
  if (terminal::input_is_terminal() && terminal::output_is_terminal()) c.screen.put(bytes);
  return bytes;
}

// Bytes for standard output that do not move the model (it has moved already).
void emit(const std::string& bytes) {
  Console& c = console();
  if (bytes.empty()) return;
  if (c.hooks.show_text) c.hooks.show_text(bytes);
  if (c.hooks.text_replaces_output) return;
  c.pending += bytes;
  c.at_line_start = bytes.back() == '\n';
  if (c.pending.size() >= 65536) flush_output();
}

}  // namespace

ConsoleHooks& console_hooks() { return console().hooks; }
ScreenModel& console_screen() { return console().screen; }
Input& console_input() { return console().input; }

void flush_output() {
  Console& c = console();
  if (c.pending.empty()) return;
  std::string bytes;
  bytes.swap(c.pending);
  if (!terminal::write_all(STDOUT_FILENO, bytes.data(), bytes.size())) {
    std::string message = std::string(program_name()) + ": cannot write the output: " +
                          std::strerror(errno) + "\n";
    terminal::write_all(STDERR_FILENO, message.data(), message.size());
    _exit(1);
  }
}

const char* program_name() { return program_invocation_short_name; }

void write_text(const std::string& text) {
  console().screen.put(text);
  emit(text);
}

void clrscr() {
  Console& c = console();
  if (terminal::output_is_terminal())
    emit(terminal::clear_sequence());
  else if (!c.at_line_start)
    emit("\n");
  c.screen.clear();
}

void gotoxy(int x, int y) {
  ScreenModel& screen = console().screen;
  int column = screen.column(), row = screen.row();
  if (!screen.move_to(x, y)) return;
  if (terminal::output_is_terminal()) {
    emit(terminal::move_sequence(x, y));
  } else if (y > row) {
    emit(std::string(static_cast<std::size_t>(y - row), '\n') +
         std::string(static_cast<std::size_t>(x - 1), ' '));
  } else if (y == row && x >= column) {
    emit(std::string(static_cast<std::size_t>(x - column), ' '));
  } else {
    screen.move_to(column, row);  // plain text cannot go back: the cursor stays
  }
}

int getch() {
  Console& c = console();
  flush_output();
  if (c.hooks.before_key) c.hooks.before_key();
  if (c.hooks.read_key) return c.hooks.read_key();
  if (terminal::input_is_terminal()) return terminal::read_key();
  c.input.skip_answer_line_end();
  return c.input.take();
}

short read_number(const char* what) {
  Input& input = console().input;
  std::string answer = input.next_word();
  short value = 0;
  switch (scan_number(input, value)) {
    case Scan::ok:
      input.answer_read();
      return value;
    case Scan::not_a_number:
      bad_input("expected a number for %s, got \"%s\"", what, answer);
    case Scan::out_of_range:
      bad_input("%s is out of range for %s (expected -32768 to 32767)", answer, what);
    case Scan::end_of_input:
      break;
  }
  bad_input("the input ended before %s", what);
}

bool scan_number(short& target, const char* what) {
  Input& input = console().input;
  std::string answer = input.next_word();
  switch (scan_number(input, target)) {
    case Scan::ok:
      input.answer_read();
      return true;
    case Scan::not_a_number:
      return false;
    case Scan::out_of_range:
      bad_input("%s is out of range for %s (expected -32768 to 32767)", answer, what);
    case Scan::end_of_input:
      break;
  }
  bad_input("the input ended before %s", what);
}

void read_word(char* word, int capacity, const char* what) {
  Input& input = console().input;
  std::string answer;
  if (scan_word(input, answer) == Scan::end_of_input) bad_input("the input ended before %s", what);
  if (answer.size() + 1 > static_cast<std::size_t>(capacity))
    bad_input("%s holds at most %d characters (got \"%s\")", what, capacity - 1, answer);
  std::memcpy(word, answer.c_str(), answer.size() + 1);
  input.answer_read();
}

void bad_input(const std::string& message) {
  Console& c = console();
  flush_output();
  if (c.hooks.before_error) c.hooks.before_error();
  std::string line = std::string(program_name()) + ": " + message + "\n";
  terminal::write_all(STDERR_FILENO, line.data(), line.size());
  std::exit(1);
}
