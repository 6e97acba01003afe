// graphics_backend.cpp: the one place that reads OSDEMO_SCREEN.
//
//   window     a window on the desktop
//   png:PATH   no window; the screen written to PATH as a PNG
//   none       graphics cannot start
//   unset      (or empty) window when a display is reachable and the window backend was
//              built, otherwise graphics cannot start
#include "graphics_backend.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "console.h"
#include "terminal.h"

namespace {

void print_error_line(const std::string& message) {
  std::string line = std::string(program_name()) + ": " + message + "\n";
  terminal::write_all(STDERR_FILENO, line.data(), line.size());
}

bool is_set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Decided here: the window library would fall back to an invisible screen.
bool display_reachable() {
  return is_set("DISPLAY") || is_set("WAYLAND_DISPLAY");
}

std::unique_ptr<ScreenBackend> open_window(const Canvas& canvas, bool asked_for) {
  if (!asked_for && !display_reachable()) return nullptr;
  std::string error;
#ifdef OSDEMO_WINDOW
  if (!display_reachable() && !is_set("SDL_VIDEODRIVER"))
    error = "no display is reachable (DISPLAY and WAYLAND_DISPLAY are unset)";
  else if (auto window = make_window_backend(canvas, error))
    return window;
#else
  (void)canvas;
  if (!asked_for) return nullptr;
  error = "this build has no window backend (SDL2 was not found when it was built)";
#endif
  // Asked for and not possible: said on standard error, then the usual stop.
  print_error_line("OSDEMO_SCREEN=window: " + error);
  return nullptr;
}

}  // namespace

std::unique_ptr<ScreenBackend> choose_backend(const Canvas& canvas) {
  if (!is_set("OSDEMO_SCREEN")) return open_window(canvas, false);
  std::string screen = std::getenv("OSDEMO_SCREEN");
  if (screen == "window") return open_window(canvas, true);
  if (screen == "none") return nullptr;
  if (screen.starts_with("png:") && screen.size() > 4)
    return make_png_backend(canvas, screen.substr(4));
  bad_input("unknown OSDEMO_SCREEN value \"%s\" (expected window, png:PATH or none)", screen);
}
