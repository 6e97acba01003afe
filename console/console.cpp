// console.cpp: the text console the programs talk through — the screen model,
// the output as terminal sequences or as plain text, typed answers and keys.
#include "console/console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "console/console_internal.h"
#include "console/exit_steps.h"
#include "console/scan_record.h"
#include "console/terminal.h"

namespace {

struct Console {
  ScreenModel screen;
  std::string pending;              // output not written yet
  bool at_line_start = true;        // the output so far ends at the start of a line
  bool window_showed_text = false;  // the model followed a window, not the terminal
  Input input{refill};

  Console() { push_exit_step(finish_output, StepSafety::at_exit_only); }

  // At the end: everything printed reaches standard output, and on a terminal
  // the shell's prompt starts on a line of its own, after the small
  // terminal's warning once more where the screen wiped it.
  static void finish_output();

  // More typed answers, from the screen in use.
  static std::string refill();
};

bool console_made = false;

Console& console() {
  static Console& instance = *new Console;  // never destroyed: the exit flush still needs it
  console_made = true;
  return instance;
}

void Console::finish_output() {
  flush_output();
  Console& c = console();
  if (terminal::output_is_terminal() && !c.window_showed_text && c.screen.column() > 1) {
    terminal::end_last_line();
    c.screen.put("\n");
  }
  if (!terminal::size_warning().empty() && system_calls.is_terminal(STDERR_FILENO))
    tell_user(terminal::size_warning());
}

std::string Console::refill() {
  flush_output();
  return current_screen().read_answers();
}

// Bytes for the screen that do not move the model (it has moved already).
void emit(const std::string& bytes) {
  if (bytes.empty()) return;
  if (!current_screen().show_text(bytes)) console().window_showed_text = true;
}

// The last words of a program that cannot go on (no memory left, an exception
// nobody caught): what was printed is written out, the terminal gets its mode
// back, one line names the reason, status 1. Nothing here allocates.
[[noreturn]] void end_abruptly(const char* reason) {
  static bool ending = false;
  if (!ending) {
    ending = true;
    std::set_new_handler(nullptr);
    if (console_made) flush_output();
    run_signal_safe_exit_steps();  // the terminal's mode, a copy's temporary file
    char line[300];
    int length = std::snprintf(line, sizeof line, "%s: %s\n", program_name(), reason);
    if (length >= static_cast<int>(sizeof line)) {
      length = sizeof line - 1;
      line[length - 1] = '\n';
    }
    if (length > 0) terminal::write_all(STDERR_FILENO, line, static_cast<std::size_t>(length));
  }
  _exit(1);
}

// The exception that left main (if one did) is still the current one.
[[noreturn]] void end_on_uncaught_exception() {
  try {
    if (std::exception_ptr error = std::current_exception()) std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    end_abruptly("out of memory");
  } catch (const std::exception& error) {
    end_abruptly(error.what());
  } catch (...) {
  }
  end_abruptly("stopped by an unexpected error");
}

// Before main, and before anything opens a file.
[[gnu::constructor(101)]] void start_console() {
  start_exit_steps();
  terminal::start();
  std::set_new_handler([] { end_abruptly("out of memory"); });
  std::set_terminate(end_on_uncaught_exception);
}

}  // namespace

void write_output(const std::string& bytes) {
  Console& c = console();
  c.pending += bytes;
  c.at_line_start = bytes.back() == '\n';
  if (c.pending.size() >= 65536) flush_output();
}

ScreenModel& console_screen() {
  return console().screen;
}
Input& console_input() {
  return console().input;
}

void flush_output() {
  Console& c = console();
  if (c.pending.empty()) return;
  std::string bytes;
  bytes.swap(c.pending);
  if (!terminal::write_all(STDOUT_FILENO, bytes.data(), bytes.size())) {
    std::string line =
        terminal::error_line(std::string("cannot write the output: ") + std::strerror(errno));
    terminal::write_all(STDERR_FILENO, line.data(), line.size());
    _exit(1);
  }
}

const char* program_name() {
  return program_invocation_short_name;
}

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
  flush_output();
  Screen& screen = current_screen();
  screen.wait_for_key();
  return screen.read_key();
}

// Longer than any answer may be: bad input before another byte is read.
[[noreturn]] static void answer_too_long(const char* what, const std::string& answer) {
  bad_input("the answer for %s is longer than %d bytes (\"%s\")", what, longest_answer,
            quote_answer(answer));
}

// One line of the record of scanned values; a record that cannot be written
// is bad input.
static void record(const std::string& line) {
  if (auto failed = record_scanned(line)) bad_input(*failed);
}

// One "%d" answer into "target"; true when it was a number. A failed
// conversion is bad input, or, when "forgiving", leaves "target" and the
// answer as they were; out of range, too long and the end of the input are
// bad input either way.
static bool take_number(short& target, const char* what, bool forgiving) {
  Input& input = console().input;
  std::string answer = input.next_word();
  switch (scan_number(input, target)) {
    case Scan::ok:
      record("number " + std::string(what) + ": " + std::to_string(target));
      input.answer_read();
      return true;
    case Scan::not_a_number:
      if (!forgiving) bad_input("expected a number for %s, got \"%s\"", what, quote_answer(answer));
      record("unread " + std::string(what));
      return false;
    case Scan::out_of_range:
      bad_input("%s is out of range for %s (expected -32768 to 32767)", quote_answer(answer), what);
    case Scan::too_long:
      answer_too_long(what, answer);
    case Scan::end_of_input:
      break;
  }
  bad_input("the input ended before %s", what);
}

short read_number(const char* what) {
  short value = 0;
  take_number(value, what, false);
  return value;
}

bool scan_number(short& target, const char* what) {
  return take_number(target, what, true);
}

void read_word(char* word, int capacity, const char* what) {
  Input& input = console().input;
  std::string answer;
  Scan result = scan_word(input, answer);
  if (result == Scan::end_of_input) bad_input("the input ended before %s", what);
  if (result == Scan::too_long) answer = input.next_word();
  if (answer.size() + 1 > static_cast<std::size_t>(capacity))
    bad_input("%s holds at most %d characters (got \"%s\")", what, capacity - 1,
              quote_answer(answer));
  std::memcpy(word, answer.c_str(), answer.size() + 1);
  record("word " + std::string(what) + ": " + answer);
  input.answer_read();
}

namespace {

// Text put on the screen from the cursor's column on, each space where the
// next word would pass the screen's edge made a line feed.
std::string broken_at_spaces(const std::string& text, int column, int width) {
  std::string broken;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    const int length = static_cast<int>(end - start);
    if (column > 1 && column - 1 + length > width && !broken.empty() && broken.back() == ' ') {
      broken.back() = '\n';
      column = 1;
    }
    broken.append(text, start, end - start);
    column += length;
    if (end < text.size()) {
      broken += text[end];
      column = text[end] == '\n' ? 1 : column + 1;
    }
    start = end + 1;
  }
  return broken;
}

}  // namespace

void tell_user(const std::string& message) {
  Console& c = console();
  flush_output();
  std::string line = terminal::error_line(message);
  if (!system_calls.is_terminal(STDERR_FILENO)) {
    terminal::write_all(STDERR_FILENO, line.data(), line.size());
    return;
  }
  // A prompt or "not success" may have left the screen's cursor mid-line.
  bool mid_line = terminal::output_is_terminal() && !c.window_showed_text && c.screen.column() > 1;
  std::string fresh = mid_line ? "\n" : "";
  std::string written = terminal::error_shares_the_screen() ? fresh + line : line;
  terminal::write_all(STDERR_FILENO, written.data(), written.size());
  // The line shows on the screen too.
  if (current_screen().breaks_at_spaces())
    c.screen.put(fresh +
                 broken_at_spaces(line, fresh.empty() ? c.screen.column() : 1, c.screen.columns()));
  else
    c.screen.put(fresh + line);
}

void bad_input(const std::string& message) {
  record("stop " + message);
  flush_output();
  current_screen().before_error();
  tell_user(message);
  std::exit(1);
}
