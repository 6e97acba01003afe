// graphics_backend.h: where the graphics screen is shown. One backend is
// chosen when graphics mode starts, from OSDEMO_SCREEN (graphics_backend.cpp).
#pragma once

#include <memory>
#include <string>

#include "console_internal.h"
#include "graphics_canvas.h"

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  // Graphics mode starts: the backend takes over what it needs of the console.
  virtual void start(ConsoleHooks&) {}
  virtual void key_wait() {}  // a key wait in graphics mode begins
  virtual void finish() = 0;  // graphics mode ends: closegraph, an error or the program's end
};

// Null when graphics cannot start, with "reason" saying why for the user
// (empty when graphics was turned off on purpose). An unknown choice, or a
// PNG file that cannot be created, is reported and ends the program with status 1.
std::unique_ptr<ScreenBackend> choose_backend(const Canvas& canvas, std::string& reason);

// graphics_png.cpp: the screen saved to "path" at every key wait and at the
// end, each distinct screen once.
std::unique_ptr<ScreenBackend> make_png_backend(const Canvas& canvas, const std::string& path);
// The screen as an 8-bit paletted PNG file's bytes. zlib's default packing is
// there for the benchmark to compare with.
enum class PngPacking { run_length, zlib_default };
std::string encode_png(const Canvas& canvas, PngPacking packing = PngPacking::run_length);

// Whether the environment variable is set and not empty.
bool is_set(const char* name);

// graphics_window.cpp (built with SDL2; window_absent.cpp otherwise): null,
// with "error" set, when no window opens on a display that answers.
std::unique_ptr<ScreenBackend> make_window_backend(const Canvas& canvas, std::string& error);

// graphics.cpp: standard input handed out a line at a time while graphics
// mode is on, so that each piped answer can be drawn after its own prompt.
class PipedLines {
 public:
  bool line_ready() const;  // a whole line, a full block or the end is buffered
  void read_more();         // one read of standard input
  std::string take_line();  // the next line, its line feed included; "" at the end
  std::string take_rest();  // all that is buffered, or the next read; "" at the end

 private:
  static constexpr std::size_t block = 4096;  // what one line hands out at most
  std::string buffered_;
  bool ended_ = false;
};
PipedLines& piped_lines();
