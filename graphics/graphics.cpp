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

#include "console/console.h"
#include "console/console_internal.h"
#include "console/exit_steps.h"
#include "console/terminal.h"
#include "graphics/drawing.h"
#include "graphics/graphics_backend.h"

namespace {

// What initgraph reports, as the programs were written to expect: a driver
// number below 0 when no graphics screen was found (the dialogue stays in
// text mode), otherwise the numbers of the one 640x480 16-colour screen
// there is. The diagram programs never look at them.
constexpr int no_graphics_found = -2;
constexpr int screen_driver = 9;
constexpr int screen_mode = 2;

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
};

Graphics& graphics() {
  static Graphics& instance = *new Graphics;  // never destroyed: the exit still needs it
  return instance;
}

std::FILE* open_trace(const char* path) {
  int fd = open_for_writing(path, O_TRUNC);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "w");
  if (!file) system_calls.close(fd);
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
  show_on(nullptr);
  backend->finish();
}

}  // namespace

void ScreenBackend::before_error() {
  leave_graphics_mode();
}

void fetch_piped_key(bool& fetching) {
  if (terminal::input_is_terminal()) return;
  fetching = true;
  console_input().skip_answer_line_end();
  console_input().peek();
  fetching = false;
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
    driver = no_graphics_found;
    return;
  }
  driver = screen_driver;
  mode = screen_mode;
  g.canvas.clear();
  g.canvas.set_background(0);
  g.colour = 15;
  g.fill_pattern = 1;
  g.fill_colour = 15;
  console_screen().set_listener(&g.console_text);
  show_on(g.backend.get());
  g.backend->start();
  static bool pushed = false;
  if (!pushed) push_exit_step(leave_graphics_mode, StepSafety::at_exit_only);
  pushed = true;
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
