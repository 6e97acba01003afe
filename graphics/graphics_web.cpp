// graphics_web.cpp: the graphics screen of the web build, a canvas on the
// browser page. It stands in for graphics_backend.cpp there: the page has one
// screen, so graphics mode always starts on it. The dialogue goes on as on
// the text screen (answers typed on the page, or taken from a pasted answer
// file) and is drawn on the canvas too; the canvas is brought up to date
// whenever the text screen is, at every key wait and when graphics mode ends.
#include <emscripten.h>

#include <cstdint>

#include "graphics_backend.h"
#include "terminal.h"
#include "web_screen.h"

// clang-format off
EM_JS(void, page_graphics, (const std::uint8_t* pixels, const std::uint8_t* palette, int active), {
  Module.page.graphics(HEAPU8.slice(pixels, pixels + 640 * 480),
                       HEAPU8.slice(palette, palette + 48), active);
});
// clang-format on

namespace {

const Canvas* shown_canvas = nullptr;

void present(bool active) {
  std::uint8_t palette[48];
  for (int index = 0; index < 16; index++) {
    Rgb colour = shown_canvas->shown(index);
    palette[3 * index] = colour.red;
    palette[3 * index + 1] = colour.green;
    palette[3 * index + 2] = colour.blue;
  }
  page_graphics(shown_canvas->pixels(), palette, active);
}

class WebBackend : public ScreenBackend {
 public:
  explicit WebBackend(const Canvas& canvas) { shown_canvas = &canvas; }

  void start(ConsoleHooks&) override {
    web_screen::set_graphics_presenter([] { present(true); });
    web_screen::show();
  }

  // With pasted answers the key comes from them: fetched here, unshown, as
  // the PNG screen does, so both screens show the same.
  void key_wait() override {
    present(true);
    if (terminal::input_is_terminal()) return;
    web_screen::show_pasted_lines(false);
    console_input().skip_answer_line_end();
    console_input().peek();
    web_screen::show_pasted_lines(true);
  }

  // The last picture stays on the page, marked as no longer active.
  void finish() override {
    web_screen::set_graphics_presenter(nullptr);
    present(false);
  }
};

}  // namespace

std::unique_ptr<ScreenBackend> choose_backend(const Canvas& canvas, std::string&) {
  return std::make_unique<WebBackend>(canvas);
}
