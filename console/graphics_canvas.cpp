// graphics_canvas.cpp: the rasteriser. Every pixel goes through plot(), the
// one place that clips to the screen.
#include "graphics_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics_font.h"

// Only the low four bits choose the colour, so 16 is black again and no value leaves the table.
Rgb standard_colour(int colour) {
  static const Rgb colours[16] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
  return colours[colour & 15];
}

// Pixels hold colour numbers, so index 0 takes on the background only here: with background_ 1 it
// shows as 0000AA while the stored pixels stay 0.
Rgb Canvas::shown(int index) const {
  return standard_colour(index == 0 ? background_ : index);
}

void Canvas::clear() {
  pixels_.fill(0);
}

void Canvas::plot(int x, int y, int colour) {
  if (x < 0 || x >= width || y < 0 || y >= height) return;
  pixels_[y * width + x] = static_cast<std::uint8_t>(colour & 15);
}

// Bresenham: one pixel per step along the longer axis.
void Canvas::line(int x1, int y1, int x2, int y2, int colour) {
  // dy is kept negative, so error balances the two axes in one sum. From (0,0) to (3,1) it starts
  // at 3 - 1 = 2, and the pixels are (0,0), (1,0), (2,1), (3,1).
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  int step_x = x1 < x2 ? 1 : -1, step_y = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    plot(x1, y1, colour);
    if (x1 == x2 && y1 == y2) return;
    // Taken before either update, so both tests judge the same error and one pass may step both
    // axes, a diagonal move.
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += step_x;
    }
    if (twice <= dx) {
      error += dx;
      y1 += step_y;
    }
  }
}

void Canvas::rectangle(int left, int top, int right, int bottom, int colour) {
  line(left, top, right, top, colour);
  line(right, top, right, bottom, colour);
  line(right, bottom, left, bottom, colour);
  line(left, bottom, left, top, colour);
}

void Canvas::bar(int left, int top, int right, int bottom, int colour) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Only the part on the screen is visited, however large the bar.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width - 1);
  bottom = std::min(bottom, height - 1);
  // A bar wholly off the screen has a left past its right, or a top past its bottom, after
  // clamping, and draws nothing.
  for (int y = top; y <= bottom; y++)
    for (int x = left; x <= right; x++) plot(x, y, colour);
}

// Midpoint circle: one octant computed, the other seven mirrored from it.
void Canvas::circle(int x, int y, int radius, int colour) {
  if (radius < 0) return;
  // The sign of error tells whether dx must shrink. Radius 3 gives (3,0), (3,1), (2,2), then dx
  // falls below dy and the loop ends.
  int dx = radius, dy = 0, error = 1 - radius;
  while (dx >= dy) {
    const int offsets[8][2] = {{dx, dy},   {dy, dx},   {-dy, dx}, {-dx, dy},
                               {-dx, -dy}, {-dy, -dx}, {dy, -dx}, {dx, -dy}};
    for (const auto& offset : offsets) plot(x + offset[0], y + offset[1], colour);
    dy++;
    if (error < 0) {
      error += 2 * dy + 1;
    } else {
      dx--;
      error += 2 * (dy - dx) + 1;
    }
  }
}

void Canvas::text(int x, int y, const char* text, int colour) {
  for (; *text; text++, x += cell) {
    const std::uint8_t* rows = glyph(*text);
    // A character without a glyph still takes up its cell, since x advances in the loop header.
    if (!rows) continue;
    for (int row = 0; row < cell; row++)
      for (int column = 0; column < cell; column++)
        if (rows[row] & (0x80 >> column)) plot(x + column, y + row, colour);
  }
}

void Canvas::console_cell(int column, int row, char c, int colour) {
  int x = column * cell, y = row * cell;
  // text() sets only the letter's own pixels, so the old letter would show through without this.
  bar(x, y, x + cell - 1, y + cell - 1, 0);
  const char letter[2] = {c, '\0'};
  text(x, y, letter, colour);
}

void Canvas::scroll_cells_up(int rows) {
  // Only the top rows of cells move, and pixels below the band stay. rows must be at least 1, or
  // the size passed to memmove would be negative.
  int band = std::min(rows * cell, height);
  std::memmove(pixels_.data(), pixels_.data() + cell * width,
               static_cast<std::size_t>((band - cell) * width));
  bar(0, band - cell, width - 1, band - 1, 0);
}
