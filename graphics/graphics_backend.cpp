// graphics_backend.cpp: the one place that reads OSDEMO_SCREEN.
//
//   window     a window on the desktop
//   png:PATH   no window; the screen written to PATH as a PNG
//   none       graphics cannot start
//   unset      (or empty) window when a display answers and the window backend was
//              built, otherwise graphics cannot start
#include "graphics/graphics_backend.h"

#include <cstdlib>
#include <string>

#include "console/console.h"

bool is_set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

std::unique_ptr<ScreenBackend> choose_backend(const Canvas& canvas, std::string& reason) {
  const char* headless = "; OSDEMO_SCREEN=png:FILE draws the screen into a PNG file instead";
  if (!is_set("OSDEMO_SCREEN")) {
    auto window = make_window_backend(canvas, reason);
    if (!window) reason = "graphics cannot start: " + reason + headless;
    return window;
  }
  std::string screen = std::getenv("OSDEMO_SCREEN");
  if (screen == "window") {
    auto window = make_window_backend(canvas, reason);
    if (!window) reason = "OSDEMO_SCREEN=window: " + reason + headless;
    return window;
  }
  if (screen == "none") return nullptr;
  if (screen.starts_with("png:") && screen.size() > 4)
    return make_png_backend(canvas, screen.substr(4));
  bad_input("unknown OSDEMO_SCREEN value \"%s\" (expected window, png:PATH or none)",
            quote_answer(screen));
}
