// graphics_backend.h: where the graphics screen is shown. One backend is
// chosen when graphics mode starts, from OSDEMO_SCREEN (graphics_backend.cpp).
#pragma once

#include <memory>
#include <string>

#include "console/console_internal.h"
#include "console/screen.h"
#include "graphics/graphics_canvas.h"

// A backend is the current screen while graphics mode is on. What it does not
// change goes to the text screen: the dialogue on standard output, answers
// and keys from standard input.
class ScreenBackend : public Screen {
 public:
  bool show_text(const std::string& bytes) override { return text_screen().show_text(bytes); }
  std::string read_answers() override { return text_screen().read_answers(); }
  int read_key() override { return text_screen().read_key(); }
  // Graphics mode ends first, so the message shows on the text screen.
  void before_error() final;

  virtual void start() {}     // graphics mode starts on this screen
  virtual void finish() = 0;  // graphics mode ends: closegraph, an error or the program's end
};

// The key wait of a screen that shows itself before the key is read, so
// whoever sends the key finds the screen shown: a key from a pipe is then
// fetched ahead, while "fetching" is set, so that the screen does not draw
// it as a typed answer.
void fetch_piped_key(bool& fetching);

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
