// graphics_png.cpp: the headless screen. Console text still goes to standard
// output as in text mode; the screen is written to a PNG file at every key
// wait in graphics mode and when graphics mode ends.
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "console.h"
#include "graphics_backend.h"
#include "terminal.h"

bool write_png(const Canvas& canvas, const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool written = false;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, Canvas::width, Canvas::height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int index = 0; index < 16; index++) {
      Rgb colour = canvas.shown(index);
      palette[index] = {colour.red, colour.green, colour.blue};
    }
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < Canvas::height; y++)
      png_write_row(png, canvas.pixels() + y * Canvas::width);
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  if (std::fclose(file) != 0 && written) {
    error = std::strerror(errno);
    return false;
  }
  if (!written) error = "the image could not be encoded";
  return written;
}

namespace {

class PngBackend : public ScreenBackend {
 public:
  PngBackend(const Canvas& canvas, std::string path) : canvas_(canvas), path_(std::move(path)) {}
  void key_wait() override { save(); }
  void finish() override { save(); }

 private:
  // A screen that cannot be saved ends the program: nothing is lost quietly.
  void save() {
    std::string error;
    if (write_png(canvas_, path_, error)) return;
    flush_output();
    std::string line =
        std::string(program_name()) + ": cannot write the screen to " + path_ + ": " + error + "\n";
    terminal::write_all(STDERR_FILENO, line.data(), line.size());
    _exit(1);
  }

  const Canvas& canvas_;
  std::string path_;
};

}  // namespace

std::unique_ptr<ScreenBackend> make_png_backend(const Canvas& canvas, const std::string& path) {
  return std::make_unique<PngBackend>(canvas, path);
}
