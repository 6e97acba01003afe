// graphics.cpp: the drawing operations of drawing.h. Each call is traced
// (OSDEMO_TRACE), checked against the mode, and drawn on the canvas; the
// chosen backend shows it. Console text in graphics mode is drawn too, in the
// 80x25 cells of the text screen over the top 200 pixel rows.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "console.h"
#include "console_internal.h"
#include "drawing.h"
#include "graphics_backend.h"
#include "terminal.h"

namespace {

// Console text is white, or dark grey while the background is a light
// colour, so the dialogue stays readable.
int console_text_colour(int background) {
  Rgb c = standard_colour(background);
  return 299 * c.red + 587 * c.green + 114 * c.blue > 128000 ? 8 : 15;
}

class ConsoleText : public ScreenListener {
 public:
  explicit ConsoleText(Canvas& canvas) : canvas_(canvas) {}
  void cell_written(int column, int row, char c) override {
    canvas_.console_cell(column, row, c, console_text_colour(canvas_.background()));
  }
  void scrolled_up() override { canvas_.scroll_cells_up(console_screen().rows()); }
  void cleared() override { canvas_.clear(); }

 private:
  Canvas& canvas_;
};

struct Graphics {
  Canvas canvas;
  ConsoleText console_text{canvas};
  std::unique_ptr<ScreenBackend> backend;  // set while graphics mode is on
  int colour = 15, fill_pattern = 1, fill_colour = 15;
  std::FILE* trace = nullptr;
  bool trace_checked = false;
  PipedLines piped;
};

Graphics& graphics() {
  static Graphics& instance = *new Graphics;  // never destroyed: the exit still needs it
  return instance;
}

// Opened without blocking, so a FIFO with no reader is an error, not a hang.
std::FILE* open_trace(const char* path) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  fcntl(fd, F_SETFL, 0);
  std::FILE* file = fdopen(fd, "w");
  if (!file) close(fd);
  return file;
}

// One line per call, written at once so that it survives any ending. The
// trace opens with the first call, initgraph, before the dialogue starts.
void trace(const char* call, std::initializer_list<int> numbers = {}, const char* text = nullptr) {
  Graphics& g = graphics();
  const char* path = std::getenv("OSDEMO_TRACE");
  if (!g.trace_checked) {
    g.trace_checked = true;
    if (path && *path && !(g.trace = open_trace(path)))
      bad_input("cannot write the trace to %s: %s", quote_answer(path), std::strerror(errno));
  }
  if (!g.trace) return;
  std::string line = call;
  if (numbers.size() || text) {
    const char* separator = "(";
    for (int number : numbers) {
      line += separator + std::to_string(number);
      separator = ", ";
    }
    if (text) line += std::string(separator) + text;
    line += ")";
  }
  if (std::fprintf(g.trace, "%s\n", line.c_str()) < 0 || std::fflush(g.trace) != 0) {
    int error = errno;
    g.trace = nullptr;  // the stream is left as it is: closing it would write again
    bad_input("cannot write the trace to %s: %s", quote_answer(path), std::strerror(error));
  }
}

// The stop of a drawing or colour call made while graphics mode is off.
void require_graphics() {
  if (graphics().backend) return;
  flush_output();
  static const char stop[] =
      "\r\nGraphics Error: Graphics not initialized (use 'initgraph')\r\n\r\n";
  terminal::write_all(STDOUT_FILENO, stop, sizeof stop - 1);
  std::exit(255);
}

void leave_graphics_mode() {
  Graphics& g = graphics();
  if (!g.backend) return;
  std::unique_ptr<ScreenBackend> backend = std::move(g.backend);
  console_screen().set_listener(nullptr);
  ConsoleHooks& hooks = console_hooks();
  hooks.show_text = nullptr;
  hooks.text_replaces_output = false;
  hooks.read_key = nullptr;
  // Answers read from a pipe but not handed out yet are handed out next.
  if (terminal::input_is_terminal())
    hooks.read_answers = nullptr;
  else
    hooks.read_answers = [] { return graphics().piped.take_rest(); };
  backend->finish();
}

}  // namespace

bool PipedLines::line_ready() const {
  return ended_ || buffered_.find('\n') != std::string::npos || buffered_.size() >= block;
}

void PipedLines::read_more() {
  char buffer[block];
  std::size_t count = terminal::read_input(buffer, sizeof buffer);
  if (count == 0) ended_ = true;
  buffered_.append(buffer, count);
}

std::string PipedLines::take_line() {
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
  return graphics().piped;
}

void initgraph(int& driver, int& mode, const char*) {
  Graphics& g = graphics();
  trace("initgraph");
  leave_graphics_mode();
  std::string reason;
  g.backend = choose_backend(g.canvas, reason);
  if (!g.backend) {
    // Said now, before the dialogue: the stop comes at the first drawing call.
    if (!reason.empty()) tell_user(reason);
    driver = -2;  // no graphics: the dialogue stays in text mode
    return;
  }
  driver = 9;
  mode = 2;
  g.canvas.clear();
  g.canvas.set_background(0);
  g.colour = 15;
  g.fill_pattern = 1;
  g.fill_colour = 15;
  console_screen().set_listener(&g.console_text);
  ConsoleHooks& hooks = console_hooks();
  // Left set for good: both do nothing once graphics mode is off.
  hooks.before_error = leave_graphics_mode;
  hooks.before_key = [] {
    if (graphics().backend) graphics().backend->key_wait();
  };
  g.backend->start(hooks);
  static bool registered = false;
  if (!registered) registered = std::atexit(leave_graphics_mode) == 0;
}

void closegraph() {
  trace("closegraph");
  leave_graphics_mode();
}

void cleardevice() {
  trace("cleardevice");
  require_graphics();
  graphics().canvas.clear();
}

void setbkcolor(int colour) {
  trace("setbkcolor", {colour});
  require_graphics();
  graphics().canvas.set_background(colour);
}

void setcolor(int colour) {
  trace("setcolor", {colour});
  require_graphics();
  graphics().colour = colour;
}

void setfillstyle(int pattern, int colour) {
  trace("setfillstyle", {pattern, colour});
  require_graphics();
  graphics().fill_pattern = pattern;
  graphics().fill_colour = colour;
}

void bar(int left, int top, int right, int bottom) {
  trace("bar", {left, top, right, bottom});
  require_graphics();
  Graphics& g = graphics();
  g.canvas.bar(left, top, right, bottom, g.fill_pattern == 0 ? 0 : g.fill_colour);
}

void rectangle(int left, int top, int right, int bottom) {
  trace("rectangle", {left, top, right, bottom});
  require_graphics();
  graphics().canvas.rectangle(left, top, right, bottom, graphics().colour);
}

void line(int x1, int y1, int x2, int y2) {
  trace("line", {x1, y1, x2, y2});
  require_graphics();
  graphics().canvas.line(x1, y1, x2, y2, graphics().colour);
}

void circle(int x, int y, int radius) {
  trace("circle", {x, y, radius});
  require_graphics();
  graphics().canvas.circle(x, y, radius, graphics().colour);
}

void outtextxy(int x, int y, const char* text) {
  trace("outtextxy", {x, y}, text);
  require_graphics();
  graphics().canvas.text(x, y, text, graphics().colour);
}
