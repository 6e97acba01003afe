// unsaved_png.cpp: the PNG screen of the diagrams' AFL++ build. At every key
// wait and at the end it checks what an image would be made of (every pixel
// a colour index 0..15) and writes nothing, so a run costs what the program
// costs, not what the encoder does.
#include <cstdlib>

#include "graphics_backend.h"

namespace {

class UnsavedPng : public ScreenBackend {
 public:
  explicit UnsavedPng(const Canvas& canvas) : canvas_(canvas) {}
  void key_wait() override { check(); }
  void finish() override { check(); }

 private:
  void check() {
    for (int i = 0; i < Canvas::width * Canvas::height; i++)
      if (canvas_.pixels()[i] > 15) std::abort();
  }
  const Canvas& canvas_;
};

}  // namespace

std::unique_ptr<ScreenBackend> make_png_backend(const Canvas& canvas, const std::string&) {
  return std::make_unique<UnsavedPng>(canvas);
}
