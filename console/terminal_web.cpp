// terminal_web.cpp: the terminal of the web build, a screen in the browser
// page (web/page/run.js). It implements terminal.h as the page's terminal:
//
//   output      standard output and standard error go to the page; the page
//               shows the console's own screen model, sent by show_page(), and
//               keeps what was written as the transcript
//   answers     typed on the page's screen, as the bytes a terminal sends,
//               and edited as a terminal in canonical mode edits them: echoed,
//               a carriage return read as a line feed, Backspace erasing one
//               UTF-8 character, Ctrl-U the line, Ctrl-D on an empty line
//               ending the input; or, when an answer file was pasted, taken
//               from it a line at a time, as from a pipe, and shown after
//               their prompts
//   keys        a key wait takes the next key pressed on the page's screen
//   Ctrl-C      the page's Stop and Ctrl+C end the program as SIGINT ends it
//               on a terminal, its handlers run first, status 130
//
// The sequences of terminal.h are written as on any terminal; the page needs
// none of them, since it draws the screen model itself.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "console/console_internal.h"
#include "console/exit_steps.h"
#include "console/terminal.h"

// The page's side (web/page/run.js), reached through Module.page.
// clang-format off
EM_JS(void, page_write, (int fd, const char* data, int size), {
  Module.page.write(fd, HEAPU8.slice(data, data + size));
});
EM_JS(void, page_screen, (const char* rows, int size, int column, int row), {
  Module.page.screen(HEAPU8.slice(rows, rows + size), column, row);
});
EM_JS(void, page_answer, (const char* data, int size), {
  Module.page.answer(HEAPU8.slice(data, data + size));
});
EM_JS(int, page_answers_pasted, (), { return Module.page.answersPasted() ? 1 : 0; });
EM_JS(int, page_pasted_line, (char* buffer, int size), {
  const line = Module.page.pastedLine(size);
  HEAPU8.set(line, buffer);
  return line.length;
});
// What the program waits for: 0 an answer, 1 a key. Fills the buffer with the
// bytes of the next key pressed (or text pasted) and returns their count; -1
// when the program is to stop.
EM_ASYNC_JS(int, page_next_keys, (int waiting_for, unsigned char* buffer, int size), {
  const bytes = await Module.page.nextKeys(waiting_for ? "key" : "answer", size);
  if (bytes === null) return -1;
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});
// clang-format on

namespace terminal {
namespace {

constexpr char end_of_input = 4, kill_line = 21, erase = 127;  // Ctrl-D, Ctrl-U
bool input_ended = false;
// Bytes from the page not read yet: typed_ahead from typed_at on. Reading
// moves typed_at, so a long paste is taken in time linear in its size.
std::string typed_ahead;
std::size_t typed_at = 0;

// Ctrl-C: in line mode the terminal echoes it as ^C.
[[noreturn]] void interrupted(bool echoed) {
  if (echoed) {
    console_screen().put("^C");
    show_page();
  }
  std::raise(SIGINT);  // a handler (a copy's temporary file) removes what it must
  std::_Exit(128 + SIGINT);
}

// Waits for the page's next keys, shown the screen first.
void wait_for_keys(bool key_wait) {
  unsigned char bytes[4096];
  show_page();
  int count = page_next_keys(key_wait, bytes, sizeof bytes);
  if (count < 0) interrupted(!key_wait);
  typed_ahead.clear();
  typed_at = 0;
  for (int i = 0; i < count; i++)
    typed_ahead += bytes[i] == '\r' ? '\n' : static_cast<char>(bytes[i]);
}

// Backspace takes back one character: a UTF-8 one with all its bytes.
void erase_character(std::string& line) {
  while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xc0) == 0x80) line.pop_back();
  if (!line.empty()) line.pop_back();
}

// The next byte typed at an answer, waited for if none is there yet.
char next_typed() {
  while (typed_at == typed_ahead.size()) wait_for_keys(false);
  return typed_ahead[typed_at++];
}

// One typed line, echoed on the screen as it is typed: a byte added is put
// after the echo so far; an erase puts the line again from where it began.
// The console's model follows a terminal's echo once the line is read, so
// the echo is taken back then: the model is as it was when the line began.
std::size_t typed_line(char* buffer, std::size_t size) {
  ScreenModel& screen = console_screen();
  const ScreenModel before = screen;
  std::string line;
  for (;;) {
    char key = next_typed();
    if (key == '\n') {
      line += '\n';
      break;
    }
    if (key == end_of_input) {
      if (line.empty()) input_ended = true;
      break;
    }
    if (key == erase || key == '\b' || key == kill_line) {
      if (key == kill_line)
        line.clear();
      else
        erase_character(line);
      screen = before;
      screen.put(line);
    } else if (line.size() + 1 < size) {
      line += key;
      screen.put(key);
    }
  }
  screen = before;
  line.copy(buffer, line.size());
  page_answer(line.data(), static_cast<int>(line.size()));
  return line.size();
}

// One line of the pasted answers, shown after its prompt as if typed when
// "shown".
std::size_t pasted_line(char* buffer, std::size_t size, bool shown) {
  show_page();
  int count = page_pasted_line(buffer, static_cast<int>(size));
  if (count == 0) input_ended = true;
  std::string line(buffer, static_cast<std::size_t>(count));
  if (shown) console_screen().put(line);
  page_answer(line.data(), count);
  show_page();
  return static_cast<std::size_t>(count);
}

}  // namespace

// The page has no descriptors to reopen, no signals to catch, and its screen
// is always 80x25. Files are created as under a shell's usual mask: the
// runtime starts with one that leaves a new file no permission at all. The
// page gets the screen as it is at the end (a message on standard error
// shows on it, as on a terminal).
void start() {
  umask(022);
  push_exit_step(show_page, StepSafety::at_exit_only);
}

// The page has no terminal mode to put back.
void restore() {}

bool discard_typed_input() {
  return false;
}

// The page shows the messages apart, under its screens.
bool error_shares_the_screen() {
  return false;
}

// The page's screen shows the line ended (the console's model puts the line
// feed); the transcript keeps the bytes a pipe would get, which end as the
// program's output ends.
void end_last_line() {}

// The page's screen is always 80x25.
const std::string& size_warning() {
  static const std::string none;
  return none;
}

bool input_is_terminal() {
  static const bool is = !page_answers_pasted();
  return is;
}

bool output_is_terminal() {
  return true;
}

bool write_all(int fd, const char* data, std::size_t size) {
  if (fd == STDOUT_FILENO || fd == STDERR_FILENO) {
    page_write(fd, data, static_cast<int>(size));
    if (fd == STDOUT_FILENO) show_page();
    return true;
  }
  return ::write_all(fd, data, size);
}

std::size_t read_input(char* buffer, std::size_t size) {
  if (input_ended || size == 0) return 0;
  return input_is_terminal() ? typed_line(buffer, size) : pasted_line(buffer, size, true);
}

std::size_t read_input_unshown(char* buffer, std::size_t size) {
  if (input_ended || size == 0) return 0;
  return input_is_terminal() ? typed_line(buffer, size) : pasted_line(buffer, size, false);
}

void show_page() {
  const ScreenModel& screen = console_screen();
  std::string rows;
  for (int y = 1; y <= screen.rows(); y++) rows += screen.row_text(y) + "\n";
  page_screen(rows.data(), static_cast<int>(rows.size()), screen.column(), screen.row());
  current_screen().page_shown();
}

// The first byte of the next key; the rest of its sequence goes with it.
int read_key() {
  while (typed_at == typed_ahead.size()) wait_for_keys(true);
  show_page();
  auto bytes = reinterpret_cast<const unsigned char*>(typed_ahead.data()) + typed_at;
  int key = bytes[0];
  typed_at += key_length(bytes, typed_ahead.size() - typed_at);
  return key;
}

}  // namespace terminal
