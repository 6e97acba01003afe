// graphics_canvas.cpp: the rasteriser. Every pixel goes through plot(), the
// one place that clips to the screen.
#include "graphics/graphics_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "graphics/graphics_font.h"

Rgb standard_colour(int colour) {
  static const Rgb colours[16] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
  return colours[colour & 15];
}

Rgb Canvas::shown(int index) const {
  return standard_colour(index == 0 ? background_ : index);
}

void Canvas::clear() {
  pixels_.fill(0);
}

void Canvas::plot(Coordinate x, Coordinate y, int colour) {
  if (x < 0 || x >= width || y < 0 || y >= height) return;
  pixels_[y * width + x] = static_cast<std::uint8_t>(colour & 15);
}

namespace {

using Coordinate = Canvas::Coordinate;

// How far along the minor axis Bresenham's line is after "step" steps along
// the major one: the nearest whole number to step * minor / major, a half
// going up. Worked without overflow for any int end points: step * minor
// fits 64 unsigned bits, and what is left of it after dividing by major is
// below major.
Coordinate minor_offset(std::uint64_t step, std::uint64_t minor, std::uint64_t major) {
  std::uint64_t product = step * minor;
  return static_cast<Coordinate>(product / major + (2 * (product % major) + major) / (2 * major));
}

// The steps, between 0 and "last", at which start + direction * step lies in
// [0, size): at most "size" of them, however far off the screen start is.
struct Steps {
  Coordinate first, last;
};
Steps steps_on_screen(Coordinate start, int direction, Coordinate last, int size) {
  Coordinate first = direction > 0 ? -start : start - (size - 1);
  Coordinate past = direction > 0 ? size - 1 - start : start;
  return {std::max<Coordinate>(first, 0), std::min(past, last)};
}

}  // namespace

// Bresenham: one pixel per step along the longer axis. Only the steps that
// land on the screen are visited, so a line from far off the screen costs no
// more than one across it.
void Canvas::line(int x1, int y1, int x2, int y2, int colour) {
  Coordinate dx = Coordinate{x2} - x1, dy = Coordinate{y2} - y1;
  int step_x = dx < 0 ? -1 : 1, step_y = dy < 0 ? -1 : 1;
  std::uint64_t across = static_cast<std::uint64_t>(std::abs(dx));
  std::uint64_t down = static_cast<std::uint64_t>(std::abs(dy));
  if (across == 0 && down == 0) {
    plot(x1, y1, colour);  // a single point
  } else if (across >= down) {
    auto [first, last] = steps_on_screen(x1, step_x, static_cast<Coordinate>(across), width);
    for (Coordinate step = first; step <= last; step++)
      plot(x1 + step_x * step, y1 + step_y * minor_offset(step, down, across), colour);
  } else {
    auto [first, last] = steps_on_screen(y1, step_y, static_cast<Coordinate>(down), height);
    for (Coordinate step = first; step <= last; step++)
      plot(x1 + step_x * minor_offset(step, across, down), y1 + step_y * step, colour);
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
  for (int y = top; y <= bottom; y++)
    for (int x = left; x <= right; x++) plot(x, y, colour);
}

namespace {

// The midpoint circle's x at height "up" in the octant from (radius, 0) to
// the diagonal: the largest x >= 0 with x * (x - 1) < radius^2 - up^2 (0
// when there is none, which is past the diagonal).
Coordinate octant_x(Coordinate radius, Coordinate up) {
  if (up == 0) return radius;
  Coordinate room = radius * radius - up * up;
  auto x = static_cast<Coordinate>(std::sqrt(static_cast<long double>(room))) + 1;
  while (x > 0 && x * (x - 1) >= room) x--;
  while ((x + 1) * x < room) x++;
  return x;
}

}  // namespace

// Midpoint circle: each point of one octant, mirrored into the other seven.
// A point can only land on the screen when its height in the octant puts one
// of its mirrors' coordinates on the screen, so only those heights are visited
// (the octant's heights run from 0 up to the diagonal).
void Canvas::circle(int x, int y, int radius, int colour) {
  if (radius < 0) return;
  const Coordinate centre_x = x, centre_y = y;
  for (auto [centre, size] : {std::pair{centre_x, width}, std::pair{centre_y, height}})
    for (int direction : {1, -1}) {
      auto [first, last] = steps_on_screen(centre, direction, radius, size);
      for (Coordinate up = first; up <= last; up++) {
        Coordinate across = octant_x(radius, up);
        if (across < up) break;  // past the diagonal
        const Coordinate offsets[8][2] = {{across, up},  {up, across},   {-up, across},
                                          {-across, up}, {-across, -up}, {-up, -across},
                                          {up, -across}, {across, -up}};
        for (const auto& offset : offsets) plot(centre_x + offset[0], centre_y + offset[1], colour);
      }
    }
}

void Canvas::text(int x, int y, const char* text, int colour) {
  for (Coordinate left = x; *text && left < width; text++, left += cell) {
    const std::uint8_t* rows = glyph(*text);
    if (!rows) continue;
    for (int row = 0; row < cell; row++)
      for (int column = 0; column < cell; column++)
        if (rows[row] & (0x80 >> column)) plot(left + column, Coordinate{y} + row, colour);
  }
}

void Canvas::console_cell(int column, int row, char c, int colour) {
  if (column < 0 || column >= width / cell || row < 0 || row >= height / cell) return;
  int x = column * cell, y = row * cell;
  bar(x, y, x + cell - 1, y + cell - 1, 0);
  const char letter[2] = {c, '\0'};
  text(x, y, letter, colour);
}

void Canvas::scroll_cells_up(int rows) {
  if (rows <= 0) return;
  int band = std::min(rows, height / cell) * cell;
  std::memmove(pixels_.data(), pixels_.data() + cell * width,
               static_cast<std::size_t>((band - cell) * width));
  bar(0, band - cell, width - 1, band - 1, 0);
}
