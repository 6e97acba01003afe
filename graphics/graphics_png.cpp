// graphics_png.cpp: the headless screen. Console text still goes to standard
// output as in text mode; the screen is written to a PNG file at every key
// wait in graphics mode and when graphics mode ends — only when it differs
// from the screen written last, so each distinct screen is written once.
#include <fcntl.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "console/console.h"
#include "console/terminal.h"
#include "graphics/graphics_backend.h"

namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), size);
}

class PngBackend : public ScreenBackend {
 public:
  PngBackend(const Canvas& canvas, std::string path) : canvas_(canvas), path_(std::move(path)) {}

  // Piped answers are handed out a line at a time, each drawn after its
  // prompt as if typed (standard output stays unechoed); a key is not drawn.
  // The terminal echoes what is typed on it.
  std::string read_answers() override {
    if (terminal::input_is_terminal()) return text_screen().read_answers();
    PipedLines& lines = piped_lines();
    while (!lines.line_ready()) lines.read_more();
    std::string line = lines.take_line();
    if (!fetching_key_) console_screen().put(line);
    return line;
  }

  void wait_for_key() override {
    save();
    fetch_piped_key(fetching_key_);
  }

  void finish() override { save(); }

 private:
  bool unchanged() const {
    for (int index = 0; index < 16; index++)
      if (canvas_.shown(index) != saved_palette_[index]) return false;
    return std::memcmp(canvas_.pixels(), saved_pixels_.data(), saved_pixels_.size()) == 0;
  }

  // A screen that cannot be saved ends the program: nothing is lost quietly.
  void save() {
    if (saved_ && unchanged()) return;
    std::string bytes = encode_png(canvas_);
    std::string error = "the image could not be encoded";
    int fd = bytes.empty() ? -1 : open_for_writing(path_.c_str(), O_TRUNC);
    bool written = fd >= 0 && terminal::write_all(fd, bytes.data(), bytes.size());
    if (!bytes.empty() && !written) error = std::strerror(errno);
    if (fd >= 0 && system_calls.close(fd) != 0 && written) {
      written = false;
      error = std::strerror(errno);
    }
    if (!written) {
      tell_user("cannot write the screen to " + quote_answer(path_) + ": " + error);
      _exit(1);
    }
    saved_ = true;
    std::memcpy(saved_pixels_.data(), canvas_.pixels(), saved_pixels_.size());
    for (int index = 0; index < 16; index++) saved_palette_[index] = canvas_.shown(index);
  }

  const Canvas& canvas_;
  std::string path_;
  bool fetching_key_ = false;
  bool saved_ = false;  // and then what was saved:
  std::array<std::uint8_t, Canvas::width * Canvas::height> saved_pixels_{};
  std::array<Rgb, 16> saved_palette_{};
};

// libpng reports a failure by a jump back here; "out" lives in the caller's frame.
bool encode_into(const Canvas& canvas, PngPacking packing, std::string& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;  // out of memory: libpng has no other way to fail here
  }
  png_set_write_fn(png, &out, append_bytes, nullptr);
  png_set_IHDR(png, info, Canvas::width, Canvas::height, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  // Run-length packing: the screen is large areas of one colour, and this
  // packs it to about the size of zlib's default in about half the time.
  if (packing == PngPacking::run_length) png_set_compression_strategy(png, Z_RLE);
  png_color palette[16];
  for (int index = 0; index < 16; index++) {
    Rgb colour = canvas.shown(index);
    palette[index] = {colour.red, colour.green, colour.blue};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < Canvas::height; y++) png_write_row(png, canvas.pixels() + y * Canvas::width);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string encode_png(const Canvas& canvas, PngPacking packing) {
  std::string bytes;
  if (!encode_into(canvas, packing, bytes)) bytes.clear();
  return bytes;
}

std::unique_ptr<ScreenBackend> make_png_backend(const Canvas& canvas, const std::string& path) {
  // A path that cannot be created is reported before the dialogue starts.
  int fd = open_for_writing(path.c_str(), 0);
  if (fd < 0)
    bad_input("cannot write the screen to %s: %s", quote_answer(path), std::strerror(errno));
  system_calls.close(fd);
  return std::make_unique<PngBackend>(canvas, path);
}
