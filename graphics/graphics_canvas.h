// graphics_canvas.h: the 640x480 graphics screen as colour indices 0..15, and
// the shapes drawn on it. Nothing here knows how the screen is shown: the
// backends read the pixels and turn them into colours with shown().
#pragma once

#include <array>
#include <cstdint>

struct Rgb {
  std::uint8_t red, green, blue;
  bool operator==(const Rgb&) const = default;
};

// The 16 standard colours: 0 black, 1 blue, ... 14 yellow, 15 white.
Rgb standard_colour(int colour);

class Canvas {
 public:
  static constexpr int width = 640, height = 480;
  static constexpr int cell = 8;  // a letter of the font, and a console character
  // Shapes work in 64 bits, so that no sum overflows, however far off the
  // screen their int coordinates are.
  using Coordinate = long long;

  void clear();  // every pixel to index 0, the background
  void set_background(int colour) { background_ = colour & 15; }
  int background() const { return background_; }
  Rgb shown(int index) const;  // index 0 shows the background colour
  int pixel(int x, int y) const { return pixels_[y * width + x]; }
  const std::uint8_t* pixels() const { return pixels_.data(); }

  // Corners and end points are drawn; what falls off the screen is not.
  void line(int x1, int y1, int x2, int y2, int colour);
  void rectangle(int left, int top, int right, int bottom, int colour);
  void bar(int left, int top, int right, int bottom, int colour);
  void circle(int x, int y, int radius, int colour);
  void text(int x, int y, const char* text, int colour);  // only the letters' pixels

  // Console text: the character cell at (column, row), from 0, is cleared to
  // the background and the letter drawn in it.
  void console_cell(int column, int row, char c, int colour);
  // The top "rows" rows of cells move up by one; the last of them is cleared.
  void scroll_cells_up(int rows);

 private:
  void plot(Coordinate x, Coordinate y, int colour);
  std::array<std::uint8_t, width * height> pixels_{};
  int background_ = 0;
};
