// unsaved_png.cpp: the PNG screen of the diagrams' AFL++ build. It keeps the
// drawing on the canvas and writes nothing, so a run costs what the program
// costs, not what encoding the image does (nine tenths of a run). The replay
// build draws the real PNG for every input AFL++ kept, and the canvas target
// checks the pixels themselves.
#include "graphics/graphics_backend.h"

namespace {

class UnsavedPng : public ScreenBackend {
 public:
  void finish() override {}
};

}  // namespace

std::unique_ptr<ScreenBackend> make_png_backend(const Canvas&, const std::string&) {
  return std::make_unique<UnsavedPng>();
}
