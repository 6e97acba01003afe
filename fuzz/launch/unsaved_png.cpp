// unsaved_png.cpp: the PNG screen of the diagrams' AFL++ build. At every key
// wait and at the end it checks what an image would be made of (every pixel
// a colour index 0..15) and writes nothing, so a run costs what the program
// costs, not what the encoder does.
#include <cstdlib>

#include "graphics_backend.h"

bool write_png(const Canvas& canvas, const std::string&, std::string&) {
  for (int i = 0; i < Canvas::width * Canvas::height; i++)
    if (canvas.pixels()[i] > 15) std::abort();
  return true;
}

namespace {

class UnsavedPng : public ScreenBackend {
 public:
  explicit UnsavedPng(const Canvas& canvas) : canvas_(canvas) {}
  void key_wait() override { check(); }
  void finish() override { check(); }

 private:
  void check() {
    std::string unused;
    write_png(canvas_, "", unused);
  }
  const Canvas& canvas_;
};

}  // namespace

std::unique_ptr<ScreenBackend> make_png_backend(const Canvas& canvas, const std::string&) {
  return std::make_unique<UnsavedPng>(canvas);
}
