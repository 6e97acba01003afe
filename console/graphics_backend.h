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

// Null when graphics cannot start; an unknown choice is reported and ends the
// program with status 1.
std::unique_ptr<ScreenBackend> choose_backend(const Canvas& canvas);

// graphics_png.cpp: the screen saved to "path" at every key wait and at the end.
std::unique_ptr<ScreenBackend> make_png_backend(const Canvas& canvas, const std::string& path);
// Writes the screen as an 8-bit paletted PNG; false with "error" set on failure.
bool write_png(const Canvas& canvas, const std::string& path, std::string& error);

// graphics_window.cpp (built with SDL2 only): null when no window opens.
std::unique_ptr<ScreenBackend> make_window_backend(const Canvas& canvas, std::string& error);
