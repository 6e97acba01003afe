// graphics_web.cpp: the graphics screen of the web build, a canvas on the
// browser page. It stands in for the chooser (graphics_backend.cpp) there: the page has one
// screen, so graphics mode always starts on it. The dialogue goes on as on
// the text screen (answers typed on the page, or taken from a pasted answer
// file) and is drawn on the canvas too; the canvas is brought up to date
// whenever the text screen is, at every key wait and when graphics mode ends.
#include <emscripten.h>

#include <cstdint>

#include "console/terminal.h"
#include "graphics/graphics_backend.h"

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

  void start() override { terminal::show_page(); }

  // Sent along with the text screen whenever the page is brought up to date.
  void page_shown() override { present(true); }

  // With pasted answers the key comes from them: fetched here, unshown, as
  // the PNG screen does, so both screens show the same.
  void wait_for_key() override {
    present(true);
    fetch_piped_key(fetching_key_);
  }
  std::string read_answers() override {
    if (!fetching_key_) return text_screen().read_answers();
    char buffer[65536];
    return std::string(buffer, terminal::read_input_unshown(buffer, sizeof buffer));
  }

  // The last picture stays on the page, marked as no longer active.
  void finish() override { present(false); }

 private:
  bool fetching_key_ = false;
};

}  // namespace

std::unique_ptr<ScreenBackend> choose_backend(const Canvas& canvas, std::string&) {
  return std::make_unique<WebBackend>(canvas);
}
