// The rasteriser: lines, rectangles, bars, circles, text, console cells and
// the console's scroll, with coordinates on the screen, just off it and far
// off it (anywhere in the int range) and any colour. After every shape each pixel that
// changed must belong to the shape and carry its colour, every pixel left
// alone must be as it was, and the points the shape must show are shown.
// The canvas sits alone in its heap block, so a write outside it is caught.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "graphics/graphics_canvas.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

constexpr int W = Canvas::width, H = Canvas::height;

bool on_screen(long x, long y) {
  return x >= 0 && x < W && y >= 0 && y < H;
}

// Every pixel that differs from "before" must pass "allowed" (its place and new value).
void check_changes(const Canvas& canvas, const std::uint8_t* before,
                   const std::function<bool(int, int, int)>& allowed) {
  for (int y = 0; y < H; y++) {
    const std::uint8_t* now = canvas.pixels() + y * W;
    if (std::memcmp(now, before + y * W, W) == 0) continue;
    for (int x = 0; x < W; x++)
      if (now[x] != before[y * W + x]) check(allowed(x, y, now[x]));
  }
}

int coordinate(FuzzedDataProvider& choices, int size) {
  // Far off now and then, up to the ends of the int range.
  switch (choices.ConsumeIntegralInRange(0, 7)) {
    case 7:
      return choices.ConsumeIntegral<int>();
    case 6:
      return choices.ConsumeIntegralInRange(-20, 20) + (choices.ConsumeBool() ? 0 : size);
    default:
      return choices.ConsumeIntegralInRange(-50, size + 50);
  }
}

// Close to the ideal segment: within one pixel of it, inside its bounding box.
bool near_segment(long x, long y, long x1, long y1, long x2, long y2) {
  if (x < std::min(x1, x2) || x > std::max(x1, x2) || y < std::min(y1, y2) || y > std::max(y1, y2))
    return false;
  double cross = static_cast<double>(x - x1) * static_cast<double>(y2 - y1) -
                 static_cast<double>(y - y1) * static_cast<double>(x2 - x1);
  double length2 =
      static_cast<double>(x2 - x1) * (x2 - x1) + static_cast<double>(y2 - y1) * (y2 - y1);
  return cross * cross <= length2;
}

// A row of background pixels.
const std::uint8_t* blank_row() {
  static const auto blank = std::make_unique<std::uint8_t[]>(W);
  return blank.get();
}

// A line: its pixels near the segment, both ends shown.
void draw_line(FuzzedDataProvider& choices, Canvas& canvas, const std::uint8_t* before,
               int colour) {
  int shown = colour & 15;
  int x1 = coordinate(choices, W), y1 = coordinate(choices, H);
  int x2 = coordinate(choices, W), y2 = coordinate(choices, H);
  canvas.line(x1, y1, x2, y2, colour);
  check_changes(canvas, before, [&](int x, int y, int value) {
    return value == shown && near_segment(x, y, x1, y1, x2, y2);
  });
  if (on_screen(x1, y1)) check(canvas.pixel(x1, y1) == shown);
  if (on_screen(x2, y2)) check(canvas.pixel(x2, y2) == shown);
}

// A rectangle: its pixels near its four sides, its corners shown.
void draw_rectangle(FuzzedDataProvider& choices, Canvas& canvas, const std::uint8_t* before,
                    int colour) {
  int shown = colour & 15;
  int left = coordinate(choices, W), top = coordinate(choices, H);
  int right = coordinate(choices, W), bottom = coordinate(choices, H);
  canvas.rectangle(left, top, right, bottom, colour);
  check_changes(canvas, before, [&](int x, int y, int value) {
    return value == shown && (near_segment(x, y, left, top, right, top) ||
                              near_segment(x, y, right, top, right, bottom) ||
                              near_segment(x, y, left, bottom, right, bottom) ||
                              near_segment(x, y, left, top, left, bottom));
  });
  for (int x : {left, right})
    for (int y : {top, bottom})
      if (on_screen(x, y)) check(canvas.pixel(x, y) == shown);
}

// A bar: every pixel of its part on the screen, and nothing else.
void draw_bar(FuzzedDataProvider& choices, Canvas& canvas, const std::uint8_t* before, int colour) {
  int shown = colour & 15;
  // A bar takes any coordinates at all: only its part on the screen is visited.
  int left = choices.ConsumeIntegral<int>(), top = choices.ConsumeIntegral<int>();
  int right = choices.ConsumeIntegral<int>(), bottom = choices.ConsumeIntegral<int>();
  if (choices.ConsumeBool()) {
    left = coordinate(choices, W), top = coordinate(choices, H);
    right = coordinate(choices, W), bottom = coordinate(choices, H);
  }
  canvas.bar(left, top, right, bottom, colour);
  auto inside = [&](long x, long y) {
    return x >= std::min(left, right) && x <= std::max(left, right) && y >= std::min(top, bottom) &&
           y <= std::max(top, bottom);
  };
  check_changes(canvas, before,
                [&](int x, int y, int value) { return value == shown && inside(x, y); });
  for (long y = std::max(std::min(top, bottom), 0); y <= std::min(std::max(top, bottom), H - 1);
       y++)
    for (long x = std::max(std::min(left, right), 0); x <= std::min(std::max(left, right), W - 1);
         x++)
      check(canvas.pixel(static_cast<int>(x), static_cast<int>(y)) == shown);
}

// A circle: its pixels a pixel from the radius at most, its four extreme points shown.
void draw_circle(FuzzedDataProvider& choices, Canvas& canvas, const std::uint8_t* before,
                 int colour) {
  int shown = colour & 15;
  int cx = coordinate(choices, W), cy = coordinate(choices, H);
  int radius = choices.ConsumeIntegralInRange(0, 7) < 7 ? choices.ConsumeIntegralInRange(-5, 400)
                                                        : choices.ConsumeIntegral<int>();
  canvas.circle(cx, cy, radius, colour);
  check_changes(canvas, before, [&](int x, int y, int value) {
    double distance = std::hypot(static_cast<double>(x) - cx, static_cast<double>(y) - cy);
    return value == shown && radius >= 0 && std::abs(distance - radius) <= 1.0;
  });
  if (radius >= 0)
    for (auto [x, y] : {std::pair<long, long>{long{cx} + radius, cy},
                        {long{cx} - radius, cy},
                        {cx, long{cy} + radius},
                        {cx, long{cy} - radius}})
      if (on_screen(x, y)) check(canvas.pixel(static_cast<int>(x), static_cast<int>(y)) == shown);
}

// Text: its pixels inside the cells of its letters.
void draw_text(FuzzedDataProvider& choices, Canvas& canvas, const std::uint8_t* before,
               int colour) {
  int shown = colour & 15;
  int x = coordinate(choices, W), y = coordinate(choices, H);
  std::string text = choices.ConsumeRandomLengthString(40);
  canvas.text(x, y, text.c_str(), colour);
  long length = static_cast<long>(std::strlen(text.c_str()));
  check_changes(canvas, before, [&](int px, int py, int value) {
    return value == shown && px >= x && px < x + Canvas::cell * length && py >= y &&
           py < long{y} + Canvas::cell;
  });
}

// A console cell: its pixels inside the cell, the cell's colour or the background.
void draw_console_cell(FuzzedDataProvider& choices, Canvas& canvas, const std::uint8_t* before,
                       int colour) {
  int shown = colour & 15;
  int column = coordinate(choices, 80), row = coordinate(choices, 60);
  char c = static_cast<char>(choices.ConsumeIntegral<unsigned char>());
  canvas.console_cell(column, row, c, colour);
  auto in_cell = [&](long x, long y) {
    return x / Canvas::cell == column && y / Canvas::cell == row;
  };
  check_changes(canvas, before, [&](int x, int y, int value) {
    return (value == shown || value == 0) && in_cell(x, y);
  });
}

// The console's scroll: every row moved up by the band, the band's last cell row blank.
void scroll_console(FuzzedDataProvider& choices, Canvas& canvas, const std::uint8_t* before, int) {
  // No rows, or fewer than none, scroll nothing.
  int rows = choices.ConsumeBool() ? choices.ConsumeIntegralInRange(1, 70)
                                   : choices.ConsumeIntegral<int>();
  canvas.scroll_cells_up(rows);
  int band = rows <= 0 ? 0 : std::min(rows, H / Canvas::cell) * Canvas::cell;
  const std::uint8_t* now = canvas.pixels();
  for (int y = 0; y < H; y++) {
    const std::uint8_t* expected = y >= band                  ? before + y * W
                                   : y >= band - Canvas::cell ? blank_row()
                                                              : before + (y + Canvas::cell) * W;
    check(std::memcmp(now + y * W, expected, W) == 0);
  }
}

// The background: recoloured, the other colours as they were.
void recolour_background(FuzzedDataProvider&, Canvas& canvas, const std::uint8_t*, int colour) {
  int shown = colour & 15;
  canvas.set_background(colour);
  check(canvas.background() == shown);
  check(canvas.shown(0) == standard_colour(shown));
  check(canvas.shown(5) == standard_colour(5));
}

// A clear: every row blank.
void clear_canvas(FuzzedDataProvider&, Canvas& canvas, const std::uint8_t*, int) {
  canvas.clear();
  for (int y = 0; y < H; y++) check(std::memcmp(canvas.pixels() + y * W, blank_row(), W) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider choices(data, size);
  // Made once (the sanitizers' allocator maps blocks this large anew each time).
  static const auto canvas = std::make_unique<Canvas>();
  static const auto before = std::make_unique<std::uint8_t[]>(W * H);
  canvas->clear();
  canvas->set_background(0);
  using Step = void (*)(FuzzedDataProvider&, Canvas&, const std::uint8_t*, int);
  static constexpr Step steps[] = {draw_line,      draw_rectangle,      draw_bar,
                                   draw_circle,    draw_text,           draw_console_cell,
                                   scroll_console, recolour_background, clear_canvas};
  for (int step = 0; step < 4 && choices.remaining_bytes() > 0; step++) {
    std::memcpy(before.get(), canvas->pixels(), W * H);
    int colour = choices.ConsumeIntegral<int>();
    steps[choices.ConsumeIntegralInRange(0, 8)](choices, *canvas, before.get(), colour);
  }
  return 0;
}
