// terminal_web.cpp: the terminal of the web build, a screen in the browser
// page (web/page.js). It implements terminal.h as the page's terminal:
//
//   output      standard output and standard error go to the page; the page
//               shows the console's own screen model, sent by show(), and
//               keeps what was written as the transcript
//   answers     typed on the page's screen, echoed and edited with Backspace,
//               ended by Enter (Ctrl-D on an empty line ends the input); or,
//               when an answer file was pasted, taken from it a line at a
//               time, as from a pipe, and shown after their prompts
//   keys        a key wait takes the next key pressed on the page's screen
//
// The sequences of terminal.h are written as on any terminal; the page needs
// none of them, since it draws the screen model itself.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console_internal.h"
#include "terminal.h"
#include "web_screen.h"

SystemCalls system_calls = {::read, ::write};

// The page's side (web/page.js), reached through Module.page.
// clang-format off
EM_JS(void, page_write, (int fd, const char* data, int size), {
  Module.page.write(fd, HEAPU8.slice(data, data + size));
});
EM_JS(void, page_screen, (const char* rows, int size, int column, int row), {
  Module.page.screen(UTF8ToString(rows, size), column, row);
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
// What the program waits for: 0 an answer, 1 a key. Resolves with the key's byte.
EM_ASYNC_JS(int, page_next_key, (int waiting_for), {
  return await Module.page.nextKey(waiting_for ? "key" : "answer");
});
// clang-format on

namespace web_screen {
namespace {
void (*graphics_presenter)() = nullptr;
bool pasted_lines_shown = true;
}  // namespace

void show_pasted_lines(bool shown) {
  pasted_lines_shown = shown;
}

void set_graphics_presenter(void (*present)()) {
  graphics_presenter = present;
}

void show() {
  const ScreenModel& screen = console_screen();
  std::string rows;
  for (int y = 1; y <= screen.rows(); y++) rows += screen.row_text(y) + "\n";
  page_screen(rows.data(), static_cast<int>(rows.size()), screen.column(), screen.row());
  if (graphics_presenter) graphics_presenter();
}

}  // namespace web_screen

namespace terminal {
namespace {

constexpr int enter = '\n', backspace = 127, end_of_input = 4;  // Ctrl-D
bool input_ended = false;

// One typed line, echoed on the screen as it is typed. The console's model
// follows a terminal's echo once the line is read, so the echo is taken back
// first: the model is as it was when the line began.
std::size_t typed_line(char* buffer, std::size_t size) {
  ScreenModel& screen = console_screen();
  const ScreenModel before = screen;
  std::string line;
  for (;;) {
    web_screen::show();
    int key = page_next_key(0);
    if (key == enter) {
      line += '\n';
      break;
    }
    if (key == end_of_input || key < 0) {
      if (line.empty()) input_ended = true;
      break;
    }
    if (key == backspace || key == '\b') {
      if (!line.empty()) {
        line.pop_back();
        screen.put("\b \b");
      }
    } else if (key >= ' ' && key <= '~') {
      if (line.size() + 1 < size) {
        line += static_cast<char>(key);
        screen.put(static_cast<char>(key));
      }
    }
  }
  screen = before;
  line.copy(buffer, line.size());
  page_answer(line.data(), static_cast<int>(line.size()));
  return line.size();
}

// One line of the pasted answers, shown after its prompt as if typed.
std::size_t pasted_line(char* buffer, std::size_t size) {
  web_screen::show();
  int count = page_pasted_line(buffer, static_cast<int>(size));
  if (count == 0) input_ended = true;
  std::string line(buffer, static_cast<std::size_t>(count));
  if (web_screen::pasted_lines_shown) console_screen().put(line);
  page_answer(line.data(), count);
  web_screen::show();
  return static_cast<std::size_t>(count);
}

}  // namespace

// The page has no descriptors to reopen, no signals to catch, and its screen
// is always 80x25. Files are created as under a shell's usual mask: the
// runtime starts with one that leaves a new file no permission at all.
void start(const char*) {
  umask(022);
}

// The page has no terminal mode to put back.
void restore() {}

// The page shows the messages apart, under its screens.
bool error_shares_the_screen() {
  return false;
}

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
    if (fd == STDOUT_FILENO) web_screen::show();
    return true;
  }
  while (size > 0) {
    ssize_t done = system_calls.write(fd, data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

std::size_t read_input(char* buffer, std::size_t size) {
  if (input_ended || size == 0) return 0;
  return input_is_terminal() ? typed_line(buffer, size) : pasted_line(buffer, size);
}

int read_key() {
  web_screen::show();
  return page_next_key(1);
}

}  // namespace terminal
