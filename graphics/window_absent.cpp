// window_absent.cpp: the window backend of a build without the window library.
#include "graphics/graphics_backend.h"

std::unique_ptr<ScreenBackend> make_window_backend(const Canvas&, std::string& error) {
  error = "this build has no window backend (SDL2 was not found when it was built)";
  return nullptr;
}
